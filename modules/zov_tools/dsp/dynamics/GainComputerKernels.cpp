namespace zov
{
namespace
{
// The loop bodies are written out in full inside each loop: behind a further call the
// compiler does not vectorise them. Each is always inlined so that it is compiled
// for the instruction set of the function that calls it.

// A level (>= 0, or NaN) limited to the maximum; NaN reads as the maximum. Done on
// the bits, which order like the values here: a float comparison would keep the
// loops from vectorising.
[[gnu::always_inline]] inline float limitLevel (float level) noexcept
{
    std::int32_t bits, maximumBits;
    std::memcpy (&bits, &level, sizeof (bits));
    std::memcpy (&maximumBits, &GainComputerKernels::maximumLevel, sizeof (maximumBits));
    bits = std::min (bits, maximumBits);
    std::memcpy (&level, &bits, sizeof (level));
    return level;
}

// Written so that NaN and infinity read as the loudest level.
[[gnu::always_inline]] inline void stereoLevelsBody (const float* a, const float* b, float* levels, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        levels[i] = limitLevel (std::max (std::abs (a[i]), std::abs (b[i])));
}

[[gnu::always_inline]] inline void monoLevelsBody (const float* a, float* levels, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        levels[i] = limitLevel (std::abs (a[i]));
}

[[gnu::always_inline]] inline void envelopeInputsBody (float* data, int numSamples, float offset) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        data[i] = std::abs (FastDecibels::levelToDecibels (data[i], GainComputerKernels::floorDb) + offset);
}

[[gnu::always_inline]] inline void targetsBody (const float* envelope, double* targets, int numSamples,
                                               float slope, float overMin, float overMax) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        targets[i] = (double) (slope * std::min (std::max (envelope[i] - 100.0f, overMin), overMax));
}

// Flips the magnitude bits of negative floats, so that the bit patterns, read as
// signed integers, order like the values; its own inverse. Integer minima and maxima
// vectorise where float ones do not.
[[gnu::always_inline]] inline std::int32_t orderedKey (std::int32_t bits) noexcept
{
    return bits ^ ((bits >> 31) & 0x7fffffff);
}

[[gnu::always_inline]] inline GainComputerKernels::Extremes narrowBody (const double* gains, float* narrowed, int numSamples) noexcept
{
    auto lowest = std::numeric_limits<std::int32_t>::max(), highest = std::numeric_limits<std::int32_t>::min();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto gain = (float) gains[i];
        narrowed[i] = gain;
        std::int32_t bits;
        std::memcpy (&bits, &gain, sizeof (bits));
        const auto key = orderedKey (bits);
        lowest = std::min (lowest, key);
        highest = std::max (highest, key);
    }

    auto toFloat = [] (std::int32_t key)
    {
        const auto bits = orderedKey (key);
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    };

    return { toFloat (lowest), toFloat (highest) };
}

[[gnu::always_inline]] inline void applyToStereoBody (const float* dB, float* a, float* b, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto gain = FastDecibels::decibelsToGain (dB[i], GainComputerKernels::floorDb);
        a[i] *= gain;
        b[i] *= gain;
    }
}

[[gnu::always_inline]] inline void applyToMonoBody (const float* dB, float* a, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        a[i] *= FastDecibels::decibelsToGain (dB[i], GainComputerKernels::floorDb);
}

namespace baselineBuild
{
void stereoLevels (const float* a, const float* b, float* l, int n) noexcept { stereoLevelsBody (a, b, l, n); }
void monoLevels (const float* a, float* l, int n) noexcept { monoLevelsBody (a, l, n); }
void envelopeInputs (float* d, int n, float offset) noexcept { envelopeInputsBody (d, n, offset); }
void targets (const float* e, double* d, int n, float s, float lo, float hi) noexcept { targetsBody (e, d, n, s, lo, hi); }
// SSE2 has no packed integer minimum and maximum; JUCE's float search is cheaper there.
GainComputerKernels::Extremes narrow (const double* g, float* f, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        f[i] = (float) g[i];

    const auto range = juce::FloatVectorOperations::findMinAndMax (f, n);
    return { range.getStart(), range.getEnd() };
}
void applyToStereo (const float* dB, float* a, float* b, int n) noexcept { applyToStereoBody (dB, a, b, n); }
void applyToMono (const float* dB, float* a, int n) noexcept { applyToMonoBody (dB, a, n); }
} // namespace baselineBuild

#if ZOV_LANES_AVX2

// AVX2 without FMA: contracting a multiply and an add would round differently.
namespace wideBuild
{
ZOV_AVX2_UNFUSED_TARGET void stereoLevels (const float* a, const float* b, float* l, int n) noexcept { stereoLevelsBody (a, b, l, n); }
ZOV_AVX2_UNFUSED_TARGET void monoLevels (const float* a, float* l, int n) noexcept { monoLevelsBody (a, l, n); }
ZOV_AVX2_UNFUSED_TARGET void envelopeInputs (float* d, int n, float offset) noexcept { envelopeInputsBody (d, n, offset); }
ZOV_AVX2_UNFUSED_TARGET void targets (const float* e, double* d, int n, float s, float lo, float hi) noexcept { targetsBody (e, d, n, s, lo, hi); }
ZOV_AVX2_UNFUSED_TARGET GainComputerKernels::Extremes narrow (const double* g, float* f, int n) noexcept { return narrowBody (g, f, n); }
ZOV_AVX2_UNFUSED_TARGET void applyToStereo (const float* dB, float* a, float* b, int n) noexcept { applyToStereoBody (dB, a, b, n); }
ZOV_AVX2_UNFUSED_TARGET void applyToMono (const float* dB, float* a, int n) noexcept { applyToMonoBody (dB, a, n); }
} // namespace wideBuild
#endif
} // namespace

const GainComputerKernels& GainComputerKernels::baseline() noexcept
{
    namespace k = baselineBuild;
    static constexpr GainComputerKernels kernels { k::stereoLevels, k::monoLevels, k::envelopeInputs, k::targets, k::narrow, k::applyToStereo, k::applyToMono };
    return kernels;
}

const GainComputerKernels& GainComputerKernels::forSet ([[maybe_unused]] InstructionSet set) noexcept
{
   #if ZOV_LANES_AVX2
    namespace k = wideBuild;
    static constexpr GainComputerKernels kernels { k::stereoLevels, k::monoLevels, k::envelopeInputs, k::targets, k::narrow, k::applyToStereo, k::applyToMono };
    if (set == InstructionSet::avx2)
        return kernels;
   #endif

    return baseline();
}
} // namespace zov

