#pragma once

namespace zov
{
namespace FilmStrip
{
/** Shows one frame of a vertical film strip. In OpenGL mode the strip is uploaded
    once and a frame is chosen by moving the texture; a strip taller than the
    context's largest texture is uploaded one frame at a time instead. */
class Painter : public CachedImageComponent<juce::Component, false, int>
{
public:
    Painter();
    ~Painter() override;

    /** Message thread: a new strip of the given number of frames (at least 1). */
    void setStrip (juce::Image strip, int numFrames);

    /** Frame shown for proportion p (clamped to 0..1) of a strip of n frames. */
    static int frameForProportion (float p, int n) noexcept;

    /** Stores proportion and frame; returns true when the frame changed. */
    bool showProportion (float p);

    /** The area of stripImage that the current frame occupies. */
    juce::Rectangle<int> getFrameArea() const;

    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area) override;
    void renderOpenGL() override;
    void cachedNewOpenGLContextCreated() override;
    void cachedOpenGLContextClosing() override;
    void cachedResized() override {}

    std::atomic<int> frameCount { 2 };
    std::atomic<float> proportion { 0.0f };
    std::atomic<int> currentFrame { 0 };
    juce::CriticalSection stripLock;
    juce::Image glStripImage, stripImage;
    juce::Rectangle<int> stripArea { 0, 0, 10, 10 };
    juce::CriticalSection stripAreaLock;
    std::atomic<bool> stripChanged { false };
    std::atomic<bool> textureLoaded { false };

private:
    // Render thread only.
    bool uploadsSingleFrames = false;
    int uploadedFrame = -1;

    JUCE_DECLARE_NON_COPYABLE (Painter)
};
} // namespace FilmStrip
} // namespace zov
