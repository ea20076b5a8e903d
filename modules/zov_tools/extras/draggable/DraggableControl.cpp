/*
 * Converts between a handle's pixel position in its area and two values in 0..1. Mouse enter
 * decides which axes are active, mouse down records where the handle was grabbed, and mouse drag
 * turns pointer positions into axis values. The drag does not place the handle itself:
 * updatePosition derives the place from the stored values. Placement, hover and text changes also
 * feed the pop-up and the paint signal.
 */
namespace zov
{
//==============================================================================
void DraggableControl::Axis::setNormalisedValue (float v)
{
    // 0/0 from a collapsed area must never reach a parameter.
    if (std::isnan (v))
        return;

    v = juce::jlimit (0.0f, 1.0f, v);

    // A busy attachment skips the store as well, so this call changes the stored value and the
    // parameter together or not at all.
    if (attachment == nullptr || attachment->updating)
        return;

    value.store (v);
    // The attachment gets the mapped value: with a linear range of 20 to 120, v = 0.5 is stored as
    // 0.5 and sent as 70.
    attachment->setValueFromAttached (range.convertFrom0to1 (v));
}

juce::String DraggableControl::Axis::getText() const
{
    return attachment != nullptr ? attachment->getText() : juce::String();
}

//==============================================================================
DraggableControl::DraggableControl (juce::Component& areaComponent, int width, int height)
    : area (&areaComponent),
      handleWidth (juce::jmax (1, width)),
      handleHeight (juce::jmax (1, height)),
      xAxis (std::make_unique<Axis>()),
      yAxis (std::make_unique<Axis>())
{
    setName ("Draggable Control");
    popUpEnabled = true;
}

DraggableControl::~DraggableControl()
{
    // Done in the destructor's body, while the paint function and the axes that painting reads
    // still exist.
    leaveRenderer();
}

float DraggableControl::getHandlePosition (bool horizontal) const
{
    auto* a = area.getComponent();

    if (a == nullptr)
        return 0.0f;

    if (horizontal)
        return (float) a->getWidth() * (xAxis->attachment != nullptr ? xAxis->value.load() : 0.5f);

    // Screen y grows downwards, so the value is inverted: 0.75 in an area 200 high gives 50. An
    // axis without an attachment rests in the middle.
    return (1.0f - (yAxis->attachment != nullptr ? yAxis->value.load() : 0.5f)) * (float) a->getHeight();
}

void DraggableControl::updatePosition()
{
    auto* a = area.getComponent();

    // Placing the handle moves and resizes it, which calls back in here.
    if (a == nullptr || placing)
        return;

    const juce::ScopedValueSetter<bool> placingNow (placing, true);

    // The handle position is its centre, so half the size comes off to get the top-left corner:
    // centre 50 with a width of 15 gives 42.5, cut to 42.
    const auto x = (int) (getHandlePosition (true) - (float) handleWidth * 0.5f);
    const auto y = (int) (getHandlePosition (false) - (float) handleHeight * 0.5f);
    const juce::Rectangle<int> bounds (x, y, handleWidth, handleHeight);

    if (master != nullptr)
        setOpenGLBounds (bounds, true);
    else
        setBounds (bounds);

    a->repaint (0, 0, 1, 1);

    const auto inside = x >= 0 && y >= 0 && x + handleWidth <= a->getWidth() && y + handleHeight <= a->getHeight();

    // wasOutside still describes the previous placement here, so the first placement back inside
    // signals a paint too. Moving from x = -3 to x = 2 signals both times.
    if (! inside || wasOutside)
        signalPaint (true);

    wasOutside = ! inside;
    updatePopUpText();
}

void DraggableControl::updatePopUpText()
{
    setPopUpText (xAxis->getText() + " " + yAxis->getText());
}

void DraggableControl::setPopUpText (const juce::String& text)
{
    popUpText = text;

    // Another component may be holding the display, so its text is changed only while this control
    // is the current holder. popUpText is kept either way.
    if (popUpDisplay != nullptr && popUpDisplay->getCurrentHolder() == static_cast<PopUpDisplayHolder*> (this))
        popUpDisplay->updateText (text);
}

void DraggableControl::setHovered (bool h)
{
    if (h != hovered)
    {
        signalPaint (true);

        // hovered still has its old value during this callback; the new state is the argument.
        if (onHoverChange != nullptr)
            onHoverChange (h);
    }

    updatePopUpText();
    hovered = h;
}

void DraggableControl::refresh()
{
    // When placing the handle leads back here, the nested updatePosition returns at once, but the
    // paint signal and the text update still run.
    updatePosition();
    signalPaint (true);
    updatePopUpText();
}

void DraggableControl::setWheelHandler (std::unique_ptr<juce::Component> handler, juce::RangedAudioParameter* handlerParameter)
{
    wheelHandler = std::move (handler);
    // Without a handler the parameter is dropped too, as it is read only after the handler has
    // run.
    wheelParameter = wheelHandler != nullptr ? handlerParameter : nullptr;
}

//==============================================================================
void DraggableControl::cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> paintArea)
{
    // A large area is a whole-window pass, not the handle's own image.
    if (paintArea.getHeight() > 3 * handleHeight)
    {
        // With a handle 20 high, a paint area 60 high is still drawn, while one 61 high only asks
        // for another paint.
        signalPaint (true);
        return;
    }

    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // Stops being taken once lastPaintArea has a size. The clip bounds and the placement are
    // redone shortly afterwards rather than in the middle of this paint.
    if (lastPaintArea.isEmpty() && paintArea != lastPaintArea)
    {
        delayedActions.addAction (firstPaintDelaySeconds, [this]
        {
            calculateContextClipBounds();
            refresh();
        }, firstPaintCheckMilliseconds);

        lastPaintArea = paintArea;
    }

    if (paintHandle == nullptr || paintSuppressed)
        return;

    // The bounds are one pixel smaller each way, never below zero: an area of 21 x 21 at the
    // origin gives bounds of 20 x 20 and the centre (10, 10).
    paintHandle (g,
                 { paintArea.getX(), paintArea.getY(), juce::jmax (paintArea.getWidth() - 1, 0), juce::jmax (paintArea.getHeight() - 1, 0) },
                 { paintArea.getWidth() / 2, paintArea.getHeight() / 2 },
                 xAxis->active, yAxis->active, paintValue, isEnabled());
}

void DraggableControl::cachedResized()
{
    calculateContextClipBounds();
    refresh();
}

void DraggableControl::cachedMoved()
{
    refresh();
}

void DraggableControl::cachedVisibilityChanged()
{
    refresh();
}

void DraggableControl::masterRendererSet()
{
    CachedImageComponent::masterRendererSet();
    // JUCE applies these flags in Component::hitTest, which this class overrides, so the hitTest
    // below still decides whether the handle takes the mouse.
    setInterceptsMouseClicks (false, false);
}

bool DraggableControl::hitTest (int x, int y)
{
    // The OpenGL bounds sit in the parent's coordinates; x and y are local.
    const auto bounds = getOpenGLBounds();
    return juce::Rectangle<int> (bounds.getWidth(), bounds.getHeight()).contains (x, y);
}

//==============================================================================
void DraggableControl::updateMouseCursor()
{
    const auto x = xAxis->active;
    const auto y = yAxis->active;

    setMouseCursor (x && y ? juce::MouseCursor::UpDownLeftRightResizeCursor
                    : y    ? juce::MouseCursor::UpDownResizeCursor
                    : x    ? juce::MouseCursor::LeftRightResizeCursor
                           : juce::MouseCursor::NormalCursor);
}

juce::Point<float> DraggableControl::positionInArea (const juce::MouseEvent& e) const
{
    if (auto* a = area.getComponent())
        return e.getEventRelativeTo (a).position;

    return e.position;
}

void DraggableControl::mouseMove (const juce::MouseEvent& e)
{
    if (onMouseMove != nullptr)
        onMouseMove (e);

    if (setsMouseCursor)
        updateMouseCursor();
}

void DraggableControl::mouseEnter (const juce::MouseEvent&)
{
    // Decided once per entry: an attachment added while the pointer is inside counts from the next
    // entry, whereas a lock set meanwhile is still caught in mouseDrag.
    for (auto* axis : { xAxis.get(), yAxis.get() })
        axis->active = axis->attachment != nullptr && ! axis->locked;

    if (setsMouseCursor)
        updateMouseCursor();

    setHovered (true);
}

void DraggableControl::mouseExit (const juce::MouseEvent& e)
{
    xAxis->active = false;
    yAxis->active = false;

    if (e.eventComponent != nullptr)
        e.eventComponent->setMouseCursor (juce::MouseCursor::NormalCursor);

    setHovered (false);
}

void DraggableControl::mouseDown (const juce::MouseEvent& e)
{
    auto* a = area.getComponent();
    const auto width = a != nullptr ? (float) a->getWidth() : 0.0f;
    const auto height = a != nullptr ? (float) a->getHeight() : 0.0f;
    const juce::Point<float> handle (width * xAxis->value.load(),
                                     yAxis->attachment != nullptr ? (1.0f - yAxis->value.load()) * height : 0.0f);

    lastMouseDown = positionInArea (e);
    // Keeps the handle from jumping to the pointer. In an area 200 wide with x at 0.5 the centre
    // is 100; a press at 104 gives an offset of 4, and dragging to 154 then yields 150, a value of
    // 0.75.
    grabOffset = lastMouseDown - handle;

    if (! xAxis->active && ! yAxis->active)
        return;

    const auto enabled = isEnabled();

    if (! e.mods.isRightButtonDown())
    {
        if (onMouseDown != nullptr)
            onMouseDown (enabled);
    }
    else if (onRightClick != nullptr)
    {
        onRightClick (enabled, e);
    }

    const auto clicks = e.getNumberOfClicks();

    // Each even click in a quick series counts, so the second and fourth fire and the third does
    // not.
    if (clicks > 0 && clicks % 2 == 0 && onDoubleClick != nullptr)
        onDoubleClick (enabled);

    signalPaint (true);
}

void DraggableControl::mouseDrag (const juce::MouseEvent& e)
{
    // Movement too small for JUCE to call a drag is ignored, so a plain click does not nudge the
    // values.
    if (! e.mouseWasDraggedSinceMouseDown())
        return;

    auto d = positionInArea (e) - grabOffset;

    if (e.mods.isShiftDown() || e.mods.isCtrlDown() || e.mods.isAltDown())
    {
        if (! lockStarted)
        {
            // The lock starts from the handle position at which a modifier was first seen, which
            // may be midway through a drag.
            lockOrigin = d;
            lockStarted = true;
        }

        // From an origin of (100, 50), a move to (106, 52) covers about 6.3 pixels, more than
        // lockDistance. As 6 exceeds 2, x moves freely and y is held at 50. The choice then stands
        // until the modifiers are released or the button goes up.
        if (! axisChosen && d.getDistanceFrom (lockOrigin) > lockDistance)
        {
            axisChosen = true;
            lockToX = std::abs (d.x - lockOrigin.x) > std::abs (d.y - lockOrigin.y);
        }

        if (lockToX)
            d.y = lockOrigin.y;
        else
            d.x = lockOrigin.x;
    }
    else
    {
        // Forgetting the lock here lets the next modifier press in the same drag choose an axis
        // afresh.
        lockStarted = false;
        axisChosen = false;
    }

    auto* a = area.getComponent();

    if (! isEnabled() || a == nullptr)
        return;

    auto moved = false;

    // A collapsed area has no positions to map: the axis keeps its value.
    if (xAxis->active && ! xAxis->locked && a->getWidth() > 0)
    {
        // Dragging past the edge is fine: 250 in an area 200 wide gives 1.25, which the axis
        // clamps to 1.
        xAxis->setNormalisedValue (d.x / (float) a->getWidth());
        moved = true;
    }

    if (yAxis->active && ! yAxis->locked && a->getHeight() > 0)
    {
        yAxis->setNormalisedValue (1.0f - d.y / (float) a->getHeight());
        moved = true;
    }

    // Fires once per drag event even if both axes were set, and also when a clamped value stayed
    // the same.
    if (moved && onValueChange != nullptr)
        onValueChange();
}

void DraggableControl::mouseUp (const juce::MouseEvent&)
{
    lockStarted = false;
    axisChosen = false;
}

void DraggableControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if ((! xAxis->active && ! yAxis->active) || wheelHandler == nullptr)
        return;

    auto passed = wheel;
    passed.deltaX = 0.0f;
    // With a sensitivity of 2, a deltaY of 0.5 is passed on as 1, or as 0.01 from a touch source.
    passed.deltaY *= wheelSensitivity * (e.source.isTouch() ? touchWheelFactor : 1.0f);
    wheelHandler->mouseWheelMove (e, passed);

    // Read after the handler has run; this text replaces the axis texts until the next
    // updatePopUpText.
    if (wheelParameter != nullptr)
        setPopUpText (wheelParameter->getText (wheelParameter->getValue(), APVTSAttachment::maxTextLength));
}
} // namespace zov
