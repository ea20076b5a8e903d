#pragma once

#include <zov_tools/include_zov_tools.h>

#include "../SharedConstants.h"
#include "../SpectrumAnalyzer.h"

/** The live spectra behind the band area: the input as a solid dark grey shape and,
    over it, the output as a gradient shape with a light outline, cyan in normal use
    and goldenrod while a band is key-listened. Looked at every 41 ms and redrawn
    when the spectra have something new to show.

    It draws through its cached image, so that with OpenGL it takes its place among
    the other OpenGL-drawn layers of the band area (backdrop, glass, response line);
    a plain component would be composited over all of them. The owner adds it with
    addCachedAndMakeVisible. The spectra are painted where the cached image is
    redrawn: the message thread in software rendering, the render thread with
    OpenGL; either way by one thread at a time. */
class SpectrumAnalyzerRenderer : public zov::CachedImageComponent<juce::Component, false, int>,
                                 private juce::Timer,
                                 public zov::ValueTreeListener
{
public:
    static constexpr int repaintIntervalMs = 41;
    static inline const juce::Colour backgroundColour { 0xff000000 };
    static inline const juce::Colour inputColour { 0xff555555 };
    static inline const juce::Colour outputColour { 0x6600ffff };
    static inline const juce::Colour keyListenOutputColour { 0xffdaa520 };

    SpectrumAnalyzerRenderer (juce::ValueTree rootTree, SpectrumAnalyzer& input, SpectrumAnalyzer& output);
    ~SpectrumAnalyzerRenderer() override;

    /** The 41 ms tick: asks for a redraw when an analyser has a new picture. */
    void timerCallback() override;

    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area) override;
    void cachedResized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::Colour getOutputColour() const noexcept { return isKeyListening.load() ? keyListenOutputColour : outputColour; }

    SpectrumAnalyzer* const inputAnalyser;
    SpectrumAnalyzer* const outputAnalyser;
    std::atomic<bool> isKeyListening { false };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyzerRenderer)
};
