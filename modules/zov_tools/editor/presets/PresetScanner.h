#pragma once

namespace zov
{
/** Finds preset files below the presets folders, for the preset list and menu.

    Every folder is entered once, by its real path: a symbolic link that leads back
    into a folder already scanned (a loop, or a second way to the same folder) is not
    followed, and nesting stops at maxDepth. Hidden files count; nothing is sorted. */
class PresetScanner
{
public:
    explicit PresetScanner (const PresetNaming& naming);

    /** The folders' presets merged into one tree without a folder of its own: all
        their subfolders, then all the presets lying directly in them. */
    PresetFolderTree scan (const juce::Array<juce::File>& roots) const;

    static constexpr int maxDepth = 32;

private:
    /** False when the folder was not entered: seen before, too deep or unreadable. */
    bool scanInto (PresetFolderTree& tree, const juce::File& folder, int depth,
                   std::set<std::string>& visited) const;

    const PresetNaming& naming;
};
} // namespace zov
