/*
 * Draws one frame of a vertical strip, through juce::Graphics or as an OpenGL texture. setStrip
 * stores the image and raises stripChanged, which the next renderOpenGL with an image consumes to
 * upload it. showProportion only stores the proportion and frame index, so its callers must
 * request the repaint. stripLock guards the images and is taken before stripAreaLock where both
 * are held.
 */
namespace zov
{
namespace FilmStrip
{
Painter::Painter()
{
    setName ("Film Strip Painter");
}

Painter::~Painter()
{
    // Leaving here, not in a base destructor, means the locks, images and overrides of this class
    // still exist while rendering stops.
    leaveRenderer();
}

int Painter::frameForProportion (float p, int n) noexcept
{
    const auto clamped = juce::jlimit (0.0f, 1.0f, p);
    // Rounding up leaves frame 0 for p = 0 alone. With n = 128, p = 0.001 gives ceil (0.127) = 1,
    // p = 0.5 gives ceil (63.5) = 64 and p = 1 gives 127, the last frame.
    return (int) std::ceil ((float) (n - 1) * clamped);
}

bool Painter::showProportion (float p)
{
    const auto clamped = juce::jlimit (0.0f, 1.0f, p);
    proportion.exchange (clamped);
    const auto frame = frameForProportion (clamped, frameCount.load());
    return currentFrame.exchange (frame) != frame;
}

void Painter::setStrip (juce::Image strip, int numFrames)
{
    {
        const juce::ScopedLock sl (stripLock);
        stripImage = strip;
        glStripImage = strip;
        frameCount.exchange (juce::jmax (1, numFrames));
        stripChanged.exchange (true);
    }

    // The frame index depends on the frame count, so it is worked out again: p = 0.5 is frame 64
    // of 128 but frame 32 of 64.
    showProportion (proportion.load());
    signalPaint (true);
}

juce::Rectangle<int> Painter::getFrameArea() const
{
    const juce::ScopedLock sl (stripLock);

    if (stripImage.isNull())
        return {};

    // Integer division ignores leftover rows at the bottom: 1000 rows in 128 frames give 7 rows
    // each, so 104 are never shown.
    const auto frameHeight = stripImage.getHeight() / juce::jmax (1, frameCount.load());
    return { 0, currentFrame.load() * frameHeight, stripImage.getWidth(), frameHeight };
}

void Painter::cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area)
{
    const juce::ScopedLock sl (stripLock);

    if (stripImage.isNull())
    {
        g.setColour (juce::Colours::white);
        g.drawRect (area, 1);
        return;
    }

    const auto frameHeight = stripImage.getHeight() / juce::jmax (1, frameCount.load());
    g.drawImage (stripImage, 0, 0, area.getWidth(), area.getHeight(),
                 0, currentFrame.load() * frameHeight, stripImage.getWidth(), frameHeight);
}

void Painter::renderOpenGL()
{
    using namespace juce::gl;

    auto* wc = windowContext;
    auto* context = juce::OpenGLContext::getCurrentContext();

    if (wc == nullptr || context == nullptr)
        return;

    if (texture == nullptr)
        texture = std::make_unique<juce::OpenGLTexture>();

    const auto frame = currentFrame.load();

    {
        const juce::ScopedLock sl (stripLock);

        // Returning before the exchange leaves stripChanged as it was for a later frame.
        if (glStripImage.isNull())
            return;

        const auto changed = stripChanged.exchange (false);

        if (changed)
        {
            GLint maxSize = 0;
            glGetIntegerv (GL_MAX_TEXTURE_SIZE, &maxSize);
            // With a limit of 16384, for example, 128 frames of 200 rows make 25600 rows, so
            // single frames are uploaded.
            uploadsSingleFrames = maxSize > 0 && (glStripImage.getHeight() > maxSize || glStripImage.getWidth() > maxSize);
            uploadedFrame = -1;
        }

        if (uploadsSingleFrames)
        {
            if (changed || frame != uploadedFrame)
            {
                const auto frameHeight = glStripImage.getHeight() / juce::jmax (1, frameCount.load());
                const juce::Rectangle<int> area (0, frame * frameHeight, glStripImage.getWidth(), frameHeight);
                texture->loadImage (glStripImage.getClippedImage (area));
                uploadedFrame = frame;

                const juce::ScopedLock sal (stripAreaLock);
                stripArea = { 0, 0, area.getWidth(), area.getHeight() };
                textureLoaded.exchange (true);
            }
        }
        else if (changed)
        {
            texture->loadImage (glStripImage);

            const juce::ScopedLock sal (stripAreaLock);
            stripArea = glStripImage.getBounds();
            textureLoaded.exchange (true);
        }
    }

    if (! textureLoaded.load() || texture->getTextureID() == 0)
        return;

    const auto renderBounds = getClipperBounds();
    glViewport (renderBounds.getX(), renderBounds.getY(), renderBounds.getWidth(), renderBounds.getHeight());
    glBindTexture (GL_TEXTURE_2D, texture->getTextureID());

    juce::Rectangle<int> anchor (0, 0, texture->getWidth(), texture->getHeight());

    if (frame > 0 && ! uploadsSingleFrames)
    {
        const juce::ScopedLock sal (stripAreaLock);
        // A negative offset slides the whole strip until the wanted frame meets the target: frame
        // 3 at 100 rows each gives -300. A singly uploaded frame needs no offset.
        anchor.setY (-frame * (stripArea.getHeight() / juce::jmax (1, frameCount.load())));
    }

    const auto bounds = getOpenGLBounds();

    if (bounds.getWidth() > 0 && texture->getWidth() > 0)
    {
        // The target is sized in texture pixels and the viewport scales it back. A 100 pixel wide
        // texture in bounds of 50 by 50 gives scale 2 and a target of 100 by 100.
        const auto scale = (float) texture->getWidth() / (float) bounds.getWidth();
        const auto target = juce::Rectangle<int> (0, 0, bounds.getWidth(), bounds.getHeight())
                                .transformedBy (juce::AffineTransform::scale (scale));
        context->copyTexture (target, anchor, target.getWidth(), target.getHeight(), false);
    }

    glBindTexture (GL_TEXTURE_2D, 0);
}

void Painter::cachedNewOpenGLContextCreated()
{
    const juce::ScopedLock sl (stripLock);

    // A new context has no copy of the strip, so the flag is raised to upload it again.
    if (glStripImage.isValid())
        stripChanged.exchange (true);
}

void Painter::cachedOpenGLContextClosing()
{
    juce::gl::glBindTexture (juce::gl::GL_TEXTURE_2D, 0);
    // The texture belongs to the closing context. With this flag cleared, renderOpenGL draws
    // nothing until another upload.
    textureLoaded.exchange (false);

    if (texture != nullptr)
    {
        texture->release();
        texture.reset();
    }
}
} // namespace FilmStrip
} // namespace zov
