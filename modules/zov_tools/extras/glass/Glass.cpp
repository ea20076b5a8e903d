/*
 * Paints the image through an identity transform, so a resize changes only how much of it is
 * visible.
 */
namespace zov
{
Glass::Glass (juce::Image imageToShow)
    : juce::Component ("Glass"),
      image (std::move (imageToShow))
{
    setInterceptsMouseClicks (false, false);
}

Glass::~Glass() = default;

void Glass::paint (juce::Graphics& g)
{
    if (image.isValid() && ! g.isClipEmpty())
        g.drawImageTransformed (image, juce::AffineTransform(), false);
}

void Glass::resized()
{
}
} // namespace zov
