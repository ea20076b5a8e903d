#include "LookTestSupport.h"

namespace
{
using namespace zov_test;

TEST (LookTypeface, EditorLookDrawsUnnamedFontsInTheGivenTypeface)
{
    const auto face = productTypeface();
    ASSERT_NE (face, nullptr);
    zov::ZOVLook_V2 look { face };

    EXPECT_EQ (look.getTypefaceForFont (juce::Font (12.0f)), face);
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (30.0f, juce::Font::bold)), face);
    EXPECT_NE (look.getTypefaceForFont (juce::Font ("DejaVu Sans", 12.0f, juce::Font::plain)), face);
}

TEST (LookTypeface, WithoutATypefaceJucesOwnFaceIsKept)
{
    zov::ZOVLook_V2 look { nullptr };
    const auto face = look.getTypefaceForFont (juce::Font (12.0f));

    ASSERT_NE (face, nullptr);
    EXPECT_NE (face, productTypeface());
}

// Where Verdana is not installed the system answers with a nameless face; either
// way the look asks for Verdana rather than JUCE's own sans-serif face.
TEST (LookTypeface, LibraryLookNamesVerdana)
{
    zov::ZOVLook look;
    const auto face = look.getTypefaceForFont (juce::Font (12.0f));
    const auto verdana = juce::Typeface::createSystemTypefaceFor (juce::Font ("Verdana", 12.0f, juce::Font::plain));
    const auto jucesOwn = juce::Font::getDefaultTypefaceForFont (juce::Font (12.0f));

    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), verdana->getName());
    EXPECT_NE (face->getName(), jucesOwn->getName());
}

TEST (LookTypeface, AsTheDefaultLookEveryUnnamedFontResolvesToIt)
{
    const auto face = productTypeface();

    {
        DefaultLook holder;
        EXPECT_EQ (juce::Font (12.0f).getTypefacePtr(), face);
        EXPECT_EQ (juce::Font().getTypefacePtr(), face);
    }

    // With JUCE's own look back, fonts no longer come out in the editor's face.
    EXPECT_NE (juce::Font (12.0f).getTypefacePtr(), face);

    // A second editor later gets it again.
    DefaultLook again;
    EXPECT_EQ (juce::Font (12.0f).getTypefacePtr(), face);
}

// The library's look is built and used beside the editor's without touching it:
// other components keep their fonts and pixels, and unnamed fonts keep the editor's face.
TEST (LookTypeface, LibraryLookDoesNotChangeOtherComponents)
{
    DefaultLook holder;
    juce::ComboBox editorBox;
    editorBox.setSize (120, 30);
    editorBox.addItem ("SIDECHAIN", 1);
    editorBox.setSelectedId (1, juce::dontSendNotification);
    auto* editorLabel = findChild<juce::Label> (editorBox);
    ASSERT_NE (editorLabel, nullptr);

    const auto before = snapshot (editorBox);
    const auto fontBefore = editorLabel->getFont();

    {
        zov::ZOVLook libraryLook;
        juce::ComboBox paneBox;
        paneBox.setLookAndFeel (&libraryLook);
        paneBox.setSize (120, 30);
        paneBox.addItem ("SIDECHAIN", 1);
        paneBox.setSelectedId (1, juce::dontSendNotification);
        snapshot (paneBox);

        EXPECT_EQ (juce::Font (12.0f).getTypefacePtr(), productTypeface());
        EXPECT_TRUE (editorLabel->getFont() == fontBefore);
        paneBox.setLookAndFeel (nullptr);
    }

    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &holder.look);
    EXPECT_EQ (juce::Font (12.0f).getTypefacePtr(), productTypeface());

    const auto after = snapshot (editorBox);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ (after.getPixelAt (x, y), before.getPixelAt (x, y)) << x << ", " << y;
}
} // namespace
