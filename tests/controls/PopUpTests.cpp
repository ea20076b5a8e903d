/*
 * Tests the pop-up that shows a control's value near the mouse pointer. A component becomes a
 * source of pop-up text by also being a holder. The manager receives mouse events, hides the
 * display on entry, takes over the holder's text and shows it after a delay, while pointer moves
 * are queued and applied together. Timers are not waited for: the tests call showAfterDelay and
 * moveToLatestPosition themselves, in the order in which they would fire. The end of the file
 * checks where a label's text editor opens.
 */
#include "ControlTestSupport.h"
#include <gtest/gtest.h>

namespace
{
struct HolderComponent : juce::Component, zov::PopUpDisplayHolder {};

// A content area with one holder in it and a manager watching the area.
struct Fixture
{
    Fixture()
    {
        content.setSize (400, 300);
        content.addAndMakeVisible (holder);
        holder.setBounds (100, 100, 50, 50);
        holder.popUpEnabled = true;
        holder.popUpText = "12.5 dB";
        // addChildComponent leaves the display hidden, so it becomes visible only through the
        // manager's own calls.
        content.addChildComponent (*manager.display);
    }

    // Hands the event straight to the manager, with x and y relative to the holder, which sits at
    // (100, 100) in the content.
    void enter (float x, float y) { manager.mouseEnter (zov_test::mouseEventAt (holder, x, y)); }
    void move (float x, float y) { manager.mouseMove (zov_test::mouseEventAt (holder, x, y)); }

    juce::Component content;
    HolderComponent holder;
    zov::PopUpDisplayManager manager { &content };
};
} // namespace

TEST (PopUpDisplay, SizeFollowsTheText)
{
    zov::PopUpDisplay d;
    d.updateText ("-12.0 dB");
    const auto font = d.label.getFont();
    // The text gets 8 pixels in total in each direction, and the sum is cut to whole pixels. An
    // empty text hides the display instead of shrinking it.
    EXPECT_EQ (d.getWidth(), (int) (font.getStringWidthFloat ("-12.0 dB") + 8.0f));
    EXPECT_EQ (d.getHeight(), (int) (font.getHeight() + 8.0f));
    EXPECT_TRUE (d.isVisible());

    d.updateText ({});
    EXPECT_FALSE (d.isVisible());
}

TEST (PopUpDisplay, DefaultBackgroundIsWhiteWithABlackOutline)
{
    zov::PopUpDisplay d;
    // The label is hidden so that its text cannot cover the centre pixel that is sampled. The
    // bounds are set after updateText, because that call resizes the display to fit the text.
    d.label.setVisible (false);
    d.updateText ("x");
    d.setBounds (0, 0, 30, 20);
    d.signalPaint (true);
    const auto image = zov_test::snapshot (d);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (15, 10), juce::Colours::white);
}

TEST (PopUpDisplay, HolderTextReachesTheDisplayAtOnceOnlyWhileItShowsThatHolder)
{
    Fixture f;
    HolderComponent other;
    f.holder.popUpDisplay = f.manager.display.get();
    other.popUpDisplay = f.manager.display.get();
    // Both holders share one display, but only the current one may change it. The other holder's
    // text is stored in the holder and does not disturb what is on screen.
    f.manager.display->setCurrentPopUpDisplay (&f.holder);

    zov::PopUpDisplay::setHolderText (f.holder, "-3.0 dB");
    EXPECT_EQ (f.holder.popUpText.get(), "-3.0 dB");
    EXPECT_EQ (f.manager.display->label.getText(), "-3.0 dB");

    zov::PopUpDisplay::setHolderText (other, "7 ms");
    EXPECT_EQ (other.popUpText.get(), "7 ms");
    EXPECT_EQ (f.manager.display->label.getText(), "-3.0 dB") << "another holder's text waits until it is shown";
}

TEST (PopUpDisplayManager, EnteringAHolderShowsItsTextAfterTheDelayAtThePointer)
{
    Fixture f;
    f.enter (10, 20);

    // Entry already sets the text, but the display stays hidden until the 50 ms timer has run, so
    // crossing several holders quickly does not make it flicker.
    EXPECT_FALSE (f.manager.display->isVisible()) << "hidden at once on entry";
    EXPECT_EQ (f.manager.display->label.getText(), "12.5 dB");
    EXPECT_TRUE (f.manager.delayAction.isTimerRunning());
    EXPECT_EQ (f.manager.delayAction.getTimerInterval(), 50);

    f.manager.showAfterDelay();
    f.manager.moveToLatestPosition();
    EXPECT_TRUE (f.manager.display->isVisible());
    EXPECT_FALSE (f.manager.delayAction.isTimerRunning());
    // The holder's origin (100, 100) plus the pointer (10, 20) plus the offset (8, 8) gives (118,
    // 128).
    EXPECT_EQ (f.manager.display->getPosition(), juce::Point<int> (118, 128)) << "pointer + (8, 8) in content coordinates";
}

TEST (PopUpDisplayManager, SwitchedOffHolderOrPlainComponentHidesThePopUp)
{
    Fixture f;
    f.enter (10, 10);
    f.manager.showAfterDelay();
    ASSERT_TRUE (f.manager.display->isVisible());

    // The pop-up must be visible before this point, or the checks for hiding would pass without
    // anything having been hidden. Entering the switched-off holder also clears the current
    // holder.
    f.holder.popUpEnabled = false;
    f.enter (10, 10);
    EXPECT_FALSE (f.manager.display->isVisible());
    EXPECT_EQ (f.manager.display->getCurrentHolder(), nullptr);

    juce::Component plain;
    f.content.addAndMakeVisible (plain);
    f.manager.mouseEnter (zov_test::mouseEventAt (plain, 1, 1));
    EXPECT_FALSE (f.manager.display->isVisible());
}

TEST (PopUpDisplayManager, ThreeMovesWithinOnePeriodMoveOnceToTheLast)
{
    Fixture f;
    f.enter (0, 0);
    // Uses up the position queued by the entry, so the next call can only act on the three moves.
    // Only the last of them counts: (20, 30) + (100, 100) + (8, 8) = (128, 138).
    f.manager.moveToLatestPosition();
    f.move (5, 5);
    f.move (10, 10);
    f.move (20, 30);
    f.manager.moveToLatestPosition();
    EXPECT_EQ (f.manager.display->getPosition(), juce::Point<int> (128, 138));

    // The display is moved by hand to show whether the call touches it, as an unchanged position
    // alone would not tell.
    f.manager.display->setTopLeftPosition (1, 1);
    f.manager.moveToLatestPosition();
    EXPECT_EQ (f.manager.display->getPosition(), juce::Point<int> (1, 1)) << "nothing queued: nothing moves";
}

TEST (PopUpDisplayManager, PlacementFollowsJustificationAndStaysInside)
{
    juce::Component area;
    area.setSize (200, 100);
    zov::PopUpDisplayOptions o;
    o.offset = juce::Point<int> (8, 8);
    o.justification = juce::Justification::right;
    o.boundingComponent = &area;

    struct Case { juce::Point<int> pointer; int w, h, justification; juce::Rectangle<int> expected; };
    // Justification names the side of the pop-up that faces the pointer. With right, the x offset
    // is taken to the left: 100 - 8 - 40 = 52. Centred ignores the offset and gives 100 - 20 = 80.
    // After that the result is pushed inside the 200 x 100 area: 190 + 8 = 198 becomes 160 for a
    // width of 40, and 95 + 8 = 103 becomes 80 for a height of 20.
    const Case cases[] = {
        { { 100, 50 }, 40, 20, juce::Justification::right, { 52, 58, 40, 20 } },        // right edge 8 left of the pointer
        { { 100, 50 }, 40, 20, juce::Justification::topLeft, { 108, 58, 40, 20 } },
        { { 190, 20 }, 40, 20, juce::Justification::topLeft, { 160, 28, 40, 20 } },      // pushed left to stay inside
        { { 100, 50 }, 40, 20, juce::Justification::centred, { 80, 40, 40, 20 } },
        { { 10, 10 }, 300, 20, juce::Justification::topLeft, { 0, 18, 200, 20 } },      // narrowed to the area
        { { 100, 95 }, 40, 20, juce::Justification::topLeft, { 108, 80, 40, 20 } },
    };

    for (const auto& c : cases)
    {
        o.justification = c.justification;
        EXPECT_EQ (zov::PopUpDisplayManager::placePopUp (c.pointer, { 0, 0, c.w, c.h }, o, &area), c.expected)
            << c.pointer.toString() << " " << c.justification;
    }
}

TEST (PopUpDisplayManager, HolderBackgroundSurvivesTheHideBeforeShowing)
{
    Fixture f;
    // Entry hides the display before it is shown, and that hide must not discard the background
    // just taken from the holder. If it did, the centre pixel would be the default white.
    f.holder.popUpBackground = [] (juce::Graphics& g, juce::Rectangle<int> a) { g.setColour (juce::Colours::red); g.fillRect (a); };
    f.manager.display->label.setVisible (false);

    f.enter (0, 0);
    f.manager.showAfterDelay();
    f.manager.moveToLatestPosition();
    f.manager.display->signalPaint (true);
    const auto image = zov_test::snapshot (*f.manager.display);
    EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2), juce::Colours::red);
}

TEST (PopUpDisplayManager, EmptyTextNeverShows)
{
    Fixture f;
    f.holder.popUpText = juce::String();
    f.enter (0, 0);
    f.manager.moveToLatestPosition();
    EXPECT_FALSE (f.manager.display->isVisible());
}

TEST (LabelCached, EditorOpensVerticallyCentred)
{
    // The results equal half the free height less 4: (30 - 12) / 2 - 4 = 5 and (14 - 12) / 2 - 4 =
    // -3. A negative result is allowed and places the editor above the label's top edge. A font
    // taller than the editor gives 0.
    EXPECT_EQ (zov::LabelCached::editorYFor (12.0f, 30, 30), 5);
    EXPECT_EQ (zov::LabelCached::editorYFor (12.0f, 14, 14), -3);
    EXPECT_EQ (zov::LabelCached::editorYFor (20.0f, 14, 14), 0) << "font taller than the editor";

    zov::LabelCached label (juce::String ("box"), juce::String ("1.0"));
    // Bounds and font are set before the editor opens, since its position is derived from both.
    label.setBounds (0, 0, 60, 30);
    label.setFont (juce::Font (12.0f));
    label.setEditable (true, false, false);
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The expected position uses the editor's own font height, so the check does not depend on how
    // the font size turns into a height.
    EXPECT_EQ (editor->getY(), zov::LabelCached::editorYFor (editor->getFont().getHeight(), 30, 30));
    EXPECT_EQ (editor->getJustificationType(), juce::Justification::centredTop);
}
