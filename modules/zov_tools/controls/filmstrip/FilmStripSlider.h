#pragma once

namespace zov
{
namespace FilmStrip
{
/** The film-strip knob: an invisible rate-limited slider whose value picks the
    strip painter's frame. */
class Slider : public DummyBlockedJUCEComponent<SliderUpdater::RateLimitedSlider>
{
public:
    static constexpr int defaultFrameCount = 128;

    Slider();
    ~Slider() override;

    /** A strip of numFrames equal frames stacked top to bottom. */
    void setImage (juce::Image strip, int numFrames = defaultFrameCount);

    void setTooltip (const juce::String& text) override;
    void initValueChangedFns() override;

    void enablementChanged() override;
    void paintSignaled() override;
    void dummyResized() override;
    void dummyAddedToComponentAndRenderer (juce::Component* parentComponent, OpenGLMasterRenderer* newMaster) override;

    /** The value's proportion of the range, clamped to 0..1. */
    float getValueProportion();

    Painter stripPainter;
    bool placed = false;

private:
    JUCE_DECLARE_NON_COPYABLE (Slider)
};
} // namespace FilmStrip
} // namespace zov
