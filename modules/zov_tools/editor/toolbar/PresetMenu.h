#pragma once

namespace zov
{
/** The preset menu built from a scanned preset tree: at every level the folder
    submenus first, then the presets, each in the order the scan found them. A
    folder without presets shows as a disabled submenu; a tree without any preset
    gives the single disabled item "No Presets Found". A scan that stopped at its
    cap ends the menu with a disabled note saying so. */
struct PresetMenu
{
    using Chosen = std::function<void (const juce::File& preset)>;

    static juce::PopupMenu build (const PresetFolderTree& tree, const Chosen& onChosen);

    static constexpr const char* noPresetsText = "No Presets Found";
    static juce::String truncatedText()
    {
        return "Only the first " + juce::String (PresetScanner::maxEntries) + " entries of the presets folder were searched";
    }

private:
    static void addPresetFolderItems (juce::PopupMenu& menu, const PresetFolderTree& tree, const Chosen& onChosen);
};
} // namespace zov
