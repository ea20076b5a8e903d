/*
 * Draws buttons, toggles and tick boxes with zov::ZOVLook_V2 onto canvases and compares chosen
 * pixels with colours worked out by hand. Each fixture keeps one look and one component, and its
 * draw() returns a fresh canvas, so a test can change the component and draw again. The sampled
 * positions follow from the sizes set here, so a new size needs new positions. Only the focus test
 * opens a window and needs a display.
 */
#include "LookTestSupport.h"

namespace
{
using namespace zov_test;

// 0xff804040 has saturation 0.5; times 1.2 gives 0.6 at the same brightness.
const juce::Colour given { 0xff804040 };
// The largest channel stays at 128 and the others drop to 128 * (1 - 0.6) = 51, which is 0x33.
const juce::Colour unfocused { 0xff803333 };
// Equal to the given colour, because focus leaves the saturation alone.
const juce::Colour focused { 0xff804040 };
// Red goes from 128 to 128 + 0.2 * 127 = 153 (0x99), the others from 51 to 51 + 0.2 * 204 = 92
// (0x5c).
const juce::Colour down { 0xff995c5c };        // unfocused, then 20 % white over it
const juce::Colour highlighted { 0xff863d3d }; // unfocused, then 5 % white over it
const juce::Colour outline { 0xff00ff00 };

struct ButtonBackground : ::testing::Test
{
    ButtonBackground()
    {
        button.setSize (100, 30);
        button.setColour (juce::ComboBox::outlineColourId, outline);
    }

    // Calls the look directly, so highlighted and down come from the arguments and not from the
    // mouse; connected edges, enabled state and focus are still read from the button.
    Canvas draw (bool highlightedState = false, bool downState = false)
    {
        Canvas canvas (100, 30);
        look.drawButtonBackground (canvas.g, button, given, highlightedState, downState);
        return canvas;
    }

    zov::ZOVLook_V2 look { nullptr };
    juce::TextButton button;
};

TEST_F (ButtonBackground, FillsRoundedRectangleAndOutlinesItInTheOutlineColour)
{
    const auto c = draw();

    EXPECT_TRUE (isColour (c.at (50, 15), unfocused));
    // The 1-pixel outline runs along y = 0.5 and x = 0.5, so it covers row 0 and column 0 exactly.
    EXPECT_TRUE (isColour (c.at (50, 0), outline));
    EXPECT_TRUE (isColour (c.at (50, 29), outline));
    EXPECT_TRUE (isColour (c.at (0, 15), outline));
    EXPECT_TRUE (isColour (c.at (99, 15), outline));

    // Corner size 4: the corner pixels lie outside the rounded outline.
    for (auto [x, y] : { std::pair { 0, 0 }, { 99, 0 }, { 0, 29 }, { 99, 29 } })
        EXPECT_TRUE (isClear (c.at (x, y))) << x << ", " << y;
}

TEST_F (ButtonBackground, ConnectedEdgesSquareTheirCornersAndOutlineInBlack)
{
    using B = juce::Button;
    struct Case { int flags; bool topLeft, topRight, bottomLeft, bottomRight; };

    // true: the corner is square, so its pixel is covered by the black outline.
    const Case cases[] = {
        { B::ConnectedOnLeft, true, false, true, false },
        { B::ConnectedOnRight, false, true, false, true },
        { B::ConnectedOnTop, true, true, false, false },
        { B::ConnectedOnBottom, false, false, true, true },
        { B::ConnectedOnLeft | B::ConnectedOnRight, true, true, true, true },
    };

    for (const auto& k : cases)
    {
        // Replaces the flags of the previous case, so the cases do not add up.
        button.setConnectedEdges (k.flags);
        const auto c = draw();
        const std::pair<juce::Colour, bool> corners[] = {
            { c.at (0, 0), k.topLeft }, { c.at (99, 0), k.topRight }, { c.at (0, 29), k.bottomLeft }, { c.at (99, 29), k.bottomRight }
        };

        for (const auto& [pixel, square] : corners)
            EXPECT_TRUE (square ? isColour (pixel, juce::Colours::black) : isClear (pixel)) << "flags " << k.flags;

        // The fixture's green outline colour gives way to black as soon as one edge is connected,
        // even along an edge that is not.
        EXPECT_TRUE (isColour (c.at (50, 0), juce::Colours::black)) << "flags " << k.flags;
        EXPECT_TRUE (isColour (c.at (50, 15), unfocused)) << "flags " << k.flags;
    }
}

TEST_F (ButtonBackground, StatesChangeTheFill)
{
    struct Case { const char* name; bool highlighted, down; juce::Colour fill; };

    const Case cases[] = {
        { "normal", false, false, unfocused },
        { "highlighted", true, false, highlighted },
        { "down", false, true, down },
        { "down wins over highlighted", true, true, down },
    };

    for (const auto& k : cases)
        EXPECT_TRUE (isColour (draw (k.highlighted, k.down).at (50, 15), k.fill)) << k.name;
}

TEST_F (ButtonBackground, DisabledButtonsAndButtonsInDisabledParentsFadeTo80Percent)
{
    button.setEnabled (false);
    // 204 is 80 % of 255.
    EXPECT_TRUE (isColour (draw().at (50, 15), unfocused.withAlpha ((juce::uint8) 204)));

    // A component counts as enabled only if its parents are too. With the button itself enabled
    // again, the parent alone must cause the fade.
    button.setEnabled (true);
    juce::Component parent;
    parent.addAndMakeVisible (button);
    parent.setEnabled (false);
    EXPECT_TRUE (isColour (draw().at (50, 15), unfocused.withAlpha ((juce::uint8) 204)));
}

TEST_F (ButtonBackground, ButtonsSmallerThanOnePixelDrawWithoutTrouble)
{
    button.setSize (0, 0);
    Canvas c (4, 4);
    look.drawButtonBackground (c.g, button, given, true, true);

    // Faint antialiased traces may remain, but no pixel may come out nearly opaque.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_FALSE (c.at (x, y).getAlpha() > 200) << x << ", " << y;
}

// Keyboard focus needs a window on a display.
TEST_F (ButtonBackground, FocusedButtonKeepsTheGivenSaturation)
{
    REQUIRE_DISPLAY()

    juce::Component window;
    window.setSize (120, 50);
    window.addAndMakeVisible (button);
    button.setTopLeftPosition (10, 10);
    // Focus can only be grabbed by a component that is showing, so the window goes on the desktop
    // and becomes visible before the grab.
    window.addToDesktop (0);
    window.setVisible (true);
    button.setWantsKeyboardFocus (true);
    button.grabKeyboardFocus();

    // Without focus the button would be drawn in the unfocused colour, so the test stops here
    // instead of blaming the look.
    ASSERT_TRUE (button.hasKeyboardFocus (true));
    EXPECT_TRUE (isColour (draw().at (50, 15), focused));

    window.removeFromDesktop();
}

struct ToggleLook : ::testing::Test
{
    // The colour and the toggle are declared further down but are initialised before this body
    // runs.
    ToggleLook() { toggle.setColour (juce::ToggleButton::tickDisabledColourId, tickOutline); }

    // Sets size, tick and text on the shared toggle at each call, so none of them carries over
    // from an earlier drawing. The enabled state does carry over.
    Canvas draw (int height, bool ticked, const juce::String& text = {})
    {
        toggle.setSize (200, height);
        toggle.setToggleState (ticked, juce::dontSendNotification);
        toggle.setButtonText (text);
        toggle.setColour (juce::ToggleButton::textColourId, textColour);
        Canvas c (200, height);
        look.drawToggleButton (c.g, toggle, false, false);
        return c;
    }

    // Leftmost column holding text (right of the tick box), and the text's height in rows.
    static std::pair<int, int> textExtent (const Canvas& c, int fromX)
    {
        // With no text found these starting values give left -1 and a negative height, for example
        // -20 on a canvas 20 high.
        int left = -1, top = c.image.getHeight(), bottom = -1;

        for (int x = fromX; x < c.image.getWidth(); ++x)
            for (int y = 0; y < c.image.getHeight(); ++y)
                if (c.at (x, y).getAlpha() > 100)
                {
                    // Columns are scanned from left to right, so the first hit is the leftmost and
                    // is kept.
                    left = left < 0 ? x : left;
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }

        return { left, bottom - top + 1 };
    }

    const juce::Colour tickOutline { 0xff0000ff };
    const juce::Colour textColour { 0xffff0000 };
    zov::ZOVLook_V2 look { nullptr };
    juce::ToggleButton toggle;
};

TEST_F (ToggleLook, TickBoxIsASquareOutlineWithAWhiteSquareWhenTicked)
{
    // 40 high: font 30, box 33 x 33 at (4, 3.5); outline rows 3 and 36, inner square (6, 5.5, 29, 29).
    const auto ticked = draw (40, true);
    EXPECT_TRUE (isColour (ticked.at (20, 3), tickOutline));
    EXPECT_TRUE (isColour (ticked.at (20, 36), tickOutline));
    EXPECT_TRUE (isColour (ticked.at (20, 20), juce::Colours::white));
    EXPECT_TRUE (isClear (ticked.at (5, 20)));   // between outline and inner square
    EXPECT_TRUE (isClear (ticked.at (20, 2)));

    const auto unticked = draw (40, false);
    EXPECT_TRUE (isColour (unticked.at (20, 3), tickOutline));
    EXPECT_TRUE (isClear (unticked.at (20, 20)));
}

TEST_F (ToggleLook, TextStartsTenPixelsRightOfTheRoundedTickWidth)
{
    // 20 high: box 16.5 wide, which rounds to 16 (ties to even), so the text starts at 26.
    // 40 high: box 33 wide, text at 43.
    for (auto [height, textLeft] : { std::pair { 20, 26 }, { 40, 43 }, { 30, 35 } })
    {
        const auto c = draw (height, false, "Hg");
        // The search starts just past the box so that its outline is not taken for text: at height
        // 20 the box ends at 4 + 16.5 = 20.5, so it starts at column 22.
        const auto [left, rows] = textExtent (c, (int) std::ceil (4 + 1.1 * 0.75 * height) + 1);
        EXPECT_GE (left, textLeft) << "height " << height;
        // A glyph has a small margin of its own, so the first solid column may lie a few pixels
        // right of the text's start.
        EXPECT_LE (left, textLeft + 4) << "height " << height;
    }
}

TEST_F (ToggleLook, FontGrowsWithTheButtonWithoutCap)
{
    // 0.75 of the height: 15 at 20 pixels, 30 at 40 pixels (JUCE's own look stops at 15).
    const auto small = textExtent (draw (20, false, "H"), 30).second;
    const auto large = textExtent (draw (40, false, "H"), 45).second;

    // Also keeps the division below from using the zero or negative height of missing text.
    ASSERT_GT (small, 4);
    // Heights are counted in whole rows, so the ratio can miss 2 slightly.
    EXPECT_NEAR ((double) large / small, 2.0, 0.3);
}

TEST_F (ToggleLook, DisabledTextIsDrawnAtHalfOpacity)
{
    // The highest alpha comes from the solid part of a stroke, so antialiased edges do not matter.
    // Columns below 40 are skipped because the tick box, which ends at 28.75 for height 30, is
    // opaque.
    const auto maxAlpha = [] (const Canvas& c)
    {
        int m = 0;
        for (int y = 0; y < c.image.getHeight(); ++y)
            for (int x = 40; x < c.image.getWidth(); ++x)
                m = juce::jmax (m, (int) c.at (x, y).getAlpha());
        return m;
    };

    const auto enabled = maxAlpha (draw (30, true, "Hello"));
    toggle.setEnabled (false);
    const auto disabledCanvas = draw (30, true, "Hello");

    EXPECT_EQ (enabled, 255);
    EXPECT_NEAR (maxAlpha (disabledCanvas), 128, 2);
    EXPECT_TRUE (isColour (disabledCanvas.at (15, 15), juce::Colours::white)); // the box is not faded
}

TEST (TickBoxLook, InnerSquareIsInsetByTwoAndVanishesBelowFourPixels)
{
    zov::ZOVLook_V2 look { nullptr };
    juce::ToggleButton owner;
    owner.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colours::blue);

    struct Case { float size; bool centreWhite; };
    // Two pixels go on each side: size 5 leaves a square of one pixel, size 4 leaves nothing.
    const Case cases[] = { { 10.0f, true }, { 5.0f, true }, { 4.0f, false }, { 3.0f, false } };

    for (const auto& k : cases)
    {
        Canvas c (20, 20);
        look.drawTickBox (c.g, owner, 5.0f, 5.0f, k.size, k.size, true, true, false, false);
        // Picks the pixel that holds the middle of the box: for size 5 that is 5 + 2.5 - 0.5 = 7,
        // exactly the one pixel the white square covers.
        const auto centre = (int) (5.0f + k.size / 2.0f - 0.5f);

        EXPECT_EQ ((bool) isColour (c.at (centre, centre), juce::Colours::white), k.centreWhite) << k.size;
        // The blue outline must not reach the middle, even in the boxes too small for a white
        // square.
        EXPECT_FALSE (isColour (c.at (centre, centre), juce::Colours::blue, 60)) << k.size;
    }

    // (0, 0, 10, 10): white square (2, 2, 6, 6).
    Canvas c (12, 12);
    look.drawTickBox (c.g, owner, 0.0f, 0.0f, 10.0f, 10.0f, true, true, false, false);
    // The square spans 2 to 8, so its diagonal pixels are 2 to 7; columns 1 and 8 fall in the gap
    // before the outline.
    for (int i = 2; i < 8; ++i)
        EXPECT_TRUE (isColour (c.at (i, i), juce::Colours::white)) << i;
    EXPECT_TRUE (isClear (c.at (1, 5)));
    EXPECT_TRUE (isClear (c.at (8, 5)));
}
} // namespace
