#pragma once

namespace zov
{
/** Branch-free log2 and exp2 that the compiler can vectorise, for per-sample
    decibel conversions in hot loops. Both are accurate to a few float ulps
    (well under 1e-5 dB), far tighter than any audible or metered difference. */
namespace FastDecibels
{
/** log2 of a positive, normal float. */
inline float log2 (float x) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));

    // Mantissa into [0.707, 1.414) so that the series below converges fast; decided
    // on the bits (0x3fb504f3 is sqrt 2) to stay free of branches.
    std::int32_t mantissaBits = (bits & 0x007fffff) | 0x3f800000;
    const std::int32_t high = mantissaBits > 0x3fb504f3;
    const auto exponent = (bits >> 23) - 127 + high;
    mantissaBits -= high << 23;
    float m;
    std::memcpy (&m, &mantissaBits, sizeof (m));

    // log2 (m) = 2 / ln 2 * atanh ((m - 1) / (m + 1)), |t| <= 0.172.
    const auto t = (m - 1.0f) / (m + 1.0f);
    const auto t2 = t * t;
    const auto series = t * (2.88539008f + t2 * (0.961796694f + t2 * (0.577078016f + t2 * (0.412198583f + t2 * 0.320598898f))));
    return (float) exponent + series;
}

/** 2 to the power y, for y within [-126, 127]. */
inline float exp2 (float y) noexcept
{
    // Nearest integer n (floor of y + 0.5 without a library call), remainder in [-0.5, 0.5).
    const auto shifted = y + 0.5f;
    auto n = (std::int32_t) shifted;
    n -= (std::int32_t) ((float) n > shifted);
    const auto f = y - (float) n;

    // Taylor series of e^(f ln 2).
    const auto p = 1.0f + f * (0.693147181f + f * (0.240226507f + f * (0.0555041087f + f * (0.00961812911f + f * (0.00133335581f + f * 0.000154035304f)))));

    const std::int32_t scaleBits = (n + 127) << 23;
    float scale;
    std::memcpy (&scale, &scaleBits, sizeof (scale));
    return p * scale;
}

/** A level (linear, >= 0) in dB, never below floorDb (which must be above -120). */
inline float levelToDecibels (float level, float floorDb) noexcept
{
    constexpr float dbPerOctave = 6.02059991f; // 20 log10 (2)

    constexpr std::int32_t smallestLevelBits = 0x358637bd; // 1.0e-6f, -120 dB

    // Levels are >= 0, so their bit patterns order like their values; a float max
    // here would keep loops from vectorising.
    std::int32_t bits;
    std::memcpy (&bits, &level, sizeof (bits));
    bits = std::max (bits, smallestLevelBits);
    float clamped;
    std::memcpy (&clamped, &bits, sizeof (clamped));

    return std::max (dbPerOctave * log2 (clamped), floorDb);
}

/** Levels (linear, >= 0) to dB in place, never below floorDb (which must be above -120). */
inline void levelsToDecibels (float* data, int numSamples, float floorDb) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        data[i] = levelToDecibels (data[i], floorDb);
}

/** Bounds of the dB values decibelsToGains accepts: the gain stays a normal float
    and the exponent an int. */
constexpr float lowestDecibels = -1.0e6f, highestDecibels = 760.0f;

/** dB (within the bounds above) to a linear gain; at or below floorDb (which must be
    above -760) the gain is exactly 0. */
inline float decibelsToGain (float dB, float floorDb) noexcept
{
    constexpr float octavesPerDb = 0.166096404f; // log2 (10) / 20

    const auto gain = exp2 (dB * octavesPerDb);

    // Zeroed through a bit mask (a select would keep loops from vectorising); this
    // also discards the meaningless exponent of very low values.
    const auto keep = -(std::int32_t) (dB > floorDb);
    std::int32_t gainBits;
    std::memcpy (&gainBits, &gain, sizeof (gainBits));
    gainBits &= keep;
    float result;
    std::memcpy (&result, &gainBits, sizeof (result));
    return result;
}

/** dB (within the bounds above) to linear gains in place; at or below floorDb the
    gain is exactly 0. */
inline void decibelsToGains (float* data, int numSamples, float floorDb) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        data[i] = decibelsToGain (data[i], floorDb);
}
} // namespace FastDecibels
} // namespace zov
