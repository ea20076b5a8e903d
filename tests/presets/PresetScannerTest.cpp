/*
 * Runs the scanner over folder trees built on disk and compares the tree it returns with the
 * expected one. Most checks flatten the tree with describe into a set of relative paths, which
 * hides order and repetition, so sorting and counts are checked on the tree or through allPresets
 * instead. The cases cover both formats, links and loops, several roots, the depth limit, the
 * entry cap and entries that are not regular files.
 */
#include "PresetTestSupport.h"

#include "../support/SpecialFiles.h"

#include <unistd.h>

namespace
{
using PresetScan = preset_test::PresetFolderFixture;

// The tree as text, one line per folder and preset, children sorted so the
// file system's listing order does not matter: "Drums/" "Drums/Kick.quillonpatch".
void describe (const zov::PresetFolderTree& tree, const juce::String& prefix, std::set<juce::String>& into)
{
    for (const auto& p : tree.presets)
        into.insert (prefix + p.getFileName());
    for (const auto& sub : tree.subfolders)
    {
        // The closing slash tells folders from presets, which matters for a folder that is itself
        // named like a preset, such as Folder.quillonpatch. The same text is the prefix for the
        // level below.
        into.insert (prefix + sub.getName() + "/");
        describe (sub, prefix + sub.getName() + "/", into);
    }
}

// Starts with an empty prefix, so the top node contributes no name and the paths are relative to
// the scanned root.
std::set<juce::String> describe (const zov::PresetFolderTree& tree)
{
    std::set<juce::String> lines;
    describe (tree, {}, lines);
    return lines;
}

// Takes the existing entry first and the new link second, like symlink itself. ASSERT_EQ needs a
// function returning void, and on failure it leaves just this helper, not the calling test.
void link (const juce::File& target, const juce::File& linkFile)
{
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), linkFile.getFullPathName().toRawUTF8()), 0);
}
} // namespace

TEST_F (PresetScan, ScanFindsPresetsOfBothFormatsInEveryFolderAndKeepsEmptyFolders)
{
    write ("A.quillonpatch", "a");
    write ("B.xml", "b");
    write ("notes.txt", "n");
    // There is no dot before xml, so this is not a preset.
    write ("fooxml", "f");
    write (".Hidden.quillonpatch", "h");
    write ("Drums/Kick.quillonpatch", "k");
    write ("Drums/Snare.XML", "s");
    makeFolder ("Empty");
    write ("Nest/Inner/Deep.QUILLONPATCH", "d");
    // A folder with a preset's name has to appear as a folder and not as a file.
    makeFolder ("Folder.quillonpatch");

    const auto tree = zov::PresetScanner (naming).scan ({ root });

    EXPECT_EQ (describe (tree), (std::set<juce::String> { "A.quillonpatch", "B.xml", ".Hidden.quillonpatch", "Drums/",
                                                          "Drums/Kick.quillonpatch", "Drums/Snare.XML", "Empty/", "Nest/",
                                                          "Nest/Inner/", "Nest/Inner/Deep.QUILLONPATCH", "Folder.quillonpatch/" }));
    // The six are A, B, .Hidden, Kick, Snare and Deep. The count would also reveal a preset listed
    // twice, which the set above cannot.
    EXPECT_EQ (tree.allPresets().size(), 6);
    // The top node stands for the merged roots and not for one folder on disk, so its folder stays
    // empty even with a single root.
    EXPECT_EQ (tree.folder, juce::File());
}

TEST_F (PresetScan, ScanOfAMissingFolderFindsNothing)
{
    const auto tree = zov::PresetScanner (naming).scan ({ at ("not there") });
    EXPECT_TRUE (tree.subfolders.empty());
    EXPECT_TRUE (tree.allPresets().isEmpty());
}

TEST_F (PresetScan, LinkLoopsAreNotFollowedAndAFolderReachedTwiceIsListedOnce)
{
    write ("Drums/Kick.quillonpatch", "k");
    write ("Nest/Inner/Deep.quillonpatch", "d");
    link (at ("Nest"), at ("Nest/Inner/back"));   // loop
    link (root, at ("Nest/up"));                   // loop to the root
    link (at ("Drums"), at ("Nest/drums"));        // second way to Drums

    const auto lines = describe (zov::PresetScanner (naming).scan ({ root }));

    // back leads to Nest, which is already being walked when the link is met, so it must not
    // appear even as an empty folder. The same holds for up and the root.
    EXPECT_EQ (lines.count ("Nest/Inner/back/"), 0u);
    EXPECT_EQ (lines.count ("Nest/up/"), 0u);
    // Drums is reached once, either directly or through the link, never both.
    EXPECT_EQ (lines.count ("Drums/Kick.quillonpatch") + lines.count ("Nest/drums/Kick.quillonpatch"), 1u);
    EXPECT_EQ (lines.count ("Nest/Inner/Deep.quillonpatch"), 1u);
}

TEST_F (PresetScan, ALinkToAnotherFolderIsFollowed)
{
    // This folder lies outside the scanned root, so its preset can be reached through the link
    // alone. It is listed under the link's name, not under that of the temporary folder.
    zov_test::TemporaryFolder library ("quillon_preset_library");
    ASSERT_TRUE (library.get().getChildFile ("Pad.quillonpatch").replaceWithText ("p"));
    link (library.get(), at ("Library"));

    EXPECT_EQ (describe (zov::PresetScanner (naming).scan ({ root })),
               (std::set<juce::String> { "Library/", "Library/Pad.quillonpatch" }));
}

TEST_F (PresetScan, SeveralRootsMergeIntoOneTree)
{
    write ("one/A.quillonpatch", "a");
    write ("two/Bass/B.quillonpatch", "b");

    // The contents of both roots land directly in the top node. The names one and two do not
    // appear in any path.
    EXPECT_EQ (describe (zov::PresetScanner (naming).scan ({ at ("one"), at ("two") })),
               (std::set<juce::String> { "A.quillonpatch", "Bass/", "Bass/B.quillonpatch" }));
}

TEST_F (PresetScan, NestingStopsAtTheDepthLimit)
{
    juce::String path;
    // Builds a single chain d0/d1/d2 and so on, maxDepth + 3 levels deep, with one preset in each
    // level and none in the root. Finding exactly maxDepth presets means that d0 is the first
    // level counted. With a limit of 4, for example, seven levels would be made and the presets of
    // d0 to d3 found.
    for (int depth = 0; depth <= zov::PresetScanner::maxDepth + 2; ++depth)
    {
        path += "d" + juce::String (depth) + "/";
        write (path + "P.quillonpatch", "p");
    }

    EXPECT_EQ (zov::PresetScanner (naming).scan ({ root }).allPresets().size(), zov::PresetScanner::maxDepth);
}

TEST_F (PresetScan, OnlyRegularFilesAreListed)
{
    write ("Real.quillonpatch", "r");
    ASSERT_TRUE (zov_test::makeFifo (at ("Pipe.quillonpatch")));
    ASSERT_TRUE (zov_test::makeSocketFile (at ("Socket.quillonpatch")));
    ASSERT_TRUE (zov_test::makeLink (juce::File ("/dev/null"), at ("Device.quillonpatch")));
    // The test is on what a link leads to: this one ends at a regular file and is listed under its
    // own name, while the link to the device is not. The next two end nowhere, one because it
    // points to itself and one because its target is absent.
    ASSERT_TRUE (zov_test::makeLink (at ("Real.quillonpatch"), at ("Linked.quillonpatch")));
    ASSERT_TRUE (zov_test::makeLink (at ("Loop.quillonpatch"), at ("Loop.quillonpatch")));
    ASSERT_TRUE (zov_test::makeLink (at ("none"), at ("Dangling.quillonpatch")));

    EXPECT_EQ (describe (zov::PresetScanner (naming).scan ({ root })),
               (std::set<juce::String> { "Real.quillonpatch", "Linked.quillonpatch" }));
}

// The order shown: folders first at every level, then presets; names compared
// ignoring case, numbers by value.
TEST_F (PresetScan, FoldersAndPresetsAreSortedNaturallyIgnoringCase)
{
    struct Case { std::vector<const char*> names; std::vector<const char*> expected; };

    // Compared as plain text, "Preset 10" would come before "Preset 2"; by value 2 comes before
    // 10. In the third case the equal number 3 leaves the letters to decide, so 3a precedes 3b,
    // and 20 follows both.
    const std::vector<Case> cases {
        { { "Preset 10", "Preset 2", "Preset 1" }, { "Preset 1", "Preset 2", "Preset 10" } },
        { { "beta", "Alpha", "gamma", "Delta" }, { "Alpha", "beta", "Delta", "gamma" } },
        { { "Kick 3b", "kick 3a", "Kick 20", "Kick" }, { "Kick", "kick 3a", "Kick 3b", "Kick 20" } },
        { { "v1.10", "v1.9", "v1.1" }, { "v1.1", "v1.9", "v1.10" } },
    };

    for (const auto& c : cases)
    {
        // A new folder for each case keeps the names of one case out of the order of the next.
        zov_test::TemporaryFolder folder ("quillon_preset_order");
        juce::StringArray expectedFolders, expectedPresets;

        for (const auto* name : c.names)
        {
            ASSERT_TRUE (folder.get().getChildFile (juce::String (name) + ".quillonpatch").replaceWithText ("p"));
            // Each name is used for a preset and for a folder, so one expected order serves both
            // lists. The shared "Folder " prefix does not affect how the folders compare with each
            // other.
            ASSERT_TRUE (folder.get().getChildFile (juce::String ("Folder ") + name).createDirectory());
        }

        const auto tree = zov::PresetScanner (naming).scan ({ folder.get() });
        juce::StringArray folders, presets;

        for (const auto& sub : tree.subfolders)
            folders.add (sub.getName());
        for (const auto& preset : tree.presets)
            presets.add (preset.getFileNameWithoutExtension());
        for (const auto* name : c.expected)
        {
            expectedFolders.add (juce::String ("Folder ") + name);
            expectedPresets.add (name);
        }

        EXPECT_EQ (presets, expectedPresets);
        EXPECT_EQ (folders, expectedFolders);
    }
}

TEST_F (PresetScan, AHugeFolderStopsTheScanAtItsCap)
{
    // 50000 entries, presets among them, and a folder with more below.
    for (int i = 0; i < 50000; ++i)
    {
        // Every tenth entry is a preset: 50000 / 10 = 5000.
        const auto name = juce::String (i) + (i % 10 == 0 ? ".quillonpatch" : ".wav");
        // O_CREAT makes an empty file, which is enough because the scan goes by name and type. The
        // descriptor is closed in the same pass, since 50000 open at once would exceed the usual
        // limit for a process.
        const int fd = ::open (at (name).getFullPathName().toRawUTF8(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE (fd, 0);
        ::close (fd);
    }

    const auto tree = zov::PresetScanner (naming).scan ({ root });

    EXPECT_TRUE (tree.truncated);
    // Of the 5000 presets only those among the entries read before the cap are found.
    EXPECT_LT (tree.allPresets().size(), 5000);
    // The file system decides which entries are read first, so the exact number is not fixed; it
    // has to lie strictly between 0 and 5000.
    EXPECT_GT (tree.allPresets().size(), 0);

    // This scan starts at small and meets one entry, so the flag must be false again although the
    // huge folder is its parent.
    write ("small/A.quillonpatch", "a");
    EXPECT_FALSE (zov::PresetScanner (naming).scan ({ at ("small") }).truncated);
}
