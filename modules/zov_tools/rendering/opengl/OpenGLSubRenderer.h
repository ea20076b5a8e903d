#pragma once

namespace zov
{
class OpenGLMasterRenderer;
class WindowOpenGLContext;

/** Base of every GL-drawn component: knows its master, its parent and its
    children, and draws itself and then its children on the render thread.
    Owners keep it; the target list, child lists and pointers here never own. */
class OpenGLSubRenderer : public juce::OpenGLRenderer,
                          public OpenGLContextClipper
{
public:
    OpenGLSubRenderer() = default;
    ~OpenGLSubRenderer() override;

    /** Render thread: a fresh texture holder, then the same for every child. */
    void newOpenGLContextCreated() override;
    void renderOpenGL() override {}
    /** Render side: releases the texture, then the same for every child. */
    void openGLContextClosing() override;

    virtual void masterRendererSet() {}
    virtual void masterRendererRemoved() {}
    virtual void contextResized() {}
    virtual void signalPaint (bool /*full*/) {}
    virtual void setUseOpenGL (bool /*use*/) {}
    virtual void calculateContextClipBounds() {}
    virtual void openGLVisibilityChanged (bool /*visible*/) {}

    /** Joins master; a top-level renderer becomes one of its rendering targets.
        Children that are not cached components join with it. */
    void setMasterRenderer (OpenGLMasterRenderer* newMaster, bool topLevel);

    /** Makes child draw inside this renderer, after it, and clip to its bounds. */
    void addChildOpenGLSubRenderer (OpenGLSubRenderer* child);

    /** Render thread: draws the visible children; skipped for one frame when the
        message thread is changing the list. */
    void renderOpenGLChildren();

    /** Drawn last among its siblings and among the master's targets. */
    void toFrontOpenGL();

    /** Forgets master and window context, here and in every child. */
    void clearMasterRenderer();

    /** Leaves the master, the parent and any queued job. The most-derived destructor
        of a drawn class calls this first, so the render thread stops reaching it
        before anything it reads is destroyed. Safe to call twice.

        A renderer still reachable when a base destructor gets here was left too late:
        the class it joined as forgot the call, and lateLeaveReporter hears of it. */
    virtual void leaveRenderer();

    /** Told the name of a drawn class whose destructor did not leave the renderer
        first. Unset, it asserts; tests install their own to see the report. */
    static std::function<void (const char* className)> lateLeaveReporter;

    bool hasLeftRenderer() const noexcept { return hasLeft; }

    /** True when this renderer and all its parents are visible to the render thread. */
    bool isVisibleWithAncestors() const noexcept;

    OpenGLMasterRenderer* master = nullptr;
    OpenGLSubRenderer* parent = nullptr;
    juce::SpinLock childLock;
    std::vector<OpenGLSubRenderer*> children;
    WindowOpenGLContext* windowContext = nullptr;
    std::unique_ptr<juce::OpenGLTexture> texture;
    std::atomic<bool> glVisible { true };
    bool childrenOnly = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OpenGLSubRenderer)

private:
    void reportLateLeave() const;

    bool hasLeft = false;
    /** The class this renderer was when it joined a master or a parent, which is the
        class whose destructor must leave. */
    const std::type_info* joinedAs = nullptr;

    JUCE_DECLARE_NON_COPYABLE (OpenGLSubRenderer)
};
} // namespace zov
