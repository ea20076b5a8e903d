/*
 * Keeps the rectangles of the master and its render targets up to date when the attached component
 * changes size. signalAsyncResize queues masterRendererResized, which sets the master's own
 * rectangles first and then has each target recalculate its clip. On destruction the targets are
 * removed before the context is detached.
 */
namespace zov
{
OpenGLMasterRenderer::OpenGLMasterRenderer()
{
    if (auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        windowContext.displayScale = (float) primary->scale;
}

OpenGLMasterRenderer::~OpenGLMasterRenderer()
{
    for (;;)
    {
        OpenGLSubRenderer* last = nullptr;

        {
            const juce::ScopedLock sl (windowContext.renderTargetLock);

            if (windowContext.renderTargets.empty())
                break;

            last = windowContext.renderTargets.back();
        }

        // Called with the lock released. The loop ends only because each call takes its target off
        // the list.
        windowContext.removeRenderingTarget (last);
    }

    windowContext.detach();
}

juce::Rectangle<int> OpenGLMasterRenderer::getMasterBounds()
{
    return getClipperBounds();
}

void OpenGLMasterRenderer::masterRendererResized()
{
    auto& wc = windowContext;
    jassert (wc.attachedComponent != nullptr);

    if (wc.attachedComponent == nullptr)
        return;

    const auto b = wc.getComponentClippingBoundsRelativeToGLRenderingTarget (wc.attachedComponent, {});
    setClipperRectangles (b, b);

    {
        const juce::ScopedLock sl (wc.renderTargetLock);

        // The lock spans the whole loop so that no target is added or removed during it.
        for (size_t i = 0; i < wc.renderTargets.size(); ++i)
            wc.renderTargets[i]->calculateContextClipBounds();
    }

    if (auto* editor = dynamic_cast<MasterRendererEditor*> (this))
    {
        resizeEndActions.reset();
        resizeEndActions.addAction (0.25, [this, editor]
        {
            windowContext.blank = false;
            editor->hideBlackPane();
        }, 62);
    }
}

// Both branches queue the same action; with OpenGL it is queued only once the GL job runs.
void OpenGLMasterRenderer::signalAsyncResize()
{
    // No render thread runs jobs for a window drawn in software.
    if (windowContext.drawsInSoftware())
    {
        asyncResizeActions.addAction (0.001, [this] { masterRendererResized(); }, 10);
        return;
    }

    windowContext.addGLJob ([this] (juce::OpenGLContext&)
    {
        asyncResizeActions.addAction (0.001, [this] { masterRendererResized(); }, 10);
    });
}
} // namespace zov
