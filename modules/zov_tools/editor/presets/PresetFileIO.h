#pragma once

namespace zov
{
/** Reads and writes whole preset files.

    Only regular files are presets. Links are followed to the file they finally
    name before reading and before writing; a link that leads back to itself or to
    nothing is refused. A pipe, device or socket is never opened for a read that
    could wait on it.

    Reading refuses a file above maxPresetBytes before reading it: a preset is a few
    kilobytes, and a stray large file must not stall the message thread or fill memory.

    Writing never leaves a preset half written: the bytes go into a hidden temporary
    file beside the preset, which is then renamed over it in one step, keeping the
    preset's permissions. A preset the user may not write (or that is marked
    read-only) is refused. When anything fails the temporary file is removed and the
    old preset keeps its bytes. A missing folder is created, with its parents. */
class PresetFileIO
{
public:
    static constexpr juce::int64 maxPresetBytes = 16 * 1024 * 1024;

    enum class ReadResult
    {
        ok,
        missing,
        notAFile,       // a folder, pipe, device or socket
        brokenLink,     // a link loop, or a link to nothing
        tooLarge,
        unreadable
    };

    static ReadResult read (const juce::File& file, juce::MemoryBlock& data);

    /** The file a name finally leads to, links followed; a name that is no link is
        its own target, whether or not it exists. Fails, saying why, for a link
        loop or a link to nothing. */
    static juce::Result resolveLinks (const juce::File& file, juce::File& target);

    /** True for a regular file, or a link that leads to one. */
    static bool isRegularFile (const juce::File& file);

    /** Fails, with the reason for the user, when the file could not be written; it
        is then unchanged. A link is written through to its final target, so the
        links stay. */
    static juce::Result writeReplacing (const juce::File& file, const juce::MemoryBlock& data);
};
} // namespace zov
