#pragma once

namespace zov
{
/** A vertical bar meter in three colour zones with a cached dB scale over it. */
class VectorMeter : public CachedImageComponent<juce::Component, false, int>
{
public:
    using ScalePainter = std::function<void (juce::Graphics&, juce::Rectangle<int>, juce::NormalisableRange<float>&)>;

    /** The gain of -24 dB sits half way up. */
    static constexpr float skew = 0.2508583f;
    static constexpr float lowZoneTop = 0.25118864f;  // -12 dB
    static constexpr float midZoneTop = 0.70794576f;  // -3 dB

    explicit VectorMeter (juce::String name);
    ~VectorMeter() override;

    void setupBorderAndMarkers();
    void setTapToRead (GainTap<float>& tap);

    /** The reader's handler: a linear gain, clamped to 0..1. */
    void setLevel (float v);
    float getLevel() const noexcept { return level.load(); }

    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area) override;
    void cachedResized() override;
    void addedToComponentAndRenderer (juce::Component*, OpenGLMasterRenderer*) override {}

    /** The scale's marks, in dB, top to bottom. */
    static constexpr std::array<int, 9> marks { -3, -6, -12, -18, -24, -36, -48, -60, -80 };
    static void drawScale (juce::Graphics& g, juce::Rectangle<int> area, juce::NormalisableRange<float>& range);

    std::unique_ptr<GainTap<float>::Reader> reader;
    std::atomic<float> level { 0.0f };
    juce::NormalisableRange<float> range;
    juce::Colour lowColour { juce::Colours::green };
    juce::Colour midColour { juce::Colours::yellow.darker (0.3f) };
    juce::Colour highColour { juce::Colours::red.darker (0.4f) };
    juce::Colour backgroundColour { 0xff1c1c1c };
    ScalePainter scalePainter;
    CachedImageDummyComponent scaleOverlay;

private:
    // The scale needs fonts, so it is drawn on the message thread only; the render
    // thread copies the finished picture and never waits for the message thread.
    void redrawScaleImage();

    juce::CriticalSection scaleImageLock;
    juce::Image scaleImage;

    JUCE_DECLARE_NON_COPYABLE (VectorMeter)
};
} // namespace zov
