#pragma once

namespace zov
{
/** One folder of a preset scan: its subfolders (each scanned the same way) and the
    preset files that lie directly in it, both sorted by name. */
struct PresetFolderTree
{
    juce::File folder;
    std::vector<PresetFolderTree> subfolders;
    juce::Array<juce::File> presets;

    /** Set on a scan's tree when the scan stopped at its cap: presets may be missing. */
    bool truncated = false;

    /** Every preset of the tree: this folder's, then each subfolder's, depth first. */
    juce::Array<juce::File> allPresets() const;

    /** Folders with one name come from different roots only. */
    juce::String getName() const { return folder.getFileName(); }

private:
    void collectPresets (juce::Array<juce::File>& into) const;
};
} // namespace zov
