/*
 * Flattens a folder tree into one array that the recursion fills in place, keeping each folder's
 * order.
 */
namespace zov
{
juce::Array<juce::File> PresetFolderTree::allPresets() const
{
    juce::Array<juce::File> all;
    collectPresets (all);
    return all;
}

void PresetFolderTree::collectPresets (juce::Array<juce::File>& into) const
{
    into.addArray (presets);

    for (const auto& sub : subfolders)
        sub.collectPresets (into);
}
} // namespace zov
