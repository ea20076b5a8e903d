#include "PresetTestSupport.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
using Fixture = preset_test::PresetFolderFixture;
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

/** Limits the size of every file this process writes, so a write fails part way
    (as on a full disk, which root's permissions cannot fake); SIGXFSZ is ignored
    so the write returns an error instead of ending the process. */
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limit);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace

TEST_F (Fixture, WriteThenReadGivesTheSameBytesAndLeavesNoOtherFile)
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

TEST_F (Fixture, AWriteThatFailsPartWayLeavesTheOldPresetByteIdentical)
{
    const auto old = patternBytes (3000);
    const auto file = write ("A.quillonpatch", old);

    {
        const FileSizeLimit limit (4096);
        EXPECT_FALSE (PresetFileIO::writeReplacing (file, patternBytes (200000)));
    }

    EXPECT_EQ (contentOf (file), old);
    EXPECT_EQ (allFiles(), std::set<juce::String> { "A.quillonpatch" });
}

TEST_F (Fixture, AWriteIntoAPathWhoseParentIsAFileFails)
{
    write ("plain", "not a folder");
    EXPECT_FALSE (PresetFileIO::writeReplacing (at ("plain/A.quillonpatch"), bytesOf ("x")));
    EXPECT_EQ (allFiles(), std::set<juce::String> { "plain" });
}

TEST_F (Fixture, AWriteOverAFolderFailsAndKeepsIt)
{
    makeFolder ("A.quillonpatch");
    EXPECT_FALSE (PresetFileIO::writeReplacing (at ("A.quillonpatch"), bytesOf ("x")));
    EXPECT_TRUE (at ("A.quillonpatch").isDirectory());
}

TEST_F (Fixture, AWriteThroughALinkKeepsTheLink)
{
    const auto target = write ("store/A.quillonpatch", "old");
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), at ("A.quillonpatch").getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (PresetFileIO::writeReplacing (at ("A.quillonpatch"), bytesOf ("new")));
    EXPECT_TRUE (at ("A.quillonpatch").isSymbolicLink());
    EXPECT_EQ (contentOf (target), bytesOf ("new"));
}

TEST_F (Fixture, ReadRefusesMissingAndOversizedFilesBeforeReading)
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
