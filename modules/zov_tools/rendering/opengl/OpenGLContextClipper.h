#pragma once

namespace zov
{
/** An owner's rectangle and the rectangle its drawing is clipped to, both in GL
    target pixels, guarded for the render thread's reads. */
class OpenGLContextClipper
{
public:
    OpenGLContextClipper() = default;
    virtual ~OpenGLContextClipper() = default;

    juce::Rectangle<int> getClipperBounds() const
    {
        const juce::SpinLock::ScopedLockType sl (clipperLock);
        return bounds;
    }

    juce::Rectangle<int> getClipperClipBounds() const
    {
        const juce::SpinLock::ScopedLockType sl (clipperLock);
        return clipBounds;
    }

    void setClipperRectangles (juce::Rectangle<int> newBounds, juce::Rectangle<int> newClip)
    {
        const juce::SpinLock::ScopedLockType sl (clipperLock);
        bounds = newBounds;
        clipBounds = newClip;
    }

    /** The clip to draw with: the parent clipper's bounds when there is one (taken
        inside this clipper's lock), else the own clip. */
    juce::Rectangle<int> getEffectiveClip() const
    {
        const juce::SpinLock::ScopedLockType sl (clipperLock);

        if (parentClipper != nullptr)
            return parentClipper->getClipperBounds();

        return clipBounds;
    }

    /** Set by the parent sub-renderer when this one becomes its child. */
    OpenGLContextClipper* parentClipper = nullptr;
    mutable juce::SpinLock clipperLock;
    juce::Rectangle<int> bounds { 0, 0, 10, 10 };
    juce::Rectangle<int> clipBounds { 0, 0, 10, 10 };

private:
    JUCE_DECLARE_NON_COPYABLE (OpenGLContextClipper)
};
} // namespace zov
