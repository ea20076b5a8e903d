namespace zov
{
namespace
{
    // The folder's path with links resolved, so two ways to one folder compare equal.
    std::string realPathOf (const juce::File& folder)
    {
        std::error_code error;
        const auto real = std::filesystem::canonical (toStdPath (folder), error);
        return error ? std::string() : real.u8string();
    }
} // namespace

PresetScanner::PresetScanner (const PresetNaming& namingToUse)
    : naming (namingToUse)
{
}

PresetFolderTree PresetScanner::scan (const juce::Array<juce::File>& roots) const
{
    PresetFolderTree merged;
    std::set<std::string> visited;

    for (const auto& root : roots)
        scanInto (merged, root, 0, visited);

    return merged;
}

bool PresetScanner::scanInto (PresetFolderTree& tree, const juce::File& folder, int depth,
                              std::set<std::string>& visited) const
{
    const auto realPath = realPathOf (folder);

    if (realPath.empty() || depth > maxDepth || ! visited.insert (realPath).second)
        return false;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();

        if (entry.isDirectory())
        {
            PresetFolderTree sub;
            sub.folder = file;

            // A folder reached before (through a link) is left out rather than shown twice.
            if (scanInto (sub, file, depth + 1, visited))
                tree.subfolders.push_back (std::move (sub));
        }
        else if (naming.isPresetFile (file))
        {
            tree.presets.add (file);
        }
    }

    return true;
}
} // namespace zov
