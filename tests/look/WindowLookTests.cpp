/*
 * Checks the dark colours of both looks and how the editor's look draws menus, alert windows and
 * tooltips. Menus and tooltips are drawn straight onto a Canvas and need no display; the alert is
 * a real component that JUCE lays out against the screen. Expected colours are either fixed dark
 * values or read from a look, so those follow JUCE's scheme.
 */
#include "LookTestSupport.h"

namespace
{
using namespace zov_test;

const juce::Colour darkBackground { 0xff262626 };
const juce::Colour highlightedItem { 0xff303030 };

TEST (LookColours, BothLooksSetTheFiveDarkColours)
{
    zov::ZOVLook_V2 editorLook { nullptr };
    zov::ZOVLook libraryLook;

    struct Case { int id; juce::uint32 argb; };
    const Case cases[] = {
        { 0x1005700, 0xff262626 }, // ResizableWindow::backgroundColourId
        { 0x1000700, 0xff262626 }, // PopupMenu::backgroundColourId
        { 0x1000900, 0xff303030 }, // PopupMenu::highlightedBackgroundColourId
        { 0x1000200, 0xff262626 }, // TextEditor::backgroundColourId
        { 0x1001800, 0xff262626 }, // AlertWindow::backgroundColourId
    };

    for (const auto& k : cases)
    {
        EXPECT_EQ (editorLook.findColour (k.id), juce::Colour (k.argb)) << std::hex << k.id;
        EXPECT_EQ (libraryLook.findColour (k.id), juce::Colour (k.argb)) << std::hex << k.id;
    }

    // Everything else is JUCE's default scheme.
    const juce::LookAndFeel_V4 base;
    // The ids belong to different enums; the casts give the list the single type that auto needs.
    // The three are samples, not the whole scheme.
    for (auto id : { (int) juce::TextButton::buttonColourId, (int) juce::Slider::thumbColourId, (int) juce::TooltipWindow::backgroundColourId })
        EXPECT_EQ (editorLook.findColour (id), base.findColour (id)) << std::hex << id;
}

TEST (PopupMenuLook, DarkBackgroundAndHighlightedItem)
{
    DefaultLook holder;
    auto& look = holder.look;
    Canvas c (200, 60);
    look.drawPopupMenuBackground (c.g, 200, 60);

    // The items cover y = 4 to 28 and 30 to 54, with centres at 16 and 42, so y = 57 below shows
    // bare background. The probes at x = 190 lie right of the short labels, clear of their text.
    const juce::Rectangle<int> plainItem (0, 4, 200, 24), litItem (0, 30, 200, 24);
    look.drawPopupMenuItem (c.g, plainItem, false, true, false, false, false, "Load", {}, nullptr, nullptr);
    // Differs from the call above in the third flag, which marks the item as highlighted.
    look.drawPopupMenuItem (c.g, litItem, false, true, true, false, false, "Save", {}, nullptr, nullptr);

    EXPECT_TRUE (isColour (c.at (190, plainItem.getCentreY()), darkBackground, 0));
    EXPECT_TRUE (isColour (c.at (190, litItem.getCentreY()), highlightedItem, 0));
    EXPECT_TRUE (isColour (c.at (100, 57), darkBackground, 0));
}

TEST (AlertWindowLook, DarkBoxWithRoundedButtons)
{
    REQUIRE_DISPLAY()
    DefaultLook holder;
    juce::AlertWindow alert ("Preset", "This file is not a preset of this plug-in.", juce::MessageBoxIconType::NoIcon);
    alert.addButton ("Okay", 1);

    auto* okay = findChild<juce::TextButton> (alert);
    ASSERT_NE (okay, nullptr);
    const auto image = snapshot (alert);
    const auto b = okay->getBounds();
    // The button is filled with the look's button colour at 1.2 times its saturation, not with the
    // plain colour.
    const auto buttonFill = holder.look.findColour (juce::TextButton::buttonColourId).withMultipliedSaturation (1.2f);

    EXPECT_TRUE (isColour (image.getPixelAt (4, alert.getHeight() / 2), darkBackground, 0));
    // With a corner of size 4, the pixel at (3, 3) lies inside the curve and takes the fill, while
    // (0, 0) lies outside it.
    EXPECT_TRUE (isColour (image.getPixelAt (b.getX() + 3, b.getY() + 3), buttonFill));
    // Corner size 4: the alert's background shows in the button's corner pixel.
    EXPECT_TRUE (isColour (image.getPixelAt (b.getX(), b.getY()), darkBackground, 0));
    // The middle of the top edge lies on the button's outline, which uses the combo box outline
    // colour.
    EXPECT_TRUE (isColour (image.getPixelAt (b.getCentreX(), b.getY()), holder.look.findColour (juce::ComboBox::outlineColourId)));
}

TEST (TooltipLook, IsJuceOwn)
{
    zov::ZOVLook_V2 look { nullptr };
    juce::LookAndFeel_V4 base;
    Canvas ours (120, 30), theirs (120, 30);
    look.drawTooltip (ours.g, {}, 120, 30);
    base.drawTooltip (theirs.g, {}, 120, 30);

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ (ours.at (x, y), theirs.at (x, y)) << x << ", " << y;

    // Two canvases left blank would also match, so this makes sure something was drawn.
    EXPECT_FALSE (isClear (ours.at (60, 15)));
}
} // namespace
