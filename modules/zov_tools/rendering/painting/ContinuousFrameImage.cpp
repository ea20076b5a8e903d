/*
 * Paints a frame on the CPU and copies the pixels to a texture. paint comes first and keeps image
 * and graphicsContext as a pair for the current size; upload then reads the image and does nothing
 * while there is none.
 */
namespace zov
{
void ContinuousFrameImage::paint (juce::Point<int> size, juce::Rectangle<int> hookArea, const PaintFunction& fn)
{
    if (size.x < 1 || size.y < 1 || fn == nullptr)
        return;

    if (graphicsContext == nullptr || image.getWidth() != size.x || image.getHeight() != size.y)
    {
        // The renderer draws into the image it was built on, so it goes before that image is
        // replaced.
        graphicsContext.reset();
        image = juce::Image (juce::Image::ARGB, size.x, size.y, false, juce::SoftwareImageType());
        graphicsContext = std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (image);
    }

    auto& gc = *graphicsContext;
    gc.setFill (juce::Colours::transparentBlack);
    // The true replaces pixels instead of blending; blending transparent black would leave the
    // last frame visible.
    gc.fillRect (image.getBounds(), true);
    gc.setFont (defaultFont);

    {
        juce::Graphics g (gc);
        g.setColour (juce::Colours::red);
        fn (g, hookArea);
    }

    // A hook that left its clip or origin changed gets a fresh context next frame.
    if (gc.getClipBounds() != image.getBounds())
        graphicsContext.reset();
}

void ContinuousFrameImage::upload (juce::OpenGLTexture& texture) const
{
    using namespace juce::gl;

    if (! image.isValid())
        return;

    const auto w = image.getWidth();
    const auto h = image.getHeight();
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // Both upload routes below read the rows as one block, so there must be no padding between
    // them.
    jassert (pixels.lineStride == w * pixels.pixelStride);

    if (texture.getTextureID() == 0 || texture.getWidth() != w || texture.getHeight() != h)
    {
        texture.loadARGB (reinterpret_cast<const juce::PixelARGB*> (pixels.data), w, h);
        return;
    }

    texture.bind();
    // Overwrites the texture's existing storage, which the size check above has shown to fit.
    glTexSubImage2D (GL_TEXTURE_2D, 0, 0, 0, w, h, juce::JUCE_RGBA_FORMAT, GL_UNSIGNED_BYTE, pixels.data);
    texture.unbind();
}

void ContinuousFrameImage::reset()
{
    graphicsContext.reset();
    image = {};
}
} // namespace zov
