#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace zov_test
{
inline double toDb (float linear) { return 20.0 * std::log10 ((double) linear); }
inline float fromDb (double dB) { return (float) std::pow (10.0, dB / 20.0); }

/** A sine on every channel; each channel starts `phasePerChannel` radians after the one before. */
inline juce::AudioBuffer<float> makeSine (int channels, int samples, double frequency, double sampleRate, float amplitude,
                                          double phasePerChannel = 0.0)
{
    juce::AudioBuffer<float> buffer (channels, samples);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate
                                                                  + phasePerChannel * c));

    return buffer;
}

inline juce::AudioBuffer<float> makeNoise (int channels, int samples, float amplitude, int seed = 1)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    juce::Random random (seed);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

/** Largest sample difference over every channel of `a` in [start, start + length);
    a negative length runs to the end. */
inline float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int start = 0, int length = -1)
{
    if (length < 0)
        length = a.getNumSamples() - start;

    float worst = 0.0f;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = start; i < start + length; ++i)
            worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return worst;
}

/** RMS of one channel over [start, end). */
inline double rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int end)
{
    double sum = 0.0;
    for (int i = start; i < end; ++i)
        sum += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);
    return std::sqrt (sum / std::max (1, end - start));
}

/** Magnitude of the signal's discrete-time Fourier transform at f Hz. */
inline double dftMagnitude (const std::vector<double>& signal, double f, double fs)
{
    const auto step = std::polar (1.0, -juce::MathConstants<double>::twoPi * f / fs);
    std::complex<double> phasor (1.0, 0.0), sum;

    for (auto x : signal)
    {
        sum += x * phasor;
        phasor *= step;
    }

    return std::abs (sum);
}

/** count frequencies from `from` to `to`, evenly spaced on a logarithmic scale. */
inline std::vector<double> logFrequencies (double from, double to, int count)
{
    std::vector<double> result;
    for (int i = 0; i < count; ++i)
        result.push_back (from * std::pow (to / from, (double) i / (count - 1)));
    return result;
}

inline float peak (const juce::AudioBuffer<float>& buffer, int start = 0)
{
    float p = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        p = std::max (p, buffer.getMagnitude (c, start, buffer.getNumSamples() - start));
    return p;
}
} // namespace zov_test
