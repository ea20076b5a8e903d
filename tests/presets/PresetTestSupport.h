/*
 * Gives the preset tests a common fixture and two byte helpers. A test describes its files by
 * paths relative to a temporary root, lets the code under test work on them and then compares
 * bytes and file names. Expected text is turned into bytes by bytesOf and actual files are loaded
 * by contentOf, so both sides are compared in the same form.
 */
#pragma once

#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "../support/TemporaryFolder.h"

#include <set>

namespace preset_test
{
inline const juce::String extension { "quillonpatch" };

// The UTF-8 length leaves out the terminating zero, so "x" gives one byte and an empty text gives
// an empty block.
inline juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

inline juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock data;
    // When the file cannot be loaded the block stays empty, so a missing file fails a comparison
    // with any non-empty text.
    file.loadFileAsData (data);
    return data;
}

/** A temporary folder in which tests lay out preset files by relative path. */
struct PresetFolderFixture : ::testing::Test
{
    // Must stay above root, which is initialised from it.
    zov_test::TemporaryFolder temporary { "quillon_presets" };
    const juce::File root = temporary.get();
    const zov::PresetNaming naming { extension };

    juce::File at (const juce::String& relativePath) const { return root.getChildFile (relativePath); }

    juce::File write (const juce::String& relativePath, const juce::MemoryBlock& data) const
    {
        const auto file = at (relativePath);
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        return file;
    }

    juce::File write (const juce::String& relativePath, const juce::String& text) const
    {
        return write (relativePath, bytesOf (text));
    }

    juce::File makeFolder (const juce::String& relativePath) const
    {
        const auto folder = at (relativePath);
        EXPECT_TRUE (folder.createDirectory());
        return folder;
    }

    /** Every file below the root, hidden ones included, as relative paths. */
    std::set<juce::String> allFiles() const
    {
        std::set<juce::String> files;
        // The search is recursive and asks for files alone, so empty folders leave no trace in the
        // set.
        for (const auto& f : root.findChildFiles (juce::File::findFiles, true))
            files.insert (f.getRelativePathFrom (root));
        return files;
    }
};
} // namespace preset_test
