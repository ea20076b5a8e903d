#pragma once

namespace zov
{
/** Where presets live: the text stored under "DefPresetFP" in the user settings, a
    list of folders separated by ";" (one folder in practice).

    By default it is the maker's folder for the plug-in inside the shared documents
    folder: "/Users/Shared/corvane/<plug-in>/" on macOS, the all-users documents
    folder on Windows, and on Linux the user's documents folder, because the shared
    one JUCE offers there is not writable. Folders given as relative paths are
    refused: they would depend on the host's working folder. */
class PresetFolder
{
public:
    static constexpr const char* settingsKey = "DefPresetFP";

    static juce::String defaultFolderText (const juce::String& pluginName);

    /** The presets folder text from the user settings; when it is missing, empty or
        names no absolute folder, the default takes its place and is stored. Empty
        when there are no user settings. */
    static juce::String settle (juce::ApplicationProperties& properties, const juce::String& pluginName);

    /** Stores a chosen folder; false (nothing stored) for a relative path or without
        user settings. */
    static bool store (juce::ApplicationProperties& properties, const juce::String& folderText);

    /** The folders of a folder text, relative ones left out. */
    static juce::Array<juce::File> foldersOf (const juce::String& folderText);

    /** The first folder of a folder text, or no file. */
    static juce::File firstFolderOf (const juce::String& folderText);

    /** Where choosers start: the first folder, or while it does not exist the nearest
        folder above it that does; a chooser given a missing folder would open in its
        parent with the folder's name as the file name. */
    static juce::File chooserStart (const juce::String& folderText);
};
} // namespace zov
