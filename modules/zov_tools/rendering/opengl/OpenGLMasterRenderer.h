#pragma once

namespace zov
{
/** Base of an editor drawn through one OpenGL context: owns the window context,
    recomputes every GL rectangle when the editor is resized or rescaled, and can
    schedule that recomputation from the render side. */
class OpenGLMasterRenderer : public OpenGLContextClipper,
                             public juce::OpenGLRenderer
{
public:
    OpenGLMasterRenderer();
    ~OpenGLMasterRenderer() override;

    void renderOpenGL() override {}
    void newOpenGLContextCreated() override {}
    void openGLContextClosing() override {}

    /** The area whose size, times the drawing scale, is the GL target. */
    virtual juce::Rectangle<int> getMasterBounds();

    /** Message thread: the master's and every target's GL rectangles anew; for an
        editor, also restarts the 0.25 s wait that ends a rescale's black frames. */
    void masterRendererResized();

    /** masterRendererResized on the message thread soon after the render thread's
        next frame has stored the context's rendering scale. */
    void signalAsyncResize();

    DelayedActions resizeEndActions;
    DelayedActions asyncResizeActions;
    WindowOpenGLContext windowContext;

private:
    JUCE_DECLARE_NON_COPYABLE (OpenGLMasterRenderer)
};
} // namespace zov
