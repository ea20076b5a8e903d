#pragma once

namespace zov
{
/** Draws the spectra of several library analysers through an OpenGL line drawer, one
    colour per analyser. Its own timer asks for a redraw when paths wait; the paths are
    taken in cachedImagePaint, which runs wherever the cached image is redrawn (message
    thread in software rendering, render thread with OpenGL). */
class SpectrumAnalyzerRenderer : public CachedImageComponent<juce::Component, false, int>
{
public:
    SpectrumAnalyzerRenderer();
    ~SpectrumAnalyzerRenderer() override;

    /** Message thread, before drawing starts: draws the analyser (not owned, it must
        outlive the renderer) in the colour, and lets its worker build paths. */
    void addAnalyser (SpectrumAnalyzer& analyser, juce::Colour colour);

    /** The newest path of the analyser for the area, or an empty one when the area is
        too low or is new to the analyser (which then resets). */
    juce::Path getPathFor (SpectrumAnalyzer& analyser, juce::Rectangle<int> area);

    void cachedResized() override;
    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area) override;

    /** The timer's tick (message thread): asks for a redraw when paths wait, and for a
        clear as well when an analyser was shown or hidden. */
    void refresh();

    const OpenGLLineDrawer& getLineDrawer() const noexcept { return lineDrawer; }

    static constexpr int refreshIntervalMs = 30;
    /** Areas lower than this are drawn with empty paths. */
    static constexpr int minimumDrawHeight = 40;

private:
    // The strip alternates tops and bottoms of the columns, filling under the curve.
    static constexpr GLDraw::Primitive spectrumPrimitive = 5;
    static constexpr float spectrumLineWidth = 0.004f;
    static constexpr float spectrumTolerance = 0.01f;

    std::vector<SpectrumAnalyzer*> analysers;
    juce::OwnedArray<juce::Colour> colours;
    std::atomic<bool> clearRequested { false }, newPaths { false };
    TimerAction timerAction;
    OpenGLLineDrawer lineDrawer;
    /** Message thread: each analyser's shown flag at the last tick. */
    std::vector<bool> lastShown;

    JUCE_DECLARE_NON_COPYABLE (SpectrumAnalyzerRenderer)
};
} // namespace zov
