#pragma once

namespace zov
{
/** Shows the menu asynchronously beside the target; each item carries its own action,
    so there is no result callback. */
template <typename ComponentType>
void popMenuAt (const juce::PopupMenu& menu, ComponentType* target)
{
    juce::PopupMenu (menu).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (target));
}
} // namespace zov
