#pragma once

namespace zov
{
/** Reads and writes whole preset files.

    Reading refuses a file above maxPresetBytes before reading it: a preset is a few
    kilobytes, and a stray large file must not stall the message thread or fill memory.

    Writing never leaves a preset half written: the bytes go into a hidden temporary
    file beside the preset, which is then renamed over it in one step. When anything
    fails the temporary file is removed and the old preset keeps its bytes. */
class PresetFileIO
{
public:
    static constexpr juce::int64 maxPresetBytes = 16 * 1024 * 1024;

    enum class ReadResult
    {
        ok,
        missing,
        tooLarge,
        unreadable
    };

    static ReadResult read (const juce::File& file, juce::MemoryBlock& data);

    /** False when the file could not be written; it is then unchanged. A symbolic
        link is written through, so the link stays. */
    static bool writeReplacing (const juce::File& file, const juce::MemoryBlock& data);
};
} // namespace zov
