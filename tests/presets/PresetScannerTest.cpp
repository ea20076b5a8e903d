#include "PresetTestSupport.h"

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
        into.insert (prefix + sub.getName() + "/");
        describe (sub, prefix + sub.getName() + "/", into);
    }
}

std::set<juce::String> describe (const zov::PresetFolderTree& tree)
{
    std::set<juce::String> lines;
    describe (tree, {}, lines);
    return lines;
}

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
    write ("fooxml", "f");
    write (".Hidden.quillonpatch", "h");
    write ("Drums/Kick.quillonpatch", "k");
    write ("Drums/Snare.XML", "s");
    makeFolder ("Empty");
    write ("Nest/Inner/Deep.QUILLONPATCH", "d");
    makeFolder ("Folder.quillonpatch");

    const auto tree = zov::PresetScanner (naming).scan ({ root });

    EXPECT_EQ (describe (tree), (std::set<juce::String> { "A.quillonpatch", "B.xml", ".Hidden.quillonpatch", "Drums/",
                                                          "Drums/Kick.quillonpatch", "Drums/Snare.XML", "Empty/", "Nest/",
                                                          "Nest/Inner/", "Nest/Inner/Deep.QUILLONPATCH", "Folder.quillonpatch/" }));
    EXPECT_EQ (tree.allPresets().size(), 6);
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

    EXPECT_EQ (lines.count ("Nest/Inner/back/"), 0u);
    EXPECT_EQ (lines.count ("Nest/up/"), 0u);
    // Drums is reached once, either directly or through the link, never both.
    EXPECT_EQ (lines.count ("Drums/Kick.quillonpatch") + lines.count ("Nest/drums/Kick.quillonpatch"), 1u);
    EXPECT_EQ (lines.count ("Nest/Inner/Deep.quillonpatch"), 1u);
}

TEST_F (PresetScan, ALinkToAnotherFolderIsFollowed)
{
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

    EXPECT_EQ (describe (zov::PresetScanner (naming).scan ({ at ("one"), at ("two") })),
               (std::set<juce::String> { "A.quillonpatch", "Bass/", "Bass/B.quillonpatch" }));
}

TEST_F (PresetScan, NestingStopsAtTheDepthLimit)
{
    juce::String path;
    for (int depth = 0; depth <= zov::PresetScanner::maxDepth + 2; ++depth)
    {
        path += "d" + juce::String (depth) + "/";
        write (path + "P.quillonpatch", "p");
    }

    EXPECT_EQ (zov::PresetScanner (naming).scan ({ root }).allPresets().size(), zov::PresetScanner::maxDepth);
}
