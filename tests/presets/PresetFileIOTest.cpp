/*
 * Exercises reading and atomic-looking replacement of preset files against a real Linux file
 * system, including the awkward entries a preset folder can hold. A typical case lays out files
 * through the fixture, calls read or writeReplacing, then checks the result, the bytes and the
 * list of files, so a leftover from an aborted write would show. Links, pipes, sockets, devices,
 * size limits and permissions are made with system calls or the helpers in the support folder.
 */
#include "PresetTestSupport.h"

#include "../support/FileSizeLimit.h"
#include "../support/SpecialFiles.h"

#include <unistd.h>

namespace
{
using PresetFileReadWrite = preset_test::PresetFolderFixture;
using zov::PresetFileIO;
using preset_test::bytesOf;
using preset_test::contentOf;

// Repeats a to z by position: bytes 0 and 26 are both 'a', byte 27 is 'b'. Content that is cut
// short, or shifted by anything but a multiple of 26, therefore fails a comparison.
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

    // Seven bytes now replace 10000. A write that did not drop the old length would leave the
    // pattern's tail behind the new text.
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
            // 4096 lies below both sizes, so neither write can complete. The inner block ends the
            // limit's lifetime before the checks below look at the folder.
            const zov_test::FileSizeLimit limit (4096);
            EXPECT_FALSE (PresetFileIO::writeReplacing (file, patternBytes (size))) << size;
        }

        EXPECT_EQ (contentOf (file), old) << size;
        EXPECT_EQ (allFiles(), std::set<juce::String> { "A.quillonpatch" }) << size;
    }
}

TEST_F (PresetFileReadWrite, AWriteIntoAPathWhoseParentIsAFileFails)
{
    // The parent of the path written next is this plain file, so no folder can be created there
    // and the write has no place to go.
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
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // "old" in the target. Checking the link and the target together rules that out.
    EXPECT_TRUE (at ("A.quillonpatch").isSymbolicLink());
    EXPECT_EQ (contentOf (target), bytesOf ("new"));
}

TEST_F (PresetFileReadWrite, ReadRefusesMissingAndOversizedFilesBeforeReading)
{
    // Known content goes in first, so a refused read that cleared or partly filled the block would
    // be noticed after the three refusals.
    juce::MemoryBlock data = bytesOf ("untouched");
    EXPECT_EQ (PresetFileIO::read (at ("none.quillonpatch"), data), PresetFileIO::ReadResult::missing);
    EXPECT_EQ (PresetFileIO::read (makeFolder ("folder"), data), PresetFileIO::ReadResult::notAFile);

    // A sparse file: large on paper, cheap on disk.
    const auto big = at ("big.quillonpatch");
    ASSERT_TRUE (big.create());
    std::filesystem::resize_file (zov::toStdPath (big), (std::uintmax_t) PresetFileIO::maxPresetBytes + 1);
    EXPECT_EQ (PresetFileIO::read (big, data), PresetFileIO::ReadResult::tooLarge);
    EXPECT_EQ (data, bytesOf ("untouched"));

    // Exactly maxPresetBytes is still accepted, while one byte more was refused above: the limit
    // is inclusive.
    std::filesystem::resize_file (zov::toStdPath (big), (std::uintmax_t) PresetFileIO::maxPresetBytes);
    EXPECT_EQ (PresetFileIO::read (big, data), PresetFileIO::ReadResult::ok);
    EXPECT_EQ ((juce::int64) data.getSize(), PresetFileIO::maxPresetBytes);
}

TEST_F (PresetFileReadWrite, PipesSocketsAndDevicesAreNeitherReadNorWrittenAndNothingWaits)
{
    const auto pipe = at ("Pipe.quillonpatch");
    ASSERT_TRUE (zov_test::makeFifo (pipe));
    ASSERT_TRUE (zov_test::makeSocketFile (at ("Socket.quillonpatch")));
    ASSERT_TRUE (zov_test::makeLink (juce::File ("/dev/zero"), at ("Device.quillonpatch")));

    for (const auto* name : { "Pipe.quillonpatch", "Socket.quillonpatch", "Device.quillonpatch" })
    {
        SCOPED_TRACE (name);
        // Opening a pipe normally waits until its other end is opened, so an attempt to open one
        // here could hang the whole run. A new watchdog is set up for each name, and it must not
        // have fired by the end of the pass.
        const zov_test::PipeWatchdog watchdog (pipe, std::chrono::seconds (5));
        juce::MemoryBlock data = bytesOf ("untouched");

        // A device such as /dev/zero has no end, so reading until the end would not finish. The
        // type has to be settled before any byte is read.
        EXPECT_EQ (PresetFileIO::read (at (name), data), PresetFileIO::ReadResult::notAFile);
        EXPECT_EQ (data, bytesOf ("untouched"));
        EXPECT_FALSE (PresetFileIO::isRegularFile (at (name)));

        const auto written = PresetFileIO::writeReplacing (at (name), bytesOf ("x"));
        EXPECT_TRUE (written.failed());
        EXPECT_TRUE (written.getErrorMessage().contains ("not a regular file")) << written.getErrorMessage();
        EXPECT_FALSE (watchdog.fired()) << "blocked";
    }

    struct stat info {};
    // The refused write must also leave the entry itself alone: replacing the pipe with a regular
    // file would change its type here.
    ASSERT_EQ (::stat (pipe.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));
}

TEST_F (PresetFileReadWrite, AChainOfLinksIsReadAndWrittenAtItsFinalTarget)
{
    const auto real = write ("store/Real.quillonpatch", "old");
    ASSERT_TRUE (zov_test::makeLink (real, at ("b")));
    // The chain runs a.quillonpatch to b to store/Real.quillonpatch. Resolving just one step would
    // end at b and replace that link.
    ASSERT_TRUE (zov_test::makeLink (at ("b"), at ("a.quillonpatch")));

    juce::MemoryBlock data;
    ASSERT_EQ (PresetFileIO::read (at ("a.quillonpatch"), data), PresetFileIO::ReadResult::ok);
    EXPECT_EQ (data, bytesOf ("old"));

    ASSERT_TRUE (PresetFileIO::writeReplacing (at ("a.quillonpatch"), bytesOf ("new")));
    EXPECT_EQ (contentOf (real), bytesOf ("new"));
    EXPECT_TRUE (at ("a.quillonpatch").isSymbolicLink());
    EXPECT_TRUE (at ("b").isSymbolicLink()) << "the middle link must not become a plain file";
}

TEST_F (PresetFileReadWrite, LinkLoopsAndLinksToNothingAreRefusedWithAReason)
{
    // x points to y and y points back to x, so following them would not end. The third link names
    // a target that is not created, which needs a different reason in the error message.
    ASSERT_TRUE (zov_test::makeLink (at ("y.quillonpatch"), at ("x.quillonpatch")));
    ASSERT_TRUE (zov_test::makeLink (at ("x.quillonpatch"), at ("y.quillonpatch")));
    ASSERT_TRUE (zov_test::makeLink (at ("gone.quillonpatch"), at ("dangling.quillonpatch")));

    struct Case { const char* name; const char* reason; };

    for (const auto& c : { Case { "x.quillonpatch", "leads back to itself" }, Case { "dangling.quillonpatch", "does not exist" } })
    {
        SCOPED_TRACE (c.name);
        juce::MemoryBlock data;
        EXPECT_EQ (PresetFileIO::read (at (c.name), data), PresetFileIO::ReadResult::brokenLink);

        const auto written = PresetFileIO::writeReplacing (at (c.name), bytesOf ("x"));
        EXPECT_TRUE (written.getErrorMessage().contains (c.reason)) << written.getErrorMessage();
        EXPECT_TRUE (at (c.name).isSymbolicLink());
    }

    // Opening a dangling link for writing can create its target, so the refusal must come before
    // any file is opened for output.
    EXPECT_FALSE (at ("gone.quillonpatch").exists());
}

TEST_F (PresetFileReadWrite, AReadOnlyPresetIsRefusedAndAWritableOneKeepsItsPermissions)
{
    const auto readOnly = write ("Factory.quillonpatch", "factory");
    ASSERT_EQ (::chmod (readOnly.getFullPathName().toRawUTF8(), 0444), 0);

    // Replacing a file by a rename depends on the permissions of its folder, not on those of the
    // file. Mode 0444 alone would not prevent that, so the refusal has to be explicit.
    const auto refused = PresetFileIO::writeReplacing (readOnly, bytesOf ("mine"));
    EXPECT_TRUE (refused.getErrorMessage().contains ("read-only")) << refused.getErrorMessage();
    EXPECT_EQ (contentOf (readOnly), bytesOf ("factory"));

    const auto privateOne = write ("Private.quillonpatch", "old");
    ASSERT_EQ (::chmod (privateOne.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (PresetFileIO::writeReplacing (privateOne, bytesOf ("new")));

    for (const auto& [file, mode] : { std::pair { readOnly, 0444 }, std::pair { privateOne, 0600 } })
    {
        struct stat info {};
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        // st_mode also carries the file type, and the mask keeps just the permission bits. A
        // freshly created file put in place of the private one could turn 0600 into something like
        // 0644, which this comparison would catch.
        EXPECT_EQ (info.st_mode & 0777, (mode_t) mode) << file.getFileName();
    }
}

TEST_F (PresetFileReadWrite, AMissingFolderIsCreatedWithItsParents)
{
    // Neither new nor deeper exists yet, so both levels have to be made before the file can be
    // written.
    ASSERT_TRUE (PresetFileIO::writeReplacing (at ("new/deeper/A.quillonpatch"), bytesOf ("x")));
    EXPECT_EQ (contentOf (at ("new/deeper/A.quillonpatch")), bytesOf ("x"));
}
