namespace zov
{
using namespace juce::gl;

namespace
{
    // Deletes the GL texture only when its own context is current on this thread.
    void releaseTexture (std::unique_ptr<juce::OpenGLTexture>& t)
    {
        if (t != nullptr)
            t->release();

        t.reset();
    }
} // namespace

std::function<void (const char*)> OpenGLSubRenderer::lateLeaveReporter;

OpenGLSubRenderer::~OpenGLSubRenderer()
{
    leaveRenderer();
    releaseTexture (texture);
}

void OpenGLSubRenderer::reportLateLeave() const
{
    // Inside a destructor typeid names the class being destroyed, elsewhere the
    // object's own class: a difference means a derived destructor has already run.
    const auto reachable = master != nullptr || parent != nullptr;

    if (! reachable || joinedAs == nullptr || typeid (*this) == *joinedAs)
        return;

    if (lateLeaveReporter != nullptr)
        lateLeaveReporter (joinedAs->name());
    else
        jassertfalse; // the destructor of joinedAs must call leaveRenderer() first
}

void OpenGLSubRenderer::leaveRenderer()
{
    if (std::exchange (hasLeft, true))
        return;

    reportLateLeave();

    auto* context = windowContext;

    if (texture != nullptr && master != nullptr && context != nullptr)
    {
        // GL objects are freed on the render thread, where their context is current.
        std::shared_ptr<juce::OpenGLTexture> t (texture.release());
        context->addGLJob ([t] (juce::OpenGLContext&) mutable
        {
            t->release();
            t.reset();
        });
    }

    if (master != nullptr && context != nullptr)
        context->removeRenderingTarget (this);

    clearMasterRenderer();

    if (auto* p = std::exchange (parent, nullptr))
    {
        const juce::SpinLock::ScopedLockType sl (p->childLock);
        {
            const juce::SpinLock::ScopedLockType own (clipperLock);
            parentClipper = nullptr;
        }
        Vectors::eraseFirst (p->children, this);
    }

    {
        // Children lose their way to the render thread with this renderer.
        const juce::SpinLock::ScopedLockType sl (childLock);

        for (auto* child : children)
        {
            const juce::SpinLock::ScopedLockType childClipper (child->clipperLock);
            child->parentClipper = nullptr;
            child->parent = nullptr;
        }

        children.clear();
    }

    // A job holding a weak reference runs under glJobLock: clearing under it means a
    // running job finishes first and a later one finds this renderer gone.
    if (context != nullptr)
    {
        const juce::ScopedLock sl (context->glJobLock);
        masterReference.clear();
    }
    else
    {
        masterReference.clear();
    }
}

void OpenGLSubRenderer::newOpenGLContextCreated()
{
    releaseTexture (texture);
    texture = std::make_unique<juce::OpenGLTexture>();

    const juce::SpinLock::ScopedLockType sl (childLock);

    for (size_t i = 0; i < children.size(); ++i)
        children[i]->newOpenGLContextCreated();
}

void OpenGLSubRenderer::openGLContextClosing()
{
    if (texture != nullptr)
    {
        glBindTexture (GL_TEXTURE_2D, 0);
        releaseTexture (texture);
    }

    const juce::SpinLock::ScopedLockType sl (childLock);

    for (size_t i = 0; i < children.size(); ++i)
        children[i]->openGLContextClosing();
}

void OpenGLSubRenderer::setMasterRenderer (OpenGLMasterRenderer* newMaster, bool topLevel)
{
    master = newMaster;
    windowContext = newMaster != nullptr ? &newMaster->windowContext : nullptr;

    if (newMaster != nullptr)
        joinedAs = &typeid (*this);

    if (topLevel && windowContext != nullptr)
        windowContext->addRenderingTarget (this);

    {
        const juce::SpinLock::ScopedLockType sl (childLock);

        for (size_t i = 0; i < children.size(); ++i)
            if (dynamic_cast<CachedImageComponentBase*> (children[i]) == nullptr)
                children[i]->setMasterRenderer (newMaster, false);
    }

    masterRendererSet();
}

void OpenGLSubRenderer::addChildOpenGLSubRenderer (OpenGLSubRenderer* child)
{
    jassert (child != nullptr && child != this);
    const juce::SpinLock::ScopedLockType sl (childLock);

    {
        const juce::SpinLock::ScopedLockType childClipper (child->clipperLock);
        child->parentClipper = this;
    }

    child->parent = this;
    child->joinedAs = &typeid (*child);

    if (std::find (children.begin(), children.end(), child) == children.end())
        children.push_back (child);
}

void OpenGLSubRenderer::renderOpenGLChildren()
{
    const juce::SpinLock::ScopedTryLockType sl (childLock);

    if (! sl.isLocked())
        return;

    // By index: a draw call must not be able to invalidate the walk.
    for (size_t i = 0; i < children.size(); ++i)
    {
        auto* child = children[i];

        if (! child->glVisible.load())
            continue;

        if (! child->childrenOnly)
        {
            child->renderOpenGL();

            if (windowContext != nullptr)
                windowContext->restoreViewport();
        }

        child->renderOpenGLChildren();
    }
}

void OpenGLSubRenderer::toFrontOpenGL()
{
    if (parent != nullptr)
    {
        const juce::SpinLock::ScopedLockType sl (parent->childLock);
        Vectors::moveToEnd (parent->children, this);
    }

    if (master != nullptr && windowContext != nullptr)
    {
        const juce::ScopedLock sl (windowContext->renderTargetLock);
        Vectors::moveToEnd (windowContext->renderTargets, this);
    }
}

void OpenGLSubRenderer::clearMasterRenderer()
{
    // A renderer can be a target and a child at once (a clip light is); when its
    // parent leaves first it forgets the master here and would never leave the list.
    if (auto* context = std::exchange (windowContext, nullptr))
        context->forgetRenderingTarget (this);

    master = nullptr;
    masterRendererRemoved();

    const juce::SpinLock::ScopedLockType sl (childLock);

    for (size_t i = 0; i < children.size(); ++i)
        children[i]->clearMasterRenderer();
}

bool OpenGLSubRenderer::isVisibleWithAncestors() const noexcept
{
    for (auto* r = this; r != nullptr; r = r->parent)
        if (! r->glVisible.load())
            return false;

    return true;
}
} // namespace zov
