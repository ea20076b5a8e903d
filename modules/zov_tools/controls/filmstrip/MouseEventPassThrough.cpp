/*
 * Relays mouse events to a list of weakly held components and keeps the first one, when hidden, at
 * its own bounds. Each mouse handler passes a small call to forward, which runs it on the targets
 * still alive. The name and cursor come from the first target, which may be gone, so liveTarget's
 * result is checked for null.
 */
namespace zov
{
MouseEventPassThrough::MouseEventPassThrough (juce::Component& targetToUse)
    : target (&targetToUse)
{
    targets.emplace_back (&targetToUse);
    rename();
    setMouseCursor (targetToUse.getMouseCursor());
}

MouseEventPassThrough::~MouseEventPassThrough() = default;

juce::Component* MouseEventPassThrough::liveTarget() const
{
    return targets.empty() ? nullptr : targets.front().getComponent();
}

void MouseEventPassThrough::rename()
{
    if (auto* t = liveTarget())
        setName ("MouseBlock for: " + t->getName());
}

// Events go on unchanged, without translating positions, so they are right only for targets whose
// bounds match this component's.
void MouseEventPassThrough::mouseMove (const juce::MouseEvent& e)        { forward ([&] (juce::Component& c) { c.mouseMove (e); }); }
void MouseEventPassThrough::mouseEnter (const juce::MouseEvent& e)       { forward ([&] (juce::Component& c) { c.mouseEnter (e); }); }
void MouseEventPassThrough::mouseExit (const juce::MouseEvent& e)        { forward ([&] (juce::Component& c) { c.mouseExit (e); }); }
void MouseEventPassThrough::mouseDown (const juce::MouseEvent& e)        { forward ([&] (juce::Component& c) { c.mouseDown (e); }); }
void MouseEventPassThrough::mouseDrag (const juce::MouseEvent& e)        { forward ([&] (juce::Component& c) { c.mouseDrag (e); }); }
void MouseEventPassThrough::mouseUp (const juce::MouseEvent& e)          { forward ([&] (juce::Component& c) { c.mouseUp (e); }); }
void MouseEventPassThrough::mouseDoubleClick (const juce::MouseEvent& e) { forward ([&] (juce::Component& c) { c.mouseDoubleClick (e); }); }

void MouseEventPassThrough::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    forward ([&] (juce::Component& c) { c.mouseWheelMove (e, wheel); });
}

void MouseEventPassThrough::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    forward ([&] (juce::Component& c) { c.mouseMagnify (e, scaleFactor); });
}

void MouseEventPassThrough::visibilityChanged()
{
    rename();

    if (auto* t = liveTarget())
        setMouseCursor (t->getMouseCursor());
}

void MouseEventPassThrough::resized()
{
    if (resizing)
        return;

    rename();

    auto* t = liveTarget();

    // Only a hidden target is driven from here, and only while this component is showing.
    if (t != nullptr && ! t->isVisible() && isShowing())
    {
        // The target's own resize handling may set this component's bounds again; the flag stops
        // that from recursing.
        resizing = true;
        t->setBounds (getX(), getY(), getWidth(), getHeight());
        // setBounds calls resized only when the size differs, so this call makes the target lay
        // itself out in any case.
        t->resized();
        resizing = false;
    }
}
} // namespace zov
