namespace zov
{
using namespace juce::gl;

namespace
{
    bool messageManagerLockedHere()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        return mm != nullptr && mm->currentThreadHasLockedMessageManager();
    }
} // namespace

WindowOpenGLContext::WindowOpenGLContext()
{
    context.setRenderer (this);
    context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    context.setMultisamplingEnabled (RendererProbe::shouldMultisample (RendererProbe::defaultDisplayRenderer()));
    context.setImageCacheSize ((size_t) 134217728);

    clearEachFrame = GLGeometry::shouldClearEachFrame (juce::SystemStats::getOperatingSystemName());

    displayWatcher.function = [this] { displayWatcherTick(); };
    displayWatcher.interval = 55;
    displayWatcher.start();
}

WindowOpenGLContext::~WindowOpenGLContext()
{
    displayWatcher.stop();
    detach();
}

void WindowOpenGLContext::clearToBlack()
{
    const auto black = juce::Colours::black;
    glClearColor (black.getFloatRed(), black.getFloatGreen(), black.getFloatBlue(), black.getFloatAlpha());
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void WindowOpenGLContext::restoreViewport()
{
    if (viewportValid.load())
        glViewport (viewport[0], viewport[1], viewport[2], viewport[3]);
}

void WindowOpenGLContext::renderOpenGL()
{
    if (attachedComponent == nullptr && ! active.load())
        return;

    ++framesRendered;
    lastFrameStartMs = juce::Time::getMillisecondCounter();

    if (clearEachFrame)
        clearToBlack();

    viewportValid = true;
    contextRenderScale = (float) context.getRenderingScale();

    if (creationPending.load())
    {
        // JUCE 7 holds the message-manager lock only in frames that paint
        // components; the targets learn of the context in the first such frame.
        if (! messageManagerLockedHere())
            return;

        announceContextCreated();
    }

    runJobs();

    if (! active.load())
        return;

    if (blank.load())
    {
        clearToBlack();
        return;
    }

    if (auto* own = dynamic_cast<juce::OpenGLRenderer*> (attachedComponent))
        own->renderOpenGL();

    const juce::ScopedLock sl (renderTargetLock);

    // This frame draws every change signalled so far; later ones wait for the next.
    frameRequested = false;

    // By index: nothing a target does may invalidate the walk.
    for (size_t i = 0; i < renderTargets.size(); ++i)
    {
        if (! active.load())
            break;

        if (blank.load())
        {
            clearToBlack();
            frameRequested = true;
            break;
        }

        glGetIntegerv (GL_VIEWPORT, viewport.data());
        auto* target = renderTargets[i];

        if (target->isVisibleWithAncestors())
        {
            if (! target->childrenOnly)
            {
                target->renderOpenGL();
                restoreViewport();
            }

            target->renderOpenGLChildren();
        }

        restoreViewport();
    }
}

bool WindowOpenGLContext::wantsFrame (int minimumIntervalMs) const noexcept
{
    if (softwareDrawing || ! frameRequested.load())
        return false;

    const auto sinceLastFrame = juce::Time::getMillisecondCounter() - lastFrameStartMs.load();
    return framesRendered.load() == 0 || sinceLastFrame >= (juce::uint32) juce::jmax (0, minimumIntervalMs);
}

void WindowOpenGLContext::runJobs()
{
    const juce::ScopedLock sl (glJobLock);

    // Jobs queued by a job land in the emptied lists and run next frame.
    runningJobs.swap (glJobs);

    if (! lockedJobs.empty() && messageManagerLockedHere())
    {
        std::move (lockedJobs.begin(), lockedJobs.end(), std::back_inserter (runningJobs));
        lockedJobs.clear();
    }

    for (auto& job : runningJobs)
    {
        if (! active.load())
        {
            runningJobs.clear();
            glJobs.clear();
            lockedJobs.clear();
            return;
        }

        job (context);
    }

    runningJobs.clear();
}

void WindowOpenGLContext::newOpenGLContextCreated()
{
    ++contextGeneration;
    contextAnnounced = false;
    creationPending = true;

    // JUCE 7 initialises the context on its shared render thread without the
    // message-manager lock, and waiting for that lock here can deadlock with a
    // detach on the message thread; so the announcement waits for a locked frame.
    if (messageManagerLockedHere())
        announceContextCreated();

    // JUCE leaves the new context current on the render thread when its first frame
    // ends early (it could not lock the message thread), yet every frame makes it
    // current and releases it again. A detach then makes it current on the message
    // thread too, and Mesa loses count of the window's drawable and keeps its
    // (multisampled) buffers for good.
    juce::OpenGLContext::deactivateCurrentContext();
}

void WindowOpenGLContext::announceContextCreated()
{
    creationPending = false;
    notifyRenderers (&juce::OpenGLRenderer::newOpenGLContextCreated);
    contextAnnounced = true;
}

void WindowOpenGLContext::notifyRenderers (void (juce::OpenGLRenderer::*call)())
{
    if (auto* own = dynamic_cast<juce::OpenGLRenderer*> (attachedComponent))
        (own->*call)();

    const juce::ScopedLock sl (renderTargetLock);

    for (size_t i = 0; i < renderTargets.size(); ++i)
        (renderTargets[i]->*call)();
}

void WindowOpenGLContext::openGLContextClosing()
{
    creationPending = false;

    if (! active.load())
    {
        // Queued jobs may own GL objects: free them while this context is current.
        const juce::ScopedLock sl (glJobLock);
        glJobs.clear();
        lockedJobs.clear();
    }

    if (! contextAnnounced.exchange (false))
    {
        viewportValid = false;
        return;
    }

    notifyRenderers (&juce::OpenGLRenderer::openGLContextClosing);
    viewportValid = false;
}

juce::Point<int> WindowOpenGLContext::topLevelPosition (juce::Component& c) const
{
    return c.localPointToGlobal (juce::Point<int>());
}

juce::Rectangle<int> WindowOpenGLContext::getComponentClippingBoundsRelativeToGLRenderingTarget (juce::Component* component,
                                                                                                 juce::Rectangle<int> area)
{
    jassert (component != nullptr && attachedComponent != nullptr);

    const auto s = contextRenderScale.load();
    // An empty area stands for the whole bounds, which take the transform as any area does.
    if (area.getWidth() < 1 || area.getHeight() < 1)
        area = component->getBounds();

    auto r = area.transformedBy (component->getTransform());

    if (auto* p = component->getParentComponent())
        r = p->localAreaToGlobal (r);

    targetOrigin = topLevelPosition (*attachedComponent);
    const auto h = attachedComponent->getBoundsInParent().getHeight();

    return GLGeometry::toGLTarget (r, targetOrigin, h, s);
}

void WindowOpenGLContext::addRenderingTarget (OpenGLSubRenderer* renderer)
{
    const juce::ScopedLock sl (renderTargetLock);

    if (std::find (renderTargets.begin(), renderTargets.end(), renderer) == renderTargets.end())
        renderTargets.push_back (renderer);
}

bool WindowOpenGLContext::hasRenderingTarget (const OpenGLSubRenderer* renderer) const
{
    const juce::ScopedLock sl (renderTargetLock);
    return std::find (renderTargets.begin(), renderTargets.end(), renderer) != renderTargets.end();
}

void WindowOpenGLContext::forgetRenderingTarget (OpenGLSubRenderer* renderer)
{
    const juce::ScopedLock sl (renderTargetLock);
    Vectors::eraseFirst (renderTargets, renderer);
}

void WindowOpenGLContext::removeRenderingTarget (OpenGLSubRenderer* renderer)
{
    juce::WeakReference<OpenGLSubRenderer> weak (renderer);

    if (context.isAttached())
    {
        forgetRenderingTarget (renderer);

        addGLJob ([weak] (juce::OpenGLContext&)
        {
            if (auto* r = weak.get())
                r->openGLContextClosing();

            if (auto* r = weak.get())
                r->clearMasterRenderer();
        });
        return;
    }

    if (auto* r = weak.get())
        r->openGLContextClosing();

    forgetRenderingTarget (renderer);

    if (auto* r = weak.get())
        r->clearMasterRenderer();
}

void WindowOpenGLContext::addGLJob (GLJob job)
{
    const juce::ScopedLock sl (glJobLock);
    glJobs.push_back (std::move (job));
}

void WindowOpenGLContext::addLockedGLJob (GLJob job)
{
    const juce::ScopedLock sl (glJobLock);
    lockedJobs.push_back (std::move (job));
}

void WindowOpenGLContext::setTargetComponent (OpenGLMasterRenderer& masterToUse)
{
    attachedMaster = &masterToUse;
    attachedComponent = dynamic_cast<juce::Component*> (&masterToUse);
    jassert (attachedComponent != nullptr);
    editor = dynamic_cast<MasterRendererEditor*> (attachedComponent);
}

void WindowOpenGLContext::attachTo (OpenGLMasterRenderer& masterToUse)
{
    if (editor != nullptr)
        refreshDisplayScale();

    setTargetComponent (masterToUse);

    if (attachedComponent == nullptr)
        return;

    // Without the context every component stays in software mode and JUCE paints it.
    softwareDrawing = ! RendererProbe::windowsUseOpenGL();

    if (softwareDrawing)
        return;

    context.attachTo (*attachedComponent);
    active = true;
}

void WindowOpenGLContext::detach()
{
    active = false;
    context.detach();
}

void WindowOpenGLContext::release()
{
    displayWatcher.stop();
    detach();
    editor = nullptr;
    attachedMaster = nullptr;
}

bool WindowOpenGLContext::refreshDisplayScale()
{
    if (editor == nullptr || attachedComponent == nullptr)
        return false;

    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;

    if (displays.isEmpty())
        return false;

    std::vector<juce::Rectangle<int>> areas;
    areas.reserve ((size_t) displays.size());

    for (const auto& d : displays)
        areas.push_back (d.totalArea);

    const auto index = GLGeometry::chooseDisplay (areas, attachedComponent->getPosition());
    const auto newScale = (float) displays.getReference (index).scale;
    const auto old = displayScale.exchange (newScale);
    return ! approximatelyEqualJuce8 (old, newScale);
}

void WindowOpenGLContext::displayWatcherTick()
{
    const auto changed = refreshDisplayScale();
    const auto renderScale = contextRenderScale.load();

    if (! approximatelyEqualJuce8 (renderScale, lastContextRenderScale))
        lastContextRenderScale = renderScale;
    else if (! changed)
        return;

    if (editor != nullptr && ! editor->isResizeBlocked())
    {
        editor->runEditorResizeStep();

        if (attachedMaster != nullptr)
            attachedMaster->masterRendererResized();
    }
}
} // namespace zov
