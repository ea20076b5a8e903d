#pragma once

#include "../editor/ScreenshotSupport.h"
#include "../processor/ProcessorFixture.h"

#include <random>

namespace views_test
{

/** Pink noise (-3 dB per octave) at roughly the given peak, from a fixed seed. */
inline juce::AudioBuffer<float> makePinkNoise (int channels, int samples, float peakLevel, unsigned seed = 7)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    std::minstd_rand random (seed);
    std::uniform_real_distribution<float> white (-1.0f, 1.0f);

    for (int ch = 0; ch < channels; ++ch)
    {
        // Paul Kellet's economy filter: three one-pole stages summed.
        float b0 = 0, b1 = 0, b2 = 0;

        for (int i = 0; i < samples; ++i)
        {
            const auto w = white (random);
            b0 = 0.99765f * b0 + w * 0.0990460f;
            b1 = 0.96300f * b1 + w * 0.2965164f;
            b2 = 0.57000f * b2 + w * 1.0526913f;
            buffer.setSample (ch, i, 0.25f * peakLevel * (b0 + b1 + b2 + w * 0.1848f));
        }
    }

    return buffer;
}

/** Gives an analyser's worker steps by hand: prepared at the rate, fed, and every
    complete frame taken, without its thread. */
inline void analyse (SpectrumAnalyzer& analyser, const juce::AudioBuffer<float>& signal, double sampleRate)
{
    analyser.processing.prepare (sampleRate);
    constexpr int blockSize = 512;

    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        const auto n = juce::jmin (blockSize, signal.getNumSamples() - start);
        juce::AudioBuffer<float> block (const_cast<float* const*> (signal.getArrayOfReadPointers()), signal.getNumChannels(), start, n);
        analyser.addAudioData (block, 0, signal.getNumChannels(), n);

        while (analyser.processing.processNextFrame())
        {
        }
    }
}

/** The component painted over an image first filled with `underneath`, as a
    renderer that draws over stale content would. */
inline juce::Image paintOver (juce::Component& c, juce::Colour underneath)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    image.clear (image.getBounds(), underneath);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}
} // namespace views_test
