/*
 * Turns a scanned preset tree into a popup menu by walking its folders recursively; picking a
 * preset hands its file to the caller's callback.
 */
namespace zov
{
juce::PopupMenu PresetMenu::build (const PresetFolderTree& tree, const Chosen& onChosen)
{
    juce::PopupMenu menu;

    if (tree.allPresets().isEmpty())
        menu.addItem (noPresetsText, false, false, nullptr);
    else
        addPresetFolderItems (menu, tree, onChosen);

    if (tree.truncated)
    {
        menu.addSeparator();
        menu.addItem (truncatedText(), false, false, nullptr);
    }

    return menu;
}

void PresetMenu::addPresetFolderItems (juce::PopupMenu& menu, const PresetFolderTree& tree, const Chosen& onChosen)
{
    for (const auto& sub : tree.subfolders)
    {
        juce::PopupMenu subMenu;
        addPresetFolderItems (subMenu, sub, onChosen);
        menu.addSubMenu (sub.getName(), std::move (subMenu), true);
    }

    // The callback and the file are captured by copy, because the menu can outlive both the tree
    // and the arguments.
    for (const auto& preset : tree.presets)
        menu.addItem (PresetNaming::presetNameOf (preset), true, false, [onChosen, preset] { onChosen (preset); });
}
} // namespace zov
