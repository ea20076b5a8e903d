/*
 * Checks how the preset folder setting is derived, parsed, repaired and stored. The plain tests
 * work on text alone, while the fixture gives the others a settings file in a temporary folder, so
 * the user's own settings stay untouched. Stored values are read back through user() to confirm
 * that settle and store changed the file's value and not just their result.
 */
#include "PresetTestSupport.h"

namespace
{
struct PresetFolderSettings : ::testing::Test
{
    // Declared before properties, because members are initialised in this order and destroyed in
    // reverse: the folder exists for as long as the properties use it.
    zov_test::TemporaryFolder temporary { "quillon_preset_settings" };
    zov::ZOVApplicationProperties properties { "Quillon", temporary.get() };

    juce::PropertiesFile& user() { return *properties.getUserSettings(); }
};
} // namespace

TEST (PresetFolder, DefaultOnLinuxIsTheMakersFolderInTheUsersDocuments)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    EXPECT_EQ (zov::PresetFolder::defaultFolderText ("Quillon"), documents.getFullPathName() + "/corvane/Quillon/");
}

TEST (PresetFolder, FoldersOfATextKeepOnlyAbsolutePaths)
{
    // The text is split at semicolons and blanks around a part are dropped. " /a ; ;" gives "/a"
    // and two empty parts, of which just /a remains.
    struct Case { const char* text; std::vector<const char*> folders; };
    for (const auto& c : { Case { "/a/presets", { "/a/presets" } }, Case { "/a;/b/", { "/a", "/b" } },
                           Case { "presets", {} }, Case { "./presets;/b", { "/b" } }, Case { "", {} },
                           Case { " /a ; ;", { "/a" } } })
    {
        juce::Array<juce::File> expected;
        for (auto* f : c.folders)
            expected.add (juce::File (f));
        EXPECT_EQ (zov::PresetFolder::foldersOf (c.text), expected) << c.text;
    }
}

TEST_F (PresetFolderSettings, SettleKeepsAnAbsoluteFolderAndReplacesAMissingOrRelativeOneByTheDefault)
{
    const auto fallback = zov::PresetFolder::defaultFolderText ("Quillon");

    struct Case { const char* stored; bool present; juce::String settled; };
    for (const auto& c : { Case { "", false, fallback }, Case { "", true, fallback },
                           Case { "relative/presets", true, fallback }, Case { "/my/presets", true, "/my/presets" } })
    {
        // Clearing the key first keeps the cases independent and separates a key that is absent
        // from one that holds an empty text.
        user().removeValue (zov::PresetFolder::settingsKey);
        if (c.present)
            user().setValue (zov::PresetFolder::settingsKey, c.stored);

        EXPECT_EQ (zov::PresetFolder::settle (properties, "Quillon"), c.settled) << c.stored;
        EXPECT_EQ (user().getValue (zov::PresetFolder::settingsKey), c.settled) << c.stored;
    }
}

TEST_F (PresetFolderSettings, StoreRefusesARelativeFolder)
{
    EXPECT_TRUE (zov::PresetFolder::store (properties, "/chosen"));
    EXPECT_FALSE (zov::PresetFolder::store (properties, "chosen/elsewhere"));
    EXPECT_EQ (user().getValue (zov::PresetFolder::settingsKey), "/chosen");
}
