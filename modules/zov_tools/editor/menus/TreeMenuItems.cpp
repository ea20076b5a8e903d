/*
 * Builds menu items whose actions write to a value tree when chosen, possibly long after the menu
 * was built. Toggle items are value items with the opposite value fixed in advance.
 */
namespace zov
{
void TreeMenuItems::addValueItem (juce::PopupMenu& menu, const juce::String& text, juce::ValueTree tree,
                                  const juce::Identifier& property, const juce::var& value, bool ticked,
                                  juce::Colour textColour)
{
    juce::PopupMenu::Item item (text);
    item.setTicked (ticked)
        .setColour (textColour)
        .setAction ([tree, property, value]() mutable
                    {
                        // The captured tree is a handle on the same shared node, so the write
                        // reaches the original tree.
                        if (tree.isValid())
                            tree.setProperty (property, value, nullptr);
                    });
    menu.addItem (std::move (item));
}

void TreeMenuItems::addToggleItem (juce::PopupMenu& menu, const juce::String& text, juce::ValueTree tree,
                                   const juce::Identifier& property)
{
    // A property that is missing reads as false, so its item shows unticked and stores true.
    const bool ticked = tree.isValid() && (bool) tree[property];
    addValueItem (menu, text, tree, property, ! ticked, ticked);
}
} // namespace zov
