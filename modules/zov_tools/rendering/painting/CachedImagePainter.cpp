/*
 * Keeps one image up to date for a component, either a software image or an OpenGL one as
 * useOpenGL says. redrawImage is the regular path: it replaces the image if asked and needed,
 * clears it, restricts the clip and runs paintFunction. The two resetOpenGLImage overloads change
 * the kind of image when a context comes or goes. The factories answer an unusable size with an
 * invalid image, which redrawImage returns unpainted.
 */
namespace zov
{
juce::Image CachedImagePainter::makeSoftwareImage (int width, int height, bool clear)
{
    if (width < 1 || height < 1)
        return {};

    return juce::Image (juce::Image::ARGB, width, height, clear, juce::NativeImageType());
}

juce::Image CachedImagePainter::makeOpenGLImage (int width, int height)
{
    if (juce::OpenGLContext::getCurrentContext() == nullptr || width < 1 || height < 1)
        return {};

    return juce::Image (juce::Image::ARGB, width, height, false, juce::OpenGLImageType());
}

juce::Image CachedImagePainter::redrawImage (bool recreate, juce::Rectangle<int> bounds, juce::Rectangle<int> clip, float scale)
{
    const bool openGL = useOpenGL.load();

    if (recreate)
    {
        const auto needed = ImageGeometry::neededImageSize (bounds, openGL, scale);
        const auto current = image.isValid() ? juce::Point<int> (image.getWidth(), image.getHeight())
                                             : juce::Point<int>();

        if (needed != current)
        {
            // Lets go of the old image before the new one is allocated, so this object never holds
            // both.
            image = {};
            image = openGL ? makeOpenGLImage (needed.x, needed.y)
                           : makeSoftwareImage (owner.getWidth(), owner.getHeight(), false);
        }
    }

    if (! image.isValid())
        return image;

    // New images are made uncleared and a reused one still holds its last drawing, so both need
    // wiping.
    image.clear (image.getBounds(), juce::Colour());

    {
        juce::Graphics g (image);

        if (openGL)
            for (auto& r : ImageGeometry::clipExclusions (bounds, clip, scale))
                g.excludeClipRegion (r);

        paintFunction (g, image.getBounds());
    }

    return image;
}

void CachedImagePainter::resetOpenGLImage (juce::Rectangle<int> bounds)
{
    image = {};
    const auto size = ImageGeometry::contextImageSize (bounds);
    image = makeOpenGLImage (size.x, size.y);
}

void CachedImagePainter::resetOpenGLImage()
{
    // The size must be read before the image is dropped; an invalid image gives 0 x 0 and so
    // another invalid one.
    const auto w = image.isValid() ? image.getWidth() : 0;
    const auto h = image.isValid() ? image.getHeight() : 0;
    image = {};
    image = makeSoftwareImage (w, h, true);
}
} // namespace zov
