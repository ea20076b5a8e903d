/*
 * Moves whole files between disk and a memory block, keeping no state between calls. Reading and
 * replacing both resolve links first, then judge the resolved target by its type, and from there
 * work on that path alone. Reading checks the size once from the folder entry and again from the
 * bytes it got, and hands them over only when both pass. Replacing runs through a chain of steps
 * that share one failure text: the first step to fill it stops the later ones, and the end of the
 * method cleans up.
 */
#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace zov
{
namespace
{
    // Looks at the mode bits alone, not at who is asking: 0444 gives false, 0464 gives true
    // through the group bit.
    bool hasAnyWriteBit (std::filesystem::perms permissions)
    {
        using std::filesystem::perms;
        return (permissions & (perms::owner_write | perms::group_write | perms::others_write)) != perms::none;
    }

    // Keeps an opened pipe or device apart from a failed open or read, so that read can answer
    // notAFile for one and unreadable for the other.
    enum class Opened { ok, notAFile, failed };

    // Callers join this text into a message or show it alone, so an empty JUCE error gets a
    // general reason.
    juce::String reasonOf (const juce::Result& result)
    {
        return result.getErrorMessage().isNotEmpty() ? result.getErrorMessage() : juce::String ("it could not be written");
    }

   #if JUCE_WINDOWS
    Opened readRegularFile (const juce::File& file, juce::MemoryBlock& content)
    {
        juce::FileInputStream in (file);

        if (! in.openedOk())
            return Opened::failed;

        // With the limit at 16777216 bytes this asks for 16777217, so an oversized file shows
        // itself by the size of the block.
        in.readIntoMemoryBlock (content, PresetFileIO::maxPresetBytes + 1);
        return in.getStatus().failed() ? Opened::failed : Opened::ok;
    }
   #else
    // Opened without waiting (a pipe swapped in after the type check must not block
    // the open), then the opened file's own type is checked.
    Opened readRegularFile (const juce::File& file, juce::MemoryBlock& content)
    {
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

        if (fd < 0)
            return Opened::failed;

        struct stat info {};
        auto result = Opened::ok;

        // Asks the open descriptor rather than the path, so the answer holds for the very file
        // that is read below, even if the name has since been given to another.
        if (::fstat (fd, &info) != 0)
            result = Opened::failed;
        else if (! S_ISREG (info.st_mode))
            result = Opened::notAFile;

        char buffer[16384];

        // At exactly the limit the loop runs once more: a zero read means the file ends there,
        // more bytes push the block over the limit and end the loop. The block therefore exceeds
        // the limit by at most one buffer, 16384 bytes.
        while (result == Opened::ok && (juce::int64) content.getSize() <= PresetFileIO::maxPresetBytes)
        {
            const auto n = ::read (fd, buffer, sizeof (buffer));

            // A signal arrived before any byte was read; that is no error, so the read is
            // repeated.
            if (n < 0 && errno == EINTR)
                continue;

            if (n < 0)
                result = Opened::failed;
            else if (n == 0)
                break;
            else
                content.append (buffer, (size_t) n);
        }

        ::close (fd);
        // Each path past the open comes through the close above. After a failure the block may
        // hold part of the file, which read drops with its local block.
        return result;
    }
   #endif
} // namespace

// Only the last part of the path is tested for being a link; linked folders above a plain file
// stay in the path as given. On failure target is left untouched.
juce::Result PresetFileIO::resolveLinks (const juce::File& file, juce::File& target)
{
    const auto path = toStdPath (file);
    std::error_code error;

    // A name that does not exist yet has no link status either, so it passes here unchanged;
    // saving a new preset depends on that.
    if (! std::filesystem::is_symlink (std::filesystem::symlink_status (path, error)))
    {
        target = file;
        return juce::Result::ok();
    }

    const auto real = std::filesystem::canonical (path, error);

    // A loop is picked out before the general error test, which would otherwise report it as a
    // missing file.
    if (error == std::errc::too_many_symbolic_link_levels)
        return juce::Result::fail ("it is a link that leads back to itself");

    if (error)
        return juce::Result::fail ("it is a link to a file that does not exist");

    target = fromStdPath (real);
    return juce::Result::ok();
}

bool PresetFileIO::isRegularFile (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (toStdPath (file), error);
}

PresetFileIO::ReadResult PresetFileIO::read (const juce::File& file, juce::MemoryBlock& data)
{
    juce::File target;

    // The empty file is tested first, so resolveLinks is not asked about it; the second comparison
    // then tells which of the two conditions held.
    if (file == juce::File() || resolveLinks (file, target).failed())
        return file == juce::File() ? ReadResult::missing : ReadResult::brokenLink;

    std::error_code error;
    const auto status = std::filesystem::status (toStdPath (target), error);

    if (! std::filesystem::exists (status))
        return ReadResult::missing;

    if (! std::filesystem::is_regular_file (status))
        return ReadResult::notAFile;

    // Refuses a large file before any memory is taken for it; the count after reading catches one
    // that grew in between.
    if (target.getSize() > maxPresetBytes)
        return ReadResult::tooLarge;

    // The file may have grown since its size was asked: read one byte more than allowed.
    juce::MemoryBlock content;

    switch (readRegularFile (target, content))
    {
        case Opened::notAFile: return ReadResult::notAFile;
        case Opened::failed:   return ReadResult::unreadable;
        case Opened::ok:       break;
    }

    if ((juce::int64) content.getSize() > maxPresetBytes)
        return ReadResult::tooLarge;

    // The caller's block is touched only here, so with any other result it keeps what it held.
    data = std::move (content);
    return ReadResult::ok;
}

juce::Result PresetFileIO::writeReplacing (const juce::File& file, const juce::MemoryBlock& data)
{
    juce::File target;

    if (const auto resolved = resolveLinks (file, target); resolved.failed())
        return resolved;

    std::error_code error;
    const auto status = std::filesystem::status (toStdPath (target), error);
    // The status is taken once, before anything is written; its permissions are the ones given to
    // the replacement later.
    const bool replacing = std::filesystem::exists (status);

    if (replacing && std::filesystem::is_directory (status))
        return juce::Result::fail ("it is a folder");

    if (replacing && ! std::filesystem::is_regular_file (status))
        return juce::Result::fail ("it is not a regular file");

    // Root may write anything; a preset without any write permission was made
    // read-only on purpose, and the rename below would replace it regardless.
    if (replacing && (! target.hasWriteAccess() || ! hasAnyWriteBit (status.permissions())))
        return juce::Result::fail ("the file is read-only");

    // The temporary file goes into this folder, so the folder has to exist before the stream is
    // opened.
    if (const auto folder = target.getParentDirectory().createDirectory(); folder.failed())
        return juce::Result::fail ("the folder could not be created: " + reasonOf (folder));

    // Not a preset name, so a temporary file left by a crash is never listed.
    const auto temporary = target.getSiblingFile ("." + target.getFileName() + ".saving-"
                                                  + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    juce::String failure;

    {
        // The inner scope closes the stream before the size is measured and the file renamed;
        // Windows would refuse to rename a file that is still open for writing.
        juce::FileOutputStream out (temporary);

        if (! out.openedOk())
        {
            failure = reasonOf (out.getStatus());
        }
        else
        {
            out.write (data.getData(), data.getSize());
            out.flush();

            if (out.getStatus().failed())
                failure = reasonOf (out.getStatus());
        }
    }

    // JUCE's stream does not report a short write from its buffer (a full disk, a file
    // size limit), so the size on disk is the check.
    if (failure.isEmpty() && temporary.getSize() != (juce::int64) data.getSize())
        failure = "not all of it could be written (is the disk full?)";

    // Permissions are set before the rename, so the preset does not appear under its own name with
    // default ones. A new preset keeps those the system gave it.
    if (failure.isEmpty() && replacing)
    {
        std::filesystem::permissions (toStdPath (temporary), status.permissions(), error);

        if (error)
            failure = juce::String (error.message());
    }

    // The temporary file is a sibling of the target, which keeps the rename within one file
    // system; across two it would fail.
    if (failure.isEmpty())
    {
        // rename() replaces the target in one step; JUCE's moveFileTo deletes it first.
        std::filesystem::rename (toStdPath (temporary), toStdPath (target), error);

        // A successful rename clears the error, so a "not found" that the status query may have
        // left for a new preset is not taken for a failure.
        if (error)
            failure = juce::String (error.message());
    }

    if (failure.isEmpty())
        return juce::Result::ok();

    // Also reached when the temporary file could not be opened, where there is nothing to delete.
    temporary.deleteFile();
    return juce::Result::fail (failure);
}
} // namespace zov
