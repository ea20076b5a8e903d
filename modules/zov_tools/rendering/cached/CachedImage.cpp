/*
 * Draws the component's image into the requested area, fitted by its placement.
 */
namespace zov
{
CachedImage::~CachedImage()
{
    // Needed here because once this destructor ends, cachedImagePaint resolves to the base's empty
    // hook.
    leaveRenderer();
}

void CachedImage::cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setOpacity (1.0f);
    const auto& image = getImage();

    if (! image.isValid())
        return;

    auto transform = juce::AffineTransform();

    // A zero-sized image has no usable fit, so the identity transform stays.
    if (image.getWidth() > 0 && image.getHeight() > 0)
        transform = getImagePlacement().getTransformToFit (image.getBounds().toFloat(), area.toFloat());

    if (! g.isClipEmpty())
        g.drawImageTransformed (image, transform);
}
} // namespace zov
