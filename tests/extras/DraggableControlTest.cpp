/*
 * Tests a draggable handle by feeding it hand-made mouse events and comparing where it sits with
 * what it writes. Each axis holds a value from 0 to 1, which places the handle in its area, and an
 * attachment that receives the value mapped to the axis range. mouseEnter() comes first, since it
 * makes the axes with an attachment active; mouseDown() then takes the grab point and mouseDrag()
 * works out new values from it. The fixture keeps pointers into the attachments it hands over, so
 * attach() is the way to change them.
 */
#include <zov_tools/include_zov_tools.h>
#include <gtest/gtest.h>

#include "../rendering/RenderTestSupport.h"

namespace
{
// An attachment that records what the control writes through it.
struct RecordingAttachment : zov::ParameterAttachment
{
    explicit RecordingAttachment (juce::String textToShow) : text (std::move (textToShow)) {}

    void sendInitialUpdate() override {}
    // Receives the plain value, already mapped to the axis range. The range comes from the axis
    // itself, so getNormalisableRange() can return an empty default.
    void setValueFromAttached (float plainValue) override { writes.push_back (plainValue); }
    juce::NormalisableRange<double> getNormalisableRange() override { return {}; }
    void setValueFromAttached (const juce::String&) override {}
    juce::String getText() override { return text; }
    juce::String getTextFromValue (double) override { return {}; }
    juce::String getParameterName() override { return {}; }

    juce::String text;
    std::vector<float> writes;
};

// A component that records the wheel movements it is handed.
struct WheelRecorder : juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override { wheels.push_back (wheel); }
    std::vector<juce::MouseWheelDetails> wheels;
};

// The control counts its repaint requests.
struct CountingControl : zov::DraggableControl
{
    using DraggableControl::DraggableControl;
    void paintSignaled() override { ++paintRequests; }
    int paintRequests = 0;
};

const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

// A 200 x 100 area with a 20 x 10 handle whose axes map 0..1 onto -24..24 (x) and 0..10 (y).
struct DraggableTest : ::testing::Test
{
    DraggableTest()
    {
        area.setSize (200, 100);
        area.addAndMakeVisible (control);
        attach (true, true);
    }

    void attach (bool withX, bool withY)
    {
        // The old attachments and the pointers into them go first. An axis left out keeps its
        // value and range but has a null write pointer.
        control.xAxis->attachment.reset();
        control.yAxis->attachment.reset();
        xWrites = yWrites = nullptr;

        if (withX)
        {
            auto a = std::make_unique<RecordingAttachment> ("X");
            // Taken before the move: moving the unique_ptr leaves the object where it is, so the
            // address holds until the attachment is replaced.
            xWrites = &a->writes;
            control.xAxis->attachment = std::move (a);
            control.xAxis->range = { -24.0f, 24.0f };
        }

        if (withY)
        {
            auto a = std::make_unique<RecordingAttachment> ("Y");
            yWrites = &a->writes;
            control.yAxis->attachment = std::move (a);
            control.yAxis->range = { 0.0f, 10.0f };
        }
    }

    void setValues (float x, float y)
    {
        // Stores normalised values directly, past the attachments, so placing the handle records
        // no writes.
        control.xAxis->value = x;
        control.yAxis->value = y;
        control.updatePosition();
    }

    // An event at a point of the area, delivered to the handle in its own coordinates.
    juce::MouseEvent at (juce::Point<float> inArea, juce::ModifierKeys mods = left, int clicks = 1, bool dragged = true)
    {
        const auto now = juce::Time::getCurrentTime();
        // Relative to where the handle is now. A drag moves the handle, so an event has to be
        // built after the one before it has been handled.
        const auto local = inArea - control.getPosition().toFloat();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), local, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &control, &control, now, local, now, clicks, dragged);
    }

    // Enter and press on the handle's centre.
    void grab (juce::ModifierKeys mods = left)
    {
        // Entering is what makes the axes active, so it comes before the press.
        control.mouseEnter (at (handleCentre()));
        control.mouseDown (at (handleCentre(), mods, 1, false));
    }

    juce::Point<float> handleCentre() const { return control.getBounds().getCentre().toFloat(); }

    juce::Component area;
    // Built from area, which is therefore declared first and outlives it.
    CountingControl control { area, 20, 10 };
    std::vector<float>* xWrites = nullptr;
    std::vector<float>* yWrites = nullptr;
};
} // namespace

//==============================================================================
TEST_F (DraggableTest, HandleSitsWhereTheValuesPointAndShowsTheirTexts)
{
    struct Case { bool withX, withY; float x, y; juce::Rectangle<int> bounds; };

    // The centre lies at x * 200 and (1 - y) * 100, as y grows upwards: 0.25 and 0.75 give (50,
    // 25), and less half the handle's size (40, 20). At 1 and 0 the centre is on the corner and
    // the handle sticks out. An axis without an attachment ignores its value, so 0.9 still gives
    // the middle.
    const Case cases[] = {
        { true, true, 0.25f, 0.75f, { 40, 20, 20, 10 } },
        { true, true, 1.0f, 0.0f, { 190, 95, 20, 10 } },
        { false, false, 0.25f, 0.75f, { 90, 45, 20, 10 } }, // no attachment: the middle
        { true, false, 0.1f, 0.9f, { 10, 45, 20, 10 } },
    };

    for (const auto& c : cases)
    {
        attach (c.withX, c.withY);
        setValues (c.x, c.y);
        EXPECT_EQ (control.getBounds(), c.bounds) << c.x << " " << c.y;
    }

    attach (true, true);
    control.updatePopUpText();
    EXPECT_EQ (control.popUpText.get(), "X Y");
    EXPECT_EQ (control.getName(), "Draggable Control");
}

TEST_F (DraggableTest, DragMovesBothAxesFromWhereTheHandleWasGrabbed)
{
    setValues (0.5f, 0.5f);
    int changes = 0;
    control.onValueChange = [&] { ++changes; };

    control.mouseEnter (at ({ 105.0f, 52.0f }));
    control.mouseDown (at ({ 105.0f, 52.0f }, left, 1, false)); // 5 right and 2 below the centre
    control.mouseDrag (at ({ 155.0f, 22.0f }, left, 1, false)); // not moved yet as far as JUCE is concerned
    EXPECT_TRUE (xWrites->empty());

    control.mouseDrag (at ({ 155.0f, 22.0f }));

    // The grab offset of (5, 2) is taken off the pointer at (155, 22), so the centre goes to (150,
    // 20). That makes x 150 / 200 = 0.75, written as 12, and y 1 - 20 / 100 = 0.8, written as 8.
    ASSERT_EQ (xWrites->size(), 1u);
    ASSERT_EQ (yWrites->size(), 1u);
    EXPECT_FLOAT_EQ (xWrites->back(), -24.0f + 48.0f * 0.75f);
    EXPECT_FLOAT_EQ (yWrites->back(), 10.0f * 0.8f);
    EXPECT_FLOAT_EQ (control.xAxis->value.load(), 0.75f);
    // One callback for the whole movement, though two axes were written.
    EXPECT_EQ (changes, 1);

    control.mouseDrag (at ({ 400.0f, -50.0f })); // beyond the area: clamped
    EXPECT_FLOAT_EQ (xWrites->back(), 24.0f);
    EXPECT_FLOAT_EQ (yWrites->back(), 10.0f);
}

TEST_F (DraggableTest, ACollapsedAreaNeverWritesNaN)
{
    struct Case { int w, h; bool xWritten, yWritten; };

    // A side of zero leaves no scale for its axis, so that axis must not be written, while the
    // other one goes on working.
    for (const auto c : { Case { 0, 0, false, false }, Case { 0, 100, false, true }, Case { 200, 0, true, false } })
    {
        // The handle is grabbed at full size and the area collapses during the drag. The lists are
        // emptied after that, so what they hold comes from the drag alone.
        area.setSize (200, 100);
        setValues (0.5f, 0.5f);
        grab();
        area.setSize (c.w, c.h);
        xWrites->clear();
        yWrites->clear();

        control.mouseDrag (at (handleCentre() + juce::Point<float> (10.0f, 10.0f)));

        EXPECT_EQ (! xWrites->empty(), c.xWritten) << c.w << " x " << c.h;
        EXPECT_EQ (! yWrites->empty(), c.yWritten) << c.w << " x " << c.h;

        for (auto* writes : { xWrites, yWrites })
            for (auto v : *writes)
                EXPECT_TRUE (std::isfinite (v));
    }

    control.xAxis->setNormalisedValue (std::numeric_limits<float>::quiet_NaN());
    control.xAxis->setNormalisedValue (std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ (control.xAxis->value.load(), 1.0f); // infinity clamps, NaN is ignored
    EXPECT_TRUE (std::isfinite (xWrites->back()));
}

TEST_F (DraggableTest, AGoneAreaLeavesTheHandleAlone)
{
    auto owned = std::make_unique<juce::Component>();
    owned->setSize (200, 100);
    CountingControl handle (*owned, 20, 10);
    auto attachment = std::make_unique<RecordingAttachment> ("X");
    // The control owns the attachment after the move, so this reference stays valid when the area
    // is gone.
    auto& writes = attachment->writes;
    handle.xAxis->attachment = std::move (attachment);
    owned->addAndMakeVisible (handle);
    handle.refresh();
    const auto placed = handle.getBounds();

    owned.reset();

    handle.refresh();
    // at() measures against the fixture's own control. The exact points do not matter here, since
    // the handle must ignore the events.
    handle.mouseEnter (at ({}));
    handle.mouseDown (at ({}));
    handle.mouseDrag (at ({ 50.0f, 50.0f }));
    EXPECT_EQ (handle.getBounds(), placed);
    EXPECT_TRUE (writes.empty());
    EXPECT_EQ (handle.getHandlePosition (true), 0.0f);
}

TEST_F (DraggableTest, ABusyAttachmentIsNotWritten)
{
    control.xAxis->value = 0.3f;
    // An attachment in the middle of an update blocks the axis as a whole: 0.8 is neither written
    // nor kept.
    control.xAxis->attachment->updating = true;
    control.xAxis->setNormalisedValue (0.8f);

    EXPECT_TRUE (xWrites->empty());
    EXPECT_FLOAT_EQ (control.xAxis->value.load(), 0.3f);
}

TEST_F (DraggableTest, ModifierDragLocksToTheAxisMovedFurtherOnceBeyondFivePixels)
{
    setValues (0.5f, 0.5f);
    grab (shift);
    // The handle moves during the drag, so the points below are counted from this fixed centre at
    // (100, 50).
    const auto origin = handleCentre();

    // The lock starts at the first drag point with the modifier, one pixel right of the press, and
    // distances are measured from there.
    control.mouseDrag (at (origin + juce::Point<float> (1.0f, 0.0f), shift));
    control.mouseDrag (at (origin + juce::Point<float> (4.0f, -4.0f), shift)); // 3 right, 4 up: exactly 5
    EXPECT_TRUE (control.lockStarted);
    EXPECT_FALSE (control.axisChosen);

    // From the lock's start this is 8 right and 2 up, about 8.2 pixels, so the limit is passed and
    // x wins. The centre follows the pointer to 109 of 200.
    control.mouseDrag (at (origin + juce::Point<float> (9.0f, -2.0f), shift));
    EXPECT_TRUE (control.axisChosen);
    EXPECT_TRUE (control.lockToX);
    EXPECT_FLOAT_EQ (xWrites->back(), -24.0f + 48.0f * (109.0f / 200.0f));
    EXPECT_FLOAT_EQ (yWrites->back(), 5.0f); // held where the lock started

    // The release clears the lock and the choice flag but not lockToX, which the next drag relies
    // on.
    control.mouseUp (at (origin));
    EXPECT_FALSE (control.lockStarted);
    EXPECT_FALSE (control.axisChosen);

    // The next locked drag keeps the last choice until it makes its own.
    grab (shift);
    // The new lock starts at origin. The point after it is 2 right and 4 down, about 4.5 pixels,
    // so no choice is made and the earlier lockToX still holds y at 5.
    control.mouseDrag (at (origin, shift));
    control.mouseDrag (at (origin + juce::Point<float> (2.0f, 4.0f), shift));
    EXPECT_FALSE (control.axisChosen);
    EXPECT_FLOAT_EQ (yWrites->back(), 5.0f);

    // Letting go of the key drops the lock at once.
    control.mouseDrag (at (origin + juce::Point<float> (2.0f, 10.0f)));
    // Without the modifier y follows the pointer again: 10 below the origin is 60 of 100, so y
    // becomes 0.4 and 4 is written.
    EXPECT_FALSE (control.lockStarted);
    EXPECT_FLOAT_EQ (yWrites->back(), 10.0f * (1.0f - 60.0f / 100.0f));
}

TEST_F (DraggableTest, ALockedAxisKeepsItsValueWhileTheOtherMoves)
{
    setValues (0.5f, 0.5f);
    // This flag belongs to the axis and is separate from the modifier lock. The 30 pixels
    // downwards change nothing on y, while the same drag writes x.
    control.yAxis->locked = true;
    grab();
    control.mouseDrag (at (handleCentre() + juce::Point<float> (20.0f, 30.0f)));

    EXPECT_FALSE (xWrites->empty());
    EXPECT_TRUE (yWrites->empty());
    EXPECT_FLOAT_EQ (control.yAxis->value.load(), 0.5f);
}

TEST_F (DraggableTest, DisabledControlDoesNotWrite)
{
    setValues (0.5f, 0.5f);
    // Disabling the parent is enough, because a JUCE component counts as disabled when its parent
    // is.
    area.setEnabled (false);
    grab();
    control.mouseDrag (at (handleCentre() + juce::Point<float> (20.0f, 30.0f)));

    EXPECT_TRUE (xWrites->empty());
    EXPECT_TRUE (yWrites->empty());
}

TEST_F (DraggableTest, ClicksReachTheirCallbacks)
{
    setValues (0.5f, 0.5f);
    juce::StringArray calls;
    control.onMouseDown = [&] (bool enabled) { calls.add ("down " + juce::String ((int) enabled)); };
    control.onRightClick = [&] (bool, const juce::MouseEvent&) { calls.add ("right"); };
    control.onDoubleClick = [&] (bool) { calls.add ("double"); };

    control.mouseEnter (at (handleCentre()));
    control.mouseDown (at (handleCentre(), left, 1, false));
    // The second press of a double click reports down again before double. The right press below
    // reports itself alone, without a down.
    control.mouseDown (at (handleCentre(), left, 2, false));
    control.mouseDown (at (handleCentre(), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 1, false));
    EXPECT_EQ (calls, juce::StringArray ({ "down 1", "down 1", "double", "right" }));

    // Without attachments no axis takes part: no callback.
    attach (false, false);
    calls.clear();
    // The active axes are worked out on entering, so a new enter follows the change of
    // attachments.
    control.mouseEnter (at (handleCentre()));
    control.mouseDown (at (handleCentre(), left, 2, false));
    EXPECT_TRUE (calls.isEmpty());
}

TEST_F (DraggableTest, HoverAndCursorFollowTheActiveAxes)
{
    struct Case { bool withX, withY; juce::MouseCursor::StandardCursorType cursor; };

    const Case cases[] = {
        { true, true, juce::MouseCursor::UpDownLeftRightResizeCursor },
        { false, true, juce::MouseCursor::UpDownResizeCursor },
        { true, false, juce::MouseCursor::LeftRightResizeCursor },
        { false, false, juce::MouseCursor::NormalCursor },
    };

    juce::Array<bool> hoverCalls;
    control.onHoverChange = [&] (bool h) { hoverCalls.add (h); };

    // Hover is reported even when no axis is active, as in the last case, so four rounds make
    // eight calls.
    for (const auto& c : cases)
    {
        attach (c.withX, c.withY);
        control.mouseEnter (at (handleCentre()));
        EXPECT_EQ (control.getMouseCursor(), juce::MouseCursor (c.cursor));
        EXPECT_TRUE (control.hovered);

        control.mouseExit (at (handleCentre()));
        EXPECT_EQ (control.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
        EXPECT_FALSE (control.xAxis->active || control.yAxis->active);
    }

    EXPECT_EQ (hoverCalls, juce::Array<bool> ({ true, false, true, false, true, false, true, false }));

    // The control is already not hovered after the last exit, so this is no change and the
    // callback stays silent.
    control.setHovered (false);
    EXPECT_EQ (hoverCalls.size(), 8);
}

TEST_F (DraggableTest, WheelGoesToTheHandlerScaledAndShowsItsParameter)
{
    juce::AudioParameterFloat parameter (juce::ParameterID { "depth", 1 }, "Depth", { 0.0f, 10.0f }, 2.5f);
    auto recorder = std::make_unique<WheelRecorder>();
    // Taken before the recorder is handed to the control, which owns it from then on.
    auto& wheels = recorder->wheels;
    control.setWheelHandler (std::move (recorder), &parameter);
    control.wheelSensitivity = 0.5f;

    juce::MouseWheelDetails wheel {};
    wheel.deltaX = 0.3f;
    wheel.deltaY = 0.2f;

    control.mouseWheelMove (at (handleCentre()), wheel); // not entered: no axis active
    EXPECT_TRUE (wheels.empty());

    control.mouseEnter (at (handleCentre()));
    control.mouseWheelMove (at (handleCentre()), wheel);
    ASSERT_EQ (wheels.size(), 1u);
    // The horizontal part is dropped and the vertical one scaled: 0.2 * 0.5 = 0.1.
    EXPECT_EQ (wheels[0].deltaX, 0.0f);
    EXPECT_FLOAT_EQ (wheels[0].deltaY, 0.1f);
    // AudioParameterFloat overrides these methods privately, so they are called through the base
    // class. getValue() gives the normalised value, which is what getText() expects.
    const juce::RangedAudioParameter& ranged = parameter;
    EXPECT_EQ (control.popUpText.get(), ranged.getText (ranged.getValue(), 999));
}

TEST_F (DraggableTest, AHandleOutsideTheAreaAsksForRepaintsUntilItIsBackInside)
{
    // With a master renderer the handle is placed through its OpenGL bounds, so only
    // the placement rule asks for repaints here.
    zov_test::HeadlessMaster master;
    control.addCachedAndMakeVisible (&area, &master, true);
    control.setBounds (0, 0, 20, 10);
    setValues (0.5f, 0.5f);

    struct Step { float x; int requests; bool outside; };

    // At x = 0 the centre is on the left edge and half the handle hangs out. An update asks for a
    // repaint while that lasts, and the first one back inside asks once more before it goes quiet.
    const Step steps[] = {
        { 0.0f, 1, true },  // sticks out on the left
        { 0.0f, 1, true },  // still out: again
        { 0.5f, 1, false }, // back inside: once
        { 0.5f, 0, false },
    };

    for (const auto& s : steps)
    {
        control.paintRequests = 0;
        control.xAxis->value = s.x;
        control.updatePosition();
        EXPECT_EQ (control.paintRequests, s.requests) << s.x;
        EXPECT_EQ (control.wasOutside, s.outside);
    }

    EXPECT_EQ (control.getOpenGLBounds(), juce::Rectangle<int> (90, 45, 20, 10));
    bool clicks = true, childClicks = true;
    control.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks); // a master renderer takes the clicks over
    // master is a local and is destroyed before the fixture's control, so the control has to leave
    // it here.
    control.leaveRenderer();
}

TEST_F (DraggableTest, HitTestUsesTheHandlesOwnCoordinates)
{
    setValues (0.25f, 0.75f);
    ASSERT_EQ (control.getBounds(), juce::Rectangle<int> (40, 20, 20, 10));

    EXPECT_TRUE (control.hitTest (0, 0));
    // With a size of 20 by 10, 19 and 9 are the last coordinates inside; the right and bottom
    // edges do not count.
    EXPECT_TRUE (control.hitTest (19, 9));
    EXPECT_FALSE (control.hitTest (20, 5));
    EXPECT_FALSE (control.hitTest (5, 10));
    EXPECT_FALSE (control.hitTest (45, 25)); // a point of the area, not of the handle
}

TEST_F (DraggableTest, PaintHandsTheOwnerItsAreaAndState)
{
    struct Call { juce::Rectangle<int> bounds; juce::Point<int> centre; bool x, y; float value; bool enabled; };
    std::vector<Call> calls;
    control.paintHandle = [&] (juce::Graphics& g, juce::Rectangle<int> b, juce::Point<int> c, bool x, bool y, float v, bool e)
    {
        calls.push_back ({ b, c, x, y, v, e });
        g.setColour (juce::Colours::lime);
        g.fillRect (b);
    };
    control.paintValue = 0.7f;
    setValues (0.25f, 0.75f);
    // Makes both axes active, which the callback's two axis arguments report.
    control.mouseEnter (at (handleCentre()));

    juce::Image image (juce::Image::ARGB, 200, 100, true);
    juce::Graphics g (image);

    control.cachedImagePaint (g, { 0, 0, 20, 31 }); // a large area: not drawn here
    EXPECT_TRUE (calls.empty());

    // One pixel more than the handle each way is still drawn. The callback gets the handle's own
    // bounds, not this area.
    control.cachedImagePaint (g, { 0, 0, 21, 11 });
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].bounds, juce::Rectangle<int> (0, 0, 20, 10));
    EXPECT_EQ (calls[0].centre, juce::Point<int> (10, 5));
    EXPECT_TRUE (calls[0].x && calls[0].y && calls[0].enabled);
    EXPECT_FLOAT_EQ (calls[0].value, 0.7f);

    control.paintSuppressed = true;
    control.cachedImagePaint (g, { 0, 0, 21, 11 });
    EXPECT_EQ (calls.size(), 1u);

    // What the area shows: the owner's drawing at the handle's place.
    control.paintSuppressed = false;
    // Goes through the real painting of the area. The handle covers (40, 20) to (60, 30), so (50,
    // 25) is lime, while (30, 25) beside it and (50, 35) below it stay transparent.
    const auto shot = area.createComponentSnapshot (area.getLocalBounds(), false, 1.0f);
    EXPECT_EQ (shot.getPixelAt (50, 25), juce::Colours::lime);
    EXPECT_EQ (shot.getPixelAt (30, 25).getAlpha(), 0);
    EXPECT_EQ (shot.getPixelAt (50, 35).getAlpha(), 0);
}

TEST_F (DraggableTest, FirstPaintReplacesTheHandleOnceShortlyAfter)
{
    // The delayed actions read this variable as their clock, so the test moves time by hand.
    juce::int64 now = 1000;
    control.delayedActions.setTimeSource ([&] { return now; });
    setValues (0.25f, 0.75f);

    juce::Image image (juce::Image::ARGB, 20, 10, true);
    juce::Graphics g (image);
    control.cachedImagePaint (g, { 0, 0, 20, 10 });
    control.cachedImagePaint (g, { 0, 0, 20, 10 });
    // The second paint adds no further action, so repeated painting does not pile up refreshes.
    EXPECT_EQ (control.delayedActions.getNumPending(), 1);
    EXPECT_EQ (control.delayedActions.getNextInterval(), zov::DraggableControl::firstPaintCheckMilliseconds);
    EXPECT_EQ (control.lastPaintArea, juce::Rectangle<int> (0, 0, 20, 10));

    // The values moved since; the delayed refresh puts the handle where they point.
    control.xAxis->value = 0.5f;
    now += 2;
    // Runs what is due by now. The refresh puts the centre at 0.5 * 200 = 100, so the left edge is
    // 90 although the test does not call updatePosition().
    control.delayedActions.tick();
    EXPECT_EQ (control.delayedActions.getNumPending(), 0);
    EXPECT_EQ (control.getBounds().getX(), 90);
}
