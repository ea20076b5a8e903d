#pragma once

namespace zov
{
/** Takes child out of parent's OpenGL draw tree (and out of the master's targets). */
void unlinkChildOpenGLSubRenderer (OpenGLSubRenderer& parent, OpenGLSubRenderer& child);

/** Hides a real JUCE control: a placeholder keeps its look in the draw order and a
    pass-through over it takes the mouse, while the control itself stays in the
    component tree, invisible, and its sub-renderer draws only its children. */
template <typename T>
class DummyBlockedJUCEComponent : public CachedImageComponent<T, false, int>
{
public:
    using Cached = CachedImageComponent<T, false, int>;

    DummyBlockedJUCEComponent()
        : dummy (*this),
          passThrough (*this)
    {
        this->addChildComponent (dummy);
        this->addChildOpenGLSubRenderer (&dummy);
        dummy.setVisible (true);
        dummy.setInterceptsMouseClicks (false, false);
        dummy.paintFunction = [this] (juce::Graphics& g, juce::Rectangle<int> area) { this->cachedImagePaint (g, area); };
        this->childrenOnly = true;
    }

    ~DummyBlockedJUCEComponent() override
    {
        this->leaveRenderer();
    }

    virtual void dummyResized() {}
    virtual void dummyMoved() {}
    virtual void dummyAddedToComponentAndRenderer (juce::Component*, OpenGLMasterRenderer*) {}

    void addedToComponentAndRenderer (juce::Component* parentComponent, OpenGLMasterRenderer* newMaster) override
    {
        passThrough.setVisible (true);
        parentComponent->addAndMakeVisible (passThrough);
        dummy.setBounds (0, 0, this->getWidth(), this->getHeight());
        passThrough.setBounds (this->getBounds());

        bool onSelf = false, onChildren = false;
        this->getInterceptsMouseClicks (onSelf, onChildren);
        passThrough.setInterceptsMouseClicks (onSelf, onChildren);

        dummyAddedToComponentAndRenderer (parentComponent, newMaster);
        hideControl();
    }

    void cachedResized() override
    {
        dummyResized();
        placeParts();
    }

    void cachedMoved() override
    {
        dummyMoved();
        placeParts();
        dummy.signalPaint (true);
    }

    void cachedVisibilityChanged() override
    {
        if (updatingVisibility)
            return;

        const auto v = T::isVisible();
        passThrough.setVisible (v);
        dummy.setVisible (v);

        if (v && dummy.openGLContextLive.load())
            hideControl();
    }

    void cachedEnablementChanged (bool enabled) override
    {
        passThrough.setEnabled (enabled);
    }

    void cachedInterceptsMouseOpenGLChanged (bool allow, bool) override
    {
        passThrough.setInterceptsMouseClicks (allow, allow);
    }

    void paintSignaled() override
    {
        dummy.signalPaint (true);
    }

    void setContinuousRendering (bool on) override
    {
        dummy.setContinuousRendering (on);
        Cached::setContinuousRendering (on);
    }

    void toFrontCached() override
    {
        T::toFront (true);
        this->toFrontOpenGL();
        dummy.toFront (true);
        dummy.toFrontOpenGL();
    }

    bool updatingVisibility = false;
    CachedImageDummyComponent dummy;
    MouseEventPassThrough passThrough;

protected:
    /** Hides the control itself while the render tree keeps drawing its children. */
    void hideControl()
    {
        const juce::ScopedValueSetter<bool> svs (updatingVisibility, true);
        this->hideKeepingOpenGLVisible();
    }

private:
    void placeParts()
    {
        if (! dummy.isVisible())
            this->signalPaint (true);

        dummy.setBounds (0, 0, this->getWidth(), this->getHeight());
        passThrough.setBounds (this->getBounds());
    }

    JUCE_DECLARE_NON_COPYABLE (DummyBlockedJUCEComponent)
};
} // namespace zov
