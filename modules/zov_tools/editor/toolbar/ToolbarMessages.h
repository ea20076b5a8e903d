/*
 * Holds the wording of the toolbar's alert boxes: constant titles and texts, and functions that
 * build a message around a file and, for failures, a reason.
 */
#pragma once

namespace zov
{
/** The texts of the toolbar's messages and questions. */
struct ToolbarMessages
{
    static constexpr const char* invalidSaveDataTitle = "Invalid Save Data";
    static constexpr const char* invalidSaveData = "Save data could not be read!";

    static constexpr const char* oldFormatTitle = "Old File Format";
    static constexpr const char* oldFormat = "This file type is an old format and possibly invalid. Would you like to "
                                             "resave the file with the appropriate extension and attempt to load it?";

    static constexpr const char* saveFailedTitle = "Save Failed";
    static juce::String saveFailed (const juce::File& file, const juce::String& reason)
    {
        // The reason is set between a colon and a full stop, so pass it without closing
        // punctuation. The last sentence is a promise: use this text where the failed write left
        // the old file intact.
        return "The preset could not be written to " + file.getFullPathName() + ": " + reason + ". Nothing was changed.";
    }

    static constexpr const char* notOpenedTitle = "Preset Not Opened";
    static juce::String notOpened (const juce::File& file, const juce::String& reason)
    {
        return file.getFullPathName() + " was not opened: " + reason + ".";
    }

    static constexpr const char* replacePresetTitle = "Replace Preset";
    static juce::String replacePreset (const juce::File& file)
    {
        // A file /p/Bass.ext is asked about as "Bass" in /p.
        return "A preset named \"" + file.getFileNameWithoutExtension() + "\" already exists in "
             + file.getParentDirectory().getFullPathName() + ". Would you like to replace it?";
    }
};
} // namespace zov
