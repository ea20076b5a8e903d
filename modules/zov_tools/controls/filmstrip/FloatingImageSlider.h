#pragma once

namespace zov
{
namespace FilmStrip
{
/** A fader whose thumb image floats along the control with the slider's value. */
class FloatingImageSlider : public CachedImageComponent<SliderUpdater::RateLimitedSlider, false, int>
{
public:
    FloatingImageSlider();
    ~FloatingImageSlider() override;

    void setThumbImage (juce::Image image);
    /** Moves the thumb when its y position changed, or always with force. */
    void setImageBounds (bool force);

    void initValueChangedFns() override;
    void cachedResized() override;
    void cachedMoved() override;
    void addedToComponentAndRenderer (juce::Component* parentComponent, OpenGLMasterRenderer* newMaster) override;

    juce::Image thumbImage;
    int lastThumbY = -999;
    juce::NormalisableRange<float> range { 0.0f, 1.0f };
    CachedImage thumb;
    MouseEventPassThrough passThrough;
    bool placed = false;

private:
    juce::Rectangle<int> transformedBounds() const;

    JUCE_DECLARE_NON_COPYABLE (FloatingImageSlider)
};
} // namespace FilmStrip
} // namespace zov
