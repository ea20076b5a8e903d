#pragma once

namespace zov
{
/** What a continuously rendered component paints each frame: a software image of the
    painted area with its own graphics context, both made once per size and reused, so
    that a steady frame allocates nothing. (JUCE's OpenGL graphics context would have
    to be made anew every frame: it caches GL state that other drawing changes.)
    Render thread only. */
class ContinuousFrameImage
{
public:
    using PaintFunction = CachedImagePainter::PaintFunction;

    ContinuousFrameImage() = default;

    /** Clears the image (of size, remade only when that changed) and lets fn paint it
        with red as the colour and hookArea as its area. */
    void paint (juce::Point<int> size, juce::Rectangle<int> hookArea, const PaintFunction& fn);

    /** Context current: copies the image into texture, which is made anew only when
        its size differs; its rows run from the image's top. */
    void upload (juce::OpenGLTexture& texture) const;

    /** Frees the image and its graphics context. */
    void reset();

    juce::Image image;

private:
    std::unique_ptr<juce::LowLevelGraphicsSoftwareRenderer> graphicsContext;
    // Made here, not per frame: a new font allocates.
    const juce::Font defaultFont;

    JUCE_DECLARE_NON_COPYABLE (ContinuousFrameImage)
};
} // namespace zov
