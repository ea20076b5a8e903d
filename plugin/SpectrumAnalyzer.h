#pragma once

#include "FFTProcessing.h"

/** Averaged magnitude spectrum of an audio stream, drawn as a filled curve by
    whoever calls paintExternal. The component itself is never shown; its
    timer only takes the worker's ready flag. */
class SpectrumAnalyzer : public juce::Timer,
                         public juce::Component
{
public:
    SpectrumAnalyzer();
    ~SpectrumAnalyzer() override;

    /** Preparation thread, never concurrently with itself. Stops the worker,
        sizes the FIFO to one second, empties FIFO and average, restarts. */
    void setupAnalyser (const juce::dsp::ProcessSpec& spec);

    /** Audio thread: allocation- and lock-free; wakes the worker once per hop of audio. */
    void addAudioData (const juce::AudioBuffer<float>& buffer, int startChannel,
                       int numChannels, int numSamples) noexcept;

    /** Empties the average; safe while the worker runs. */
    void clearAverage() noexcept { processing.clearAverage(); }

    /** Message thread. Draws the average into the context with the area's
        width and height, its top-left corner at the context's origin. */
    void paintExternal (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour, bool solid);

    /** Message thread. The curve before corner rounding: a lone start point
        below the area, then one point per bin after stepping the fall-off,
        then the closing baseline. Each call steps the fall-off once. */
    juce::Path createSpectrumPath (float width, float height);

    /** Whether a paint now would draw another curve than the last paint: a new
        average came since, or the curve was still sinking towards its average. */
    bool hasNewPicture() const noexcept;

    void timerCallback() override;

    FFTProcessing processing;

private:
    std::array<float, FFTProcessing::numBins> paintedAverage {};
    // Written by whichever thread paints, read by the renderer's tick.
    std::atomic<juce::uint32> paintedVersion { 0 };
    std::atomic<bool> curveSettled { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyzer)
};
