#pragma once

namespace zov
{
/** A component's bounds (in its parent's coordinates) as the OpenGL side uses them. */
class OpenGLBoundsHolder
{
public:
    OpenGLBoundsHolder() = default;
    virtual ~OpenGLBoundsHolder() = default;

    juce::Rectangle<int> getOpenGLBounds() const
    {
        const juce::ScopedLock sl (openGLBoundsLock);
        return openGLBounds;
    }

    juce::Rectangle<int> openGLBounds { 0, 0, 10, 10 };
    juce::CriticalSection openGLBoundsLock;

private:
    JUCE_DECLARE_NON_COPYABLE (OpenGLBoundsHolder)
};

/** What every cached-image component offers, whatever its JUCE base. */
class CachedImageComponentBase : public OpenGLSubRenderer,
                                 public OpenGLBoundsHolder
{
public:
    CachedImageComponentBase() = default;
    ~CachedImageComponentBase() override = default;

    /** Message thread: adds this to parent's JUCE tree and joins master's drawing. */
    virtual void addCachedAndMakeVisible (juce::Component* parent, OpenGLMasterRenderer* master, bool visible) = 0;
    /** In front of its JUCE siblings and drawn last. */
    virtual void toFrontCached() = 0;
    /** Paint straight into every frame instead of through the cached image. */
    virtual void setContinuousRendering (bool on) = 0;
};
} // namespace zov
