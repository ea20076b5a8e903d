#pragma once

namespace zov
{
/** Finds preset files below the presets folders, for the preset list and menu.

    Only regular files (or links to them) with a preset name count: pipes, devices
    and sockets are never listed. Every folder is entered once, by its real path: a
    symbolic link that leads back into a folder already scanned (a loop, or a second
    way to the same folder) is not followed. The scan runs on the message thread, so
    it is bounded: nesting stops at maxDepth, and after maxEntries directory entries
    (of any kind, in all folders together) it stops and marks the tree truncated.
    Hidden files count. Folders and presets are sorted by name, ignoring case, with
    numbers in names compared by value ("Preset 2" before "Preset 10"). */
class PresetScanner
{
public:
    explicit PresetScanner (const PresetNaming& naming);

    /** The folders' presets merged into one tree without a folder of its own: all
        their subfolders, then all the presets lying directly in them. */
    PresetFolderTree scan (const juce::Array<juce::File>& roots) const;

    static constexpr int maxDepth = 32;
    static constexpr int maxEntries = 10000;

private:
    struct Walk
    {
        std::set<std::string> visited;
        int entries = 0;
        bool truncated = false;
    };

    /** False when the folder was not entered: seen before, too deep or unreadable. */
    bool scanInto (PresetFolderTree& tree, const juce::File& folder, int depth, Walk& walk) const;

    const PresetNaming& naming;
};
} // namespace zov
