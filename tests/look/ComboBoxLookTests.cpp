#include "LookTestSupport.h"

namespace
{
using namespace zov_test;

// Puts look on a box of the given size and returns the box's label.
juce::Label& showBox (juce::ComboBox& box, juce::LookAndFeel& look, int w, int h)
{
    box.setLookAndFeel (&look);
    box.setSize (w, h);
    auto* label = findChild<juce::Label> (box);
    EXPECT_NE (label, nullptr);
    return *label;
}

// Colours no part of the picture should show but the ones a look means to draw.
void colourBox (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::blue);
    box.setColour (juce::ComboBox::outlineColourId, juce::Colours::red);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::green);
    box.setColour (juce::ComboBox::textColourId, juce::Colours::white);
}

struct BoxCase { juce::LookAndFeel* look; int w, h; juce::Rectangle<int> labelBounds; float fontHeight; };

TEST (EditorComboBox, ShowsOnlyItsText)
{
    zov::ZOVLook_V2 look { nullptr };
    juce::ComboBox box;
    colourBox (box);
    showBox (box, look, 120, 30);

    const auto empty = snapshot (box);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_TRUE (isClear (empty.getPixelAt (x, y))) << x << ", " << y;

    box.addItem ("COMPRESSOR", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    const auto withText = snapshot (box);
    int textPixels = 0;

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
        {
            const auto c = withText.getPixelAt (x, y);
            textPixels += c.getAlpha() > 0 ? 1 : 0;
            // Only the white text: no blue box, no red outline, no arrow.
            const auto spread = juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) - juce::jmin (c.getRed(), c.getGreen(), c.getBlue());
            ASSERT_TRUE (c.getAlpha() < 30 || spread < 40) << x << ", " << y;
        }

    EXPECT_GT (textPixels, 20);
}

TEST (ComboBoxLabel, IsAnEmptyLabelWithThePointingHand)
{
    zov::ZOVLook_V2 editorLook { nullptr };
    zov::ZOVLook libraryLook;

    for (auto* look : { static_cast<juce::LookAndFeel*> (&editorLook), static_cast<juce::LookAndFeel*> (&libraryLook) })
    {
        juce::ComboBox box;
        std::unique_ptr<juce::Label> label (look->createComboBoxTextBox (box));

        EXPECT_TRUE (label->getName().isEmpty());
        EXPECT_TRUE (label->getText().isEmpty());
        EXPECT_TRUE (label->getMouseCursor() == juce::MouseCursor::PointingHandCursor);
    }
}

// The editor's look: label over the box less 2 pixels, font at most 12.
// The library's: label inset by one, font at most 16.
TEST (ComboBoxLabel, BoundsAndPlainFontFollowTheLook)
{
    zov::ZOVLook_V2 editorLook { nullptr };
    zov::ZOVLook libraryLook;

    const BoxCase cases[] = {
        { &editorLook, 120, 30, { 0, 0, 118, 30 }, 12.0f },
        { &editorLook, 120, 10, { 0, 0, 118, 10 }, 10.0f },
        { &editorLook, 60, 12, { 0, 0, 58, 12 }, 12.0f },
        { &libraryLook, 120, 30, { 1, 1, 118, 31 }, 16.0f },
        { &libraryLook, 120, 10, { 1, 1, 118, 11 }, 10.0f },
    };

    for (const auto& k : cases)
    {
        juce::ComboBox box;
        auto& label = showBox (box, *k.look, k.w, k.h);
        const auto font = label.getFont();

        EXPECT_EQ (label.getBounds(), k.labelBounds) << k.w << " x " << k.h;
        EXPECT_FLOAT_EQ (font.getHeight(), k.fontHeight) << k.w << " x " << k.h;
        EXPECT_TRUE (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName());
        EXPECT_FALSE (font.isBold() || font.isItalic());
        box.setLookAndFeel (nullptr);
    }
}

TEST (LibraryComboBox, DrawsAFilledOutlinedBoxWithoutArrow)
{
    zov::ZOVLook look;
    juce::ComboBox box;
    colourBox (box);
    showBox (box, look, 120, 30);

    const auto image = snapshot (box);
    EXPECT_TRUE (isColour (image.getPixelAt (60, 15), juce::Colours::blue));
    EXPECT_TRUE (isColour (image.getPixelAt (110, 15), juce::Colours::blue)); // where JUCE puts its arrow
    // The outline is centred on the edge, so half of it shows over the fill.
    const auto edge = image.getPixelAt (60, 0);
    EXPECT_GT (edge.getRed(), 100);
    EXPECT_GT (edge.getBlue(), 100);
    box.setLookAndFeel (nullptr);
}

// The corner is 0.5 pixels, or square inside a property panel. Drawn twenty times
// larger with a transparent outline, the rounding shows in the top-left pixel.
TEST (LibraryComboBox, CornerIsSquareOnlyInsideChoiceProperties)
{
    zov::ZOVLook look;
    juce::Value value;
    juce::ChoicePropertyComponent property (value, "Mode", { "A", "B" }, { 1, 2 });

    const auto cornerPixel = [&look] (juce::ComboBox& box)
    {
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::blue);
        box.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
        box.setSize (120, 30);
        Canvas c (40, 40);
        c.g.addTransform (juce::AffineTransform::scale (20.0f));
        look.drawComboBox (c.g, 120, 30, false, 0, 0, 0, 0, box);
        return c.at (0, 0);
    };

    juce::ComboBox loose;
    EXPECT_TRUE (isClear (cornerPixel (loose)));

    juce::ComboBox inProperty;
    property.addAndMakeVisible (inProperty);
    EXPECT_TRUE (isColour (cornerPixel (inProperty), juce::Colours::blue));
}
} // namespace
