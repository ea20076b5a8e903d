#pragma once

// Sample loops shared by the gain, limiter, mid/side and stereo-mode stages.
// Plain element-wise loops over contiguous channels, so the compiler can
// vectorise them; no per-sample branching on settings.

namespace zov::kernels
{
/** Largest absolute sample of one channel: max(|min|, |max|); 0 when empty. Meters
    take it from every band every block, so short blocks must not pay a set-up. */
inline float channelPeak (const float* data, int numSamples) noexcept
{
    if (numSamples <= 0)
        return 0.0f;

    int i = 0;
    float peak = 0.0f;

   #if ZOV_LANES_SSE2
    const auto magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    auto peaks = _mm_setzero_ps(), morePeaks = _mm_setzero_ps();

    for (; i + 8 <= numSamples; i += 8)
    {
        peaks = _mm_max_ps (peaks, _mm_and_ps (_mm_loadu_ps (data + i), magnitude));
        morePeaks = _mm_max_ps (morePeaks, _mm_and_ps (_mm_loadu_ps (data + i + 4), magnitude));
    }

    for (; i + 4 <= numSamples; i += 4)
        peaks = _mm_max_ps (peaks, _mm_and_ps (_mm_loadu_ps (data + i), magnitude));

    peaks = _mm_max_ps (peaks, morePeaks);
    peaks = _mm_max_ps (peaks, _mm_movehl_ps (peaks, peaks));
    peaks = _mm_max_ss (peaks, _mm_shuffle_ps (peaks, peaks, _MM_SHUFFLE (1, 1, 1, 1)));
    peak = _mm_cvtss_f32 (peaks);
   #endif

    for (; i < numSamples; ++i)
        peak = std::max (peak, std::abs (data[i]));

    return peak;
}

/** Largest absolute sample over every channel of a block. */
inline float blockPeak (const juce::dsp::AudioBlock<float>& block) noexcept
{
    float peak = 0.0f;
    const auto n = (int) block.getNumSamples();

    for (size_t c = 0; c < block.getNumChannels(); ++c)
        peak = std::max (peak, channelPeak (block.getChannelPointer (c), n));

    return peak;
}

/** Multiplies by a linear ramp that ends exactly on `to`: sample i gets
    from + (i + 1) * step, accumulated in float, the last sample `to` itself. */
inline void applyGainRamp (float* data, int numSamples, float from, float to) noexcept
{
    if (numSamples <= 0)
        return;

    const auto step = (to - from) / (float) numSamples;
    auto gain = from;

    for (int i = 0; i < numSamples - 1; ++i)
    {
        gain += step;
        data[i] *= gain;
    }

    data[numSamples - 1] *= to;
}

/** Clamps every sample to [-limit, limit]. */
inline void hardClip (float* data, int numSamples, float limit) noexcept
{
    juce::FloatVectorOperations::clip (data, data, -limit, limit, numSamples);
}

/** Rational tanh approximation (fasttanh2). Odd, close to tanh near 0, and
    not bounded by 1: it tends to 0.821226666969744 / 0.814642734961073. */
inline double fastTanh2 (double x) noexcept
{
    constexpr double a0 = 2.45550750702956;
    constexpr double b0 = 0.893229853513558;
    constexpr double b1 = 0.821226666969744;
    constexpr double d0 = 2.44506634652299;
    constexpr double e1 = 0.814642734961073;

    const auto a = std::abs (x);
    const auto x2 = x * x;
    return x * (a0 + a0 * a + (b0 + b1 * a) * x2)
         / (d0 + (d0 + x2) * std::abs (x + e1 * x * a));
}

/** Soft clip: limit * fastTanh2(x), evaluated in double. The input is not
    scaled by the limit first. */
inline void softClip (float* data, int numSamples, float limit) noexcept
{
    const auto l = (double) limit;

    for (int i = 0; i < numSamples; ++i)
        data[i] = (float) (l * fastTanh2 ((double) data[i]));
}

/** In place: left := k (L + R), right := k (L - R). Applied to (M, S) it
    returns 2k^2 (L, R). */
inline void encodeMidSide (float* left, float* right, int numSamples, float k) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto l = left[i];
        const auto r = right[i];
        left[i] = (l + r) * k;
        right[i] = (l - r) * k;
    }
}
} // namespace zov::kernels
