#pragma once

namespace zov
{
/** Draws polylines straight into the editor's GL frame on the render thread with
    its own shader program (without OpenGL, into its cached image). One producer
    fills pendingPaths and publishes them; the render thread converts each published
    path into vertices once and draws the cached vertices every frame.

    Path coordinates are whole drawer pixels from the drawer's top-left, y down;
    (width, height) of the drawer's render bounds is its bottom-right corner. */
class OpenGLLineDrawer : public CachedImageComponent<juce::Component, true, OpenGLLineDrawer>
{
public:
    OpenGLLineDrawer();
    ~OpenGLLineDrawer() override;

    /** Producer: appends a path to the pending list (no lock: one producer). */
    template <typename PathType>
    void pushPath (PathType&& path)
    {
        pendingPaths.add (new RenderedPath (std::forward<PathType> (path)));
    }

    /** Producer, before building new paths: drops both lists; frames draw nothing
        for this drawer until the next publish. */
    void clearPaths();

    /** Producer, after pushing: the pending paths become the drawn ones; the
        previous generation is deleted outside the lock. */
    void publishPaths();

    /** Render thread: this drawer's part of a frame. */
    void renderDrawerFrame (juce::Rectangle<int> renderBounds);

    /** Software mode: strokes the published line strips one pixel wide into the cached
        image (other primitives are drawn by OpenGL only). */
    void cachedImagePaint (juce::Graphics&, juce::Rectangle<int>) override;

    void cachedNewOpenGLContextCreated() override;
    void cachedOpenGLContextClosing() override;

    /** Leaving while the context stays attached hands the shader program, vertex
        array and buffer to the render thread to be deleted there. */
    void leaveRenderer() override;

    /** Flattens path and writes its vertices, mapped into normalised device
        coordinates, into the path's vertex data. */
    static void buildVertices (RenderedPath& path, const GLGeometry::NormalisedDeviceMapping& mapping,
                               std::vector<juce::Point<float>>& scratch, size_t& reserve);

    size_t vertexReserve = 0;
    juce::SpinLock pathLock;
    std::atomic<bool> pathsChanged { false };
    juce::OwnedArray<RenderedPath> pendingPaths;
    juce::OwnedArray<RenderedPath> drawnPaths;
    std::vector<juce::Point<float>> vertices;
    /** The visible rectangle in target pixels from the target's top-left, y down. */
    juce::Rectangle<int> clipArea;
    /** The rectangle path coordinates are mapped onto, same coordinates. */
    juce::Rectangle<int> mappedArea;
    juce::Rectangle<int> targetArea;
    GLuint vertexArray = 0, vertexBuffer = 0, program = 0;
    GLint posInLocation = -1, colorLocation = -1;
    /** The window context's generation in which the GL objects above were made. */
    juce::uint32 contextGeneration = 0;

private:
    void uploadVertices();
    void drawPaths();
    /** Deletes the GL objects when a context is current on this thread. */
    static void deleteGLObjects (GLuint vertexArrayToDelete, GLuint vertexBufferToDelete, GLuint programToDelete);

    JUCE_DECLARE_NON_COPYABLE (OpenGLLineDrawer)
};
} // namespace zov
