#pragma once

namespace zov
{
/** Resaves an old-format preset ("<name>.xml") under the preset extension.

    Nothing is renamed or written unless the old file's root tag is accepted; an
    existing preset of the new name with other bytes is replaced only when the
    caller says so (after asking the user); the old file is deleted only once the
    new one holds its bytes. */
class OldPresetConversion
{
public:
    OldPresetConversion (const juce::File& oldFile, const PresetNaming& naming);

    enum class Result
    {
        converted,       // the new file holds the old bytes; the old file is gone
        notAccepted,     // unreadable, too large or a foreign root tag: nothing changed
        targetExists,    // a different preset has the new name: nothing changed
        writeFailed      // the new file could not be written: nothing changed
    };

    Result run (const juce::String& acceptedTags, bool mayReplaceExisting);

    const juce::File& getOldFile() const noexcept { return oldFile; }
    const juce::File& getNewFile() const noexcept { return newFile; }
    /** Why the new file could not be written, after writeFailed. */
    const juce::String& getFailure() const noexcept { return failure; }

private:
    bool write (const juce::MemoryBlock& data);

    juce::File oldFile, newFile;
    juce::String failure;
};
} // namespace zov
