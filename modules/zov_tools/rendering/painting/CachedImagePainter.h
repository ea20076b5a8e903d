#pragma once

namespace zov
{
/** Owns the image in which a component keeps its drawn look and the function that
    draws it. The image is a software image (message thread) or an OpenGL
    frame-buffer image (render thread, while useOpenGL is set or the context closes). */
class CachedImagePainter
{
public:
    using PaintFunction = std::function<void (juce::Graphics&, juce::Rectangle<int>)>;

    template <typename Fn>
    CachedImagePainter (juce::Component& ownerToUse, Fn&& fn)
        : owner (ownerToUse),
          image (makeSoftwareImage (20, 20, true)),
          paintFunction (std::forward<Fn> (fn))
    {
    }

    /** Re-creates the image when recreate is set and the needed size changed, clears
        it, hides what lies outside clip (OpenGL only) and paints it. Returns the image;
        an invalid one (its OpenGL frame buffer could not be made) is left unpainted. */
    juce::Image redrawImage (bool recreate, juce::Rectangle<int> bounds, juce::Rectangle<int> clip, float scale);

    /** Render thread, context current: an OpenGL image of bounds' size. */
    void resetOpenGLImage (juce::Rectangle<int> bounds);

    /** Render side, context closing: a cleared software image of the same size. */
    void resetOpenGLImage();

    static juce::Image makeSoftwareImage (int width, int height, bool clear);

    /** An image of the OpenGL context current on this thread; invalid without one or
        when its frame buffer cannot be made. */
    static juce::Image makeOpenGLImage (int width, int height);

    juce::Component& owner;
    std::atomic<bool> useOpenGL { false };
    juce::Image image;
    std::atomic<bool> needsRedraw { true };
    PaintFunction paintFunction;

private:
    JUCE_DECLARE_NON_COPYABLE (CachedImagePainter)
};
} // namespace zov
