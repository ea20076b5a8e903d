/*
 * Walks the preset folders depth first and builds a sorted tree from them. One Walk goes through
 * all roots and levels, so visited folders, the entry count and the stop flag hold for the scan as
 * a whole. Each subfolder is sorted before it is moved into its parent, the merged top level once
 * all roots have added to it.
 */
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

    bool comesBefore (const juce::String& a, const juce::String& b)
    {
        // "Lead" and "lead" tie when case is ignored; the plain comparison then gives them a fixed
        // order.
        const auto order = a.compareNatural (b, false);
        return order != 0 ? order < 0 : a < b;
    }

    void sortByName (PresetFolderTree& tree)
    {
        std::sort (tree.subfolders.begin(), tree.subfolders.end(), [] (const auto& a, const auto& b)
                   { return comesBefore (a.getName(), b.getName()); });

        std::sort (tree.presets.begin(), tree.presets.end(), [] (const juce::File& a, const juce::File& b)
                   {
                       const auto nameA = PresetNaming::presetNameOf (a), nameB = PresetNaming::presetNameOf (b);
                       // "Pad.quillonpatch" and "Pad.xml" show the same name, so the full file
                       // name decides between them.
                       return nameA != nameB ? comesBefore (nameA, nameB) : comesBefore (a.getFileName(), b.getFileName());
                   });
    }
} // namespace

PresetScanner::PresetScanner (const PresetNaming& namingToUse)
    : naming (namingToUse)
{
}

PresetFolderTree PresetScanner::scan (const juce::Array<juce::File>& roots) const
{
    PresetFolderTree merged;
    Walk walk;

    for (const auto& root : roots)
        scanInto (merged, root, 0, walk);

    sortByName (merged);
    merged.truncated = walk.truncated;
    return merged;
}

bool PresetScanner::scanInto (PresetFolderTree& tree, const juce::File& folder, int depth, Walk& walk) const
{
    const auto realPath = realPathOf (folder);

    // The insert comes last: a folder refused for its depth is not marked as visited and can still
    // be entered by a shorter way.
    if (walk.truncated || realPath.empty() || depth > maxDepth || ! walk.visited.insert (realPath).second)
        return false;

    std::error_code error;
    std::filesystem::directory_iterator it (toStdPath (folder), std::filesystem::directory_options::skip_permission_denied, error);

    // Advancing with an error code ends the loop on a failure, where the iterator's ++ would
    // throw.
    for (; ! error && it != std::filesystem::directory_iterator(); it.increment (error))
    {
        // A deeper call may have set the flag, so it is tested first. Entry 10001 sets it, and
        // what was found up to then is kept.
        if (walk.truncated || ++walk.entries > maxEntries)
        {
            walk.truncated = true;
            break;
        }

        // Both tests follow links; the type the directory listing gave saves a stat
        // for every plain entry.
        std::error_code typeError;
        const auto file = fromStdPath (it->path());

        if (it->is_directory (typeError))
        {
            PresetFolderTree sub;
            sub.folder = file;

            // A folder reached before (through a link) is left out rather than shown twice.
            if (scanInto (sub, file, depth + 1, walk))
            {
                sortByName (sub);
                tree.subfolders.push_back (std::move (sub));
            }
        }
        else if (naming.isPresetFile (file) && it->is_regular_file (typeError))
        {
            tree.presets.add (file);
        }
    }

    // Also true for a folder without presets, which therefore stays in the tree.
    return true;
}
} // namespace zov
