#pragma once

namespace zov
{
/** Owns an editor window's one juce::OpenGLContext and is its renderer: keeps the
    top-level render targets and the jobs that must run on the render thread,
    draws one frame per render-thread call, converts component rectangles into GL
    target pixels and watches the display and rendering scale. */
class WindowOpenGLContext : public juce::OpenGLRenderer
{
public:
    using GLJob = std::function<void (juce::OpenGLContext&)>;

    WindowOpenGLContext();
    ~WindowOpenGLContext() override;

    /** Render thread: one frame. */
    void renderOpenGL() override;
    /** Render thread, while JUCE initialises the context; leaves it current on no
        thread (each frame makes it current for itself). */
    void newOpenGLContextCreated() override;
    /** Render side, while the context is detached. */
    void openGLContextClosing() override;

    /** area (in component's parent space; empty means its whole bounds) in GL target
        pixels: physical pixels from the bottom-left of the attached component, y up. */
    juce::Rectangle<int> getComponentClippingBoundsRelativeToGLRenderingTarget (juce::Component* component,
                                                                                juce::Rectangle<int> area);

    void addRenderingTarget (OpenGLSubRenderer* renderer);
    void removeRenderingTarget (OpenGLSubRenderer* renderer);
    /** Only takes renderer out of the list (nothing if absent): for a renderer that
        forgets this context, so that no destroyed renderer stays listed. */
    void forgetRenderingTarget (OpenGLSubRenderer* renderer);
    bool hasRenderingTarget (const OpenGLSubRenderer* renderer) const;

    /** Any thread: job runs on the render thread at the start of the next frame. */
    void addGLJob (GLJob job);
    /** Any thread: job runs on the render thread at the start of the first frame that
        holds the message-manager lock (JUCE takes it only for frames that paint
        components); other frames leave it waiting in its queue. */
    void addLockedGLJob (GLJob job);

    /** Makes master the component GL rectangles are measured in (and, when it is an
        editor, the one the display watcher lays out) without attaching the context. */
    void setTargetComponent (OpenGLMasterRenderer& master);
    /** setTargetComponent, then attaches the context to master and activates it,
        unless windows draw in software here (RendererProbe::windowsUseOpenGL). */
    void attachTo (OpenGLMasterRenderer& master);
    /** True once attachTo left the context unattached: JUCE paints the window. */
    bool drawsInSoftware() const noexcept { return softwareDrawing; }
    void detach();
    /** Teardown of the editor: stops the display watcher, detaches the context and
        forgets the editor, so nothing calls back into it while it is destroyed. */
    void release();

    /** Render thread: puts back the viewport read at the current target. */
    void restoreViewport();

    /** One display-watcher tick (the 55 ms timer calls it). */
    void displayWatcherTick();

    /** Any thread: something the render thread draws has changed and waits for a frame. */
    void requestFrame() noexcept { frameRequested.store (true); }

    /** Message thread: whether a frame should be asked for now: a change waits for one,
        and no frame began in the last minimumIntervalMs (a frame JUCE starts for a
        component it paints draws every change made before it as well). Never while
        the window draws in software. */
    bool wantsFrame (int minimumIntervalMs) const noexcept;

    /** Frames the render thread has begun since construction. */
    juce::uint32 getFramesRendered() const noexcept { return framesRendered.load(); }

    /** True once the render thread has announced the current context to the targets. */
    bool isContextAnnounced() const noexcept { return contextAnnounced.load(); }

    juce::OpenGLContext context;
    juce::Component* attachedComponent = nullptr;
    /** The attached component as the editor, null when it is none. */
    MasterRendererEditor* editor = nullptr;
    std::atomic<float> displayScale { 1.0f };
    std::atomic<float> contextRenderScale { 1.0f };
    std::atomic<float> scaleFactor { 1.0f };
    bool clearEachFrame = false;
    juce::Point<int> targetOrigin;
    float lastContextRenderScale = 1.0f;
    std::atomic<bool> viewportValid { false };
    std::array<GLint, 4> viewport {};
    TimerAction displayWatcher;
    std::vector<OpenGLSubRenderer*> renderTargets;
    juce::CriticalSection renderTargetLock;
    std::vector<GLJob> glJobs;
    /** Jobs waiting for a frame that holds the message-manager lock; under glJobLock. */
    std::vector<GLJob> lockedJobs;
    juce::CriticalSection glJobLock;
    std::atomic<bool> blank { false };
    std::atomic<bool> active { false };
    /** Counts the contexts created; GL names are only valid in the one that made them. */
    std::atomic<juce::uint32> contextGeneration { 0 };

private:
    bool refreshDisplayScale();
    void announceContextCreated();
    /** The attached component (when it draws too) and then every target, in order. */
    void notifyRenderers (void (juce::OpenGLRenderer::*call)());
    void runJobs();
    void clearToBlack();
    juce::Point<int> topLevelPosition (juce::Component& c) const;

    OpenGLMasterRenderer* attachedMaster = nullptr;
    bool softwareDrawing = false;
    std::atomic<bool> creationPending { false };
    std::atomic<bool> frameRequested { true };
    std::atomic<juce::uint32> framesRendered { 0 };
    std::atomic<juce::uint32> lastFrameStartMs { 0 };
    std::atomic<bool> contextAnnounced { false };
    std::vector<GLJob> runningJobs;

    JUCE_DECLARE_NON_COPYABLE (WindowOpenGLContext)
};
} // namespace zov
