#pragma once

#include <zov_tools/include_zov_tools.h>

/** The semi-transparent glass frame laid over the spectra, stretched to the
    component's size. The decoded picture is shared through the image cache and is
    never changed: the frame's opacity is applied when drawing.

    Like the analyser view beneath it, it draws through its cached image so that
    with OpenGL it stays beneath the response line; the owner adds it with
    addCachedAndMakeVisible. */
class SpectrumGlass : public zov::CachedImageComponent<juce::Component, false, int>
{
public:
    static constexpr float glassOpacity = 0.8f;

    SpectrumGlass();
    ~SpectrumGlass() override;

    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area) override;
    void cachedResized() override;

    /** Message thread: the picture at the component's size. */
    juce::Image getGlassImage() const;

    /** The picture as embedded, shared with every other glass. */
    const juce::Image originalImage;

private:
    // Replaced on the message thread, drawn wherever the cached image is redrawn.
    mutable juce::SpinLock imageLock;
    juce::Image glassImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumGlass)
};
