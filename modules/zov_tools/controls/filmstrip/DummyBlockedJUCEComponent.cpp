/*
 * Detaches a sub-renderer from its parent's draw list, then from the window context's rendering
 * targets.
 */
namespace zov
{
void unlinkChildOpenGLSubRenderer (OpenGLSubRenderer& parent, OpenGLSubRenderer& child)
{
    {
        const juce::SpinLock::ScopedLockType sl (parent.childLock);

        {
            // Lock order: the parent's childLock first, then the child's clipperLock.
            const juce::SpinLock::ScopedLockType own (child.clipperLock);
            child.parentClipper = nullptr;
        }

        child.parent = nullptr;
        auto& list = parent.children;
        list.erase (std::remove (list.begin(), list.end(), &child), list.end());
    }

    if (child.master != nullptr && child.windowContext != nullptr)
        child.windowContext->removeRenderingTarget (&child);
}
} // namespace zov
