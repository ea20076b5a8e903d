/*
 * Draws a moving spectrum curve from audio that a processing thread analyses. Incoming samples are
 * passed to that thread, a timer polls its ready flag to request repaints, and painting copies the
 * latest average and moves each bin's displayed height towards it. The curve therefore advances
 * per paint, not per timer tick.
 */
#include "SpectrumAnalyzer.h"

namespace
{
constexpr int spectrumTimerPeriodMs = 50;
constexpr double lowestFrequency = 20.0;
// Ten octaves above 20 Hz put the right edge at 20 * 1024 = 20480 Hz.
constexpr double numOctaves = 10.0;
// The baseline lies below the area so the bottom edge and its corners stay hidden.
constexpr float baselineOffset = 10.0f;
constexpr float cornerRadius = 10.0f;
} // namespace

SpectrumAnalyzer::SpectrumAnalyzer()
{
    startTimer (spectrumTimerPeriodMs);
}

SpectrumAnalyzer::~SpectrumAnalyzer()
{
    stopTimer();
    processing.stopProcessing();
}

void SpectrumAnalyzer::setupAnalyser (const juce::dsp::ProcessSpec& spec)
{
    // The thread must not run while prepare changes its setup; stopping first also lets this be
    // called again.
    processing.stopProcessing();
    processing.prepare (spec.sampleRate);
    processing.startThread (juce::Thread::Priority::normal);
}

void SpectrumAnalyzer::addAudioData (const juce::AudioBuffer<float>& buffer, int startChannel,
                                     int numChannels, int numSamples) noexcept
{
    processing.addAudioData (buffer, startChannel, numChannels, numSamples);
}

juce::Path SpectrumAnalyzer::createSpectrumPath (float width, float height)
{
    // Keeps the version of the copy actually drawn, so an average arriving later still counts as
    // new in hasNewPicture.
    paintedVersion = processing.copyAverage (paintedAverage.data());
    const auto binWidth = processing.getSampleRate() / FFTProcessing::fftSize;

    const auto xOfBin = [&] (int bin)
    {
        const auto frequency = bin * binWidth;
        // Bin 0 has no logarithm and is pinned to x 0. 640 Hz lies five octaves up, at half the
        // width; bins below 20 Hz get a negative x.
        return frequency > 0.01 ? (float) (std::log2 (frequency / lowestFrequency) * width / numOctaves) : 0.0f;
    };
    // cube root of the magnitude: 1.0 at the top edge, 0 at the bottom edge
    const auto targetOfBin = [&] (int bin) { return height - height * std::cbrt (paintedAverage[(size_t) bin]); };

    juce::Path path;
    path.preallocateSpace (3 * (FFTProcessing::numBins + 6));
    path.startNewSubPath (0.0f, height + baselineOffset);
    path.startNewSubPath (xOfBin (0), targetOfBin (0));

    auto settled = true;

    for (int bin = 0; bin < FFTProcessing::numBins; ++bin)
    {
        const auto target = targetOfBin (bin);
        // Advances stored state, so building the path twice moves the curve twice.
        const auto y = processing.fallOff[(size_t) bin].step (target);
        settled = settled && y == target;
        path.lineTo (xOfBin (bin), y);
    }

    curveSettled = settled;

    path.lineTo (width, height + baselineOffset);
    path.lineTo (1.0f, height + baselineOffset);
    path.closeSubPath();
    return path;
}

bool SpectrumAnalyzer::hasNewPicture() const noexcept
{
    return ! curveSettled.load() || paintedVersion.load() != processing.getAverageVersion();
}

void SpectrumAnalyzer::paintExternal (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour, bool solid)
{
    // Leaving before the path is built keeps the fall-off and painted version unchanged when
    // nothing would show.
    if (g.getClipBounds().isEmpty())
        return;

    const auto width = (float) area.getWidth();
    const auto height = (float) area.getHeight();
    const auto path = createSpectrumPath (width, height).createPathWithRoundedCorners (cornerRadius);

    if (solid)
    {
        g.setColour (colour);
        g.fillPath (path);
        return;
    }

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x66), 0.0f, height,
                                             colour, width, 0.0f, false));
    g.fillPath (path);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xe6));
    g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void SpectrumAnalyzer::timerCallback()
{
    // Testing and clearing in one step keeps a spectrum that finishes in between from being lost;
    // several within one period share a repaint.
    if (processing.spectrumReady.exchange (false))
        repaint();
}
