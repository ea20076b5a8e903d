#include "PresetTestSupport.h"

#include "../support/FileSizeLimit.h"

#include <unistd.h>

namespace
{
using PresetFileReadWrite = preset_test::PresetFolderFixture;
using zov::PresetFileIO;
using preset_test::bytesOf;
using preset_test::contentOf;

juce::MemoryBlock patternBytes (size_t size)
{
    juce::MemoryBlock data (size);
    for (size_t i = 0; i < size; ++i)
        static_cast<char*> (data.getData())[i] = (char) ('a' + i % 26);
    return data;
}
} // namespace

TEST_F (PresetFileReadWrite, WriteThenReadGivesTheSameBytesAndLeavesNoOtherFile)
{
    const auto data = patternBytes (10000);
    const auto file = at ("A.quillonpatch");

    ASSERT_TRUE (PresetFileIO::writeReplacing (file, data));
    juce::MemoryBlock read;
    ASSERT_EQ (PresetFileIO::read (file, read), PresetFileIO::ReadResult::ok);
    EXPECT_EQ (read, data);

    ASSERT_TRUE (PresetFileIO::writeReplacing (file, bytesOf ("shorter")));
    EXPECT_EQ (contentOf (file), bytesOf ("shorter"));
    EXPECT_EQ (allFiles(), std::set<juce::String> { "A.quillonpatch" });
}

TEST_F (PresetFileReadWrite, AWriteThatFailsPartWayLeavesTheOldPresetByteIdentical)
{
    const auto old = patternBytes (3000);
    const auto file = write ("A.quillonpatch", old);

    // Smaller and larger than the output stream's buffer.
    for (const size_t size : { 6000, 200000 })
    {
        {
            const zov_test::FileSizeLimit limit (4096);
            EXPECT_FALSE (PresetFileIO::writeReplacing (file, patternBytes (size))) << size;
        }

        EXPECT_EQ (contentOf (file), old) << size;
        EXPECT_EQ (allFiles(), std::set<juce::String> { "A.quillonpatch" }) << size;
    }
}

TEST_F (PresetFileReadWrite, AWriteIntoAPathWhoseParentIsAFileFails)
{
    write ("plain", "not a folder");
    EXPECT_FALSE (PresetFileIO::writeReplacing (at ("plain/A.quillonpatch"), bytesOf ("x")));
    EXPECT_EQ (allFiles(), std::set<juce::String> { "plain" });
}

TEST_F (PresetFileReadWrite, AWriteOverAFolderFailsAndKeepsIt)
{
    makeFolder ("A.quillonpatch");
    EXPECT_FALSE (PresetFileIO::writeReplacing (at ("A.quillonpatch"), bytesOf ("x")));
    EXPECT_TRUE (at ("A.quillonpatch").isDirectory());
}

TEST_F (PresetFileReadWrite, AWriteThroughALinkKeepsTheLink)
{
    const auto target = write ("store/A.quillonpatch", "old");
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), at ("A.quillonpatch").getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (PresetFileIO::writeReplacing (at ("A.quillonpatch"), bytesOf ("new")));
    EXPECT_TRUE (at ("A.quillonpatch").isSymbolicLink());
    EXPECT_EQ (contentOf (target), bytesOf ("new"));
}

TEST_F (PresetFileReadWrite, ReadRefusesMissingAndOversizedFilesBeforeReading)
{
    juce::MemoryBlock data = bytesOf ("untouched");
    EXPECT_EQ (PresetFileIO::read (at ("none.quillonpatch"), data), PresetFileIO::ReadResult::missing);
    EXPECT_EQ (PresetFileIO::read (makeFolder ("folder"), data), PresetFileIO::ReadResult::missing);

    // A sparse file: large on paper, cheap on disk.
    const auto big = at ("big.quillonpatch");
    ASSERT_TRUE (big.create());
    std::filesystem::resize_file (zov::toStdPath (big), (std::uintmax_t) PresetFileIO::maxPresetBytes + 1);
    EXPECT_EQ (PresetFileIO::read (big, data), PresetFileIO::ReadResult::tooLarge);
    EXPECT_EQ (data, bytesOf ("untouched"));

    std::filesystem::resize_file (zov::toStdPath (big), (std::uintmax_t) PresetFileIO::maxPresetBytes);
    EXPECT_EQ (PresetFileIO::read (big, data), PresetFileIO::ReadResult::ok);
    EXPECT_EQ ((juce::int64) data.getSize(), PresetFileIO::maxPresetBytes);
}
