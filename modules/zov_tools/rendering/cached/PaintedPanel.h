#pragma once

namespace zov
{
/** A filled rectangle with an outline, drawn through the cache. */
class PaintedPanel : public CachedImageComponent<juce::Component, false, int>
{
public:
    PaintedPanel (juce::Colour background, juce::Colour outline, float thickness);
    ~PaintedPanel() override;

    /** Fills the component's local bounds (not area): in OpenGL mode only the
        component-size part of a larger image is covered. */
    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area) override;
    void cachedResized() override {}

    juce::Colour backgroundColour;
    juce::Colour outlineColour;
    float outlineThickness;
};
} // namespace zov
