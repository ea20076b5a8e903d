/*
 * Paints a flat background and then an outline over its edge, from three plain members read at
 * every paint.
 */
namespace zov
{
PaintedPanel::PaintedPanel (juce::Colour background, juce::Colour outline, float thickness)
    : backgroundColour (background),
      outlineColour (outline),
      outlineThickness (thickness)
{
}

PaintedPanel::~PaintedPanel()
{
    leaveRenderer();
}

void PaintedPanel::cachedImagePaint (juce::Graphics& g, juce::Rectangle<int>)
{
    g.setColour (backgroundColour);
    g.fillRect (getLocalBounds());
    g.setColour (outlineColour);
    // The cast drops the fraction: 1.9 draws one pixel.
    g.drawRect (getLocalBounds(), (int) outlineThickness);
}
} // namespace zov
