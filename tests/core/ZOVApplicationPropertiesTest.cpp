/*
 * Checks which settings file an application properties object uses, when changes reach the disk,
 * and what becomes of files left in older places. The fixture gives each test a folder of its own
 * under the system temp directory, and the settings object takes that folder as its base, so real
 * user settings stay untouched. Tests plant files with `write`, construct the object, then compare
 * the folder's contents through `allFiles`. Construction has to come after planting, because the
 * migration results are checked straight after it.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "../support/MessageLoop.h"
#include "../support/TemporaryFolder.h"

#include <map>
#include <vector>

namespace
{
// Relative paths inside the base folder: the stand-in roots and the places older versions used.
constexpr auto newFilePath = "user/corvane/Quillon/Quillon.config";
constexpr auto oldCommonPath = "common/corvane/Quillon.config";
constexpr auto oldUserPath = "user/corvane/Quillon.config";

// The scale goes in unescaped, so pass plain numerals. Using a different one per file shows later
// which file's content survived.
juce::String settingsXml (const juce::String& scale)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"SCALE\" val=\""
           + scale + "\"/>\n</PROPERTIES>\n";
}

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile (zov_test::TemporaryFolder::uniqueName ("zov_settings_test"));
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without its folder.
        ASSERT_TRUE (base.createDirectory());
    }

    void TearDown() override { base.deleteRecursively(); }

    juce::File at (const juce::String& relativePath) const { return base.getChildFile (relativePath); }

    // Creates missing parent folders first. A failed assertion leaves only this helper, not the
    // test that called it.
    void write (const juce::String& relativePath, const juce::String& text) const
    {
        ASSERT_TRUE (at (relativePath).getParentDirectory().createDirectory());
        // Plain text without a byte order mark and with "\n" line ends keeps the content identical
        // to `text`, which the exact comparison with `allFiles` relies on.
        ASSERT_TRUE (at (relativePath).replaceWithText (text, false, false, "\n"));
    }

    // Every file below the base folder, hidden ones included, with its text.
    std::map<juce::String, juce::String> allFiles() const
    {
        std::map<juce::String, juce::String> files;
        // Only files are listed, so an empty folder left behind does not show up in the map.
        for (const auto& f : base.findChildFiles (juce::File::findFiles, true))
            files[f.getRelativePathFrom (base)] = f.loadFileAsString();
        return files;
    }

    juce::File base;
};

TEST (ZOVApplicationPropertiesOptions, ProductFileInMakerFolder)
{
    const auto o = zov::ZOVApplicationProperties::createOptions ("Quillon");

    EXPECT_EQ (o.applicationName, "Quillon");
    EXPECT_EQ (o.filenameSuffix, ".config");
    EXPECT_EQ (o.folderName, "corvane" + juce::File::getSeparatorString() + "Quillon");
    EXPECT_EQ (o.osxLibrarySubFolder, "Application Support");
    EXPECT_TRUE (o.commonToAllUsers);
    EXPECT_FALSE (o.ignoreCaseOfKeyNames);
    EXPECT_FALSE (o.doNotSave);
    EXPECT_EQ (o.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (o.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (o.processLock, nullptr);

   #if JUCE_LINUX
    // Paths are only computed here, never opened.
    auto user = o;
    // Changed on a copy, so `o` still describes the all-users location for the second check.
    user.commonToAllUsers = false;
    EXPECT_EQ (user.getDefaultFile(), juce::File ("~/corvane/Quillon/Quillon.config"));
    EXPECT_EQ (o.getDefaultFile(), juce::File ("/var/corvane/Quillon/Quillon.config"));
   #endif
}

TEST_F (SettingsFileTest, FirstStartCreatesNothingUntilSaved)
{
    zov::ZOVApplicationProperties settings ("Quillon", base);

    EXPECT_TRUE (settings.getStorageParameters().commonToAllUsers);
    EXPECT_EQ (settings.getUserSettings()->getFile(), at (newFilePath));
    EXPECT_EQ (settings.getCommonSettings (false)->getFile(), at (newFilePath));
    EXPECT_TRUE (allFiles().empty());
}

TEST_F (SettingsFileTest, PendingChangesAreWrittenOnDestruction)
{
    {
        // The inner scope destroys this object before the file is read below; its destruction is
        // what writes the pending values.
        zov::ZOVApplicationProperties settings ("Quillon", base);
        settings.getUserSettings()->setValue ("SCALE", 150);
        settings.getUserSettings()->setValue ("DefPresetFP", "/presets");
        EXPECT_FALSE (at (newFilePath).exists()); // the save is still pending
    }

    ASSERT_TRUE (at (newFilePath).existsAsFile());
    const auto xml = juce::parseXML (at (newFilePath));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");

    zov::ZOVApplicationProperties reopened ("Quillon", base);
    // The fallback of 100 differs from the stored 150, so a value that was never saved cannot
    // pass.
    EXPECT_EQ (reopened.getUserSettings()->getDoubleValue ("SCALE", 100.0), 150.0);
    EXPECT_EQ (reopened.getUserSettings()->getValue ("DefPresetFP"), "/presets");
}

TEST_F (SettingsFileTest, ChangesAreSavedAboutThreeSecondsLater)
{
    zov::ZOVApplicationProperties settings ("Quillon", base);
    // Taken before the change, so the measured time covers the whole delay. The lower bound of
    // 2900 leaves 100 ms of tolerance below the configured 3000.
    const auto start = juce::Time::getMillisecondCounter();
    settings.getUserSettings()->setValue ("SCALE", 125);

    // The delayed save runs from a timer, which fires only while messages are being dispatched; a
    // plain sleep would never let it happen.
    zov_test::pumpMessages (1000);
    EXPECT_FALSE (at (newFilePath).exists());

    ASSERT_TRUE (zov_test::pumpMessagesUntil ([this] { return at (newFilePath).existsAsFile(); }, 10000));
    const auto elapsed = juce::Time::getMillisecondCounter() - start;
    EXPECT_GE (elapsed, 2900u);
    EXPECT_LT (elapsed, 8000u);
}

struct MigrationCase
{
    const char* name;
    // A vector rather than a map, because the order decides the file times and a map would sort by
    // path.
    std::vector<std::pair<juce::String, juce::String>> before; // written in order, each a minute later
    std::map<juce::String, juce::String> after;
    bool commonToAllUsers;
    const char* scaleRead; // what the settings object then reads from its per-user file
};

TEST_F (SettingsFileTest, OlderFilesMoveIntoProductFolderWithoutLoss)
{
    const auto common = settingsXml ("110"), user = settingsXml ("120"), current = settingsXml ("130");
    const juce::String blocker = "not a folder";

    // Order sets the age: with the current file first it is stamped 12:00 and the all-users file
    // 12:01, so the latter wins and 110 is read; reversed, 130 stays. The last two cases block the
    // move with a plain file where the product folder belongs, and with a non-empty folder where
    // the target file belongs.
    const MigrationCase cases[] = {
        { "no older files", {}, {}, true, "100" },
        { "all-users file moves", { { oldCommonPath, common } }, { { newFilePath, common } }, false, "110" },
        { "per-user file moves without an all-users file", { { oldUserPath, user } }, { { newFilePath, user } }, false, "120" },
        { "both move, per-user wins",
          { { oldCommonPath, common }, { oldUserPath, user } }, { { newFilePath, user } }, false, "120" },
        { "a newer older-place file replaces the current one",
          { { newFilePath, current }, { oldCommonPath, common } }, { { newFilePath, common } }, false, "110" },
        { "a leftover older than the current file does not overwrite it",
          { { oldCommonPath, common }, { newFilePath, current } },
          { { oldCommonPath, common }, { newFilePath, current } }, false, "130" },
        { "product folder cannot be created: older file stays",
          { { oldCommonPath, common }, { "user/corvane/Quillon", blocker } },
          { { oldCommonPath, common }, { "user/corvane/Quillon", blocker } }, false, "100" },
        { "target cannot be replaced: older file stays",
          { { oldUserPath, user }, { "user/corvane/Quillon/Quillon.config/keep", blocker } },
          { { oldUserPath, user }, { "user/corvane/Quillon/Quillon.config/keep", blocker } }, false, "100" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // All cases share one fixture instance, so each must start from an emptied folder.
        ASSERT_TRUE (base.deleteRecursively() && base.createDirectory());
        auto writeTime = juce::Time (2024, 0, 1, 12, 0);
        for (const auto& [path, text] : c.before)
        {
            write (path, text);
            // Must follow the write, which would otherwise reset the time to now. Explicit times a
            // minute apart keep the age order clear even on file systems with coarse timestamps.
            ASSERT_TRUE (at (path).setLastModificationTime (writeTime));
            writeTime += juce::RelativeTime::minutes (1);
        }

        zov::ZOVApplicationProperties settings ("Quillon", base);

        EXPECT_EQ (allFiles(), c.after); // also proves no temporary copy is left behind
        EXPECT_EQ (settings.getStorageParameters().commonToAllUsers, c.commonToAllUsers);
        // In the blocked cases the older file still holds 110 or 120, yet the fallback 100 is
        // expected: a file that could not be moved is not read in place.
        EXPECT_EQ (settings.getUserSettings()->getValue ("SCALE", "100"), c.scaleRead);
    }
}
} // namespace
