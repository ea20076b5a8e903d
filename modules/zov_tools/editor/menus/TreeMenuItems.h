#pragma once

namespace zov
{
/** Menu items that write a value-tree property when chosen, without undo. A write of
    the value already stored notifies nobody. Items on an invalid tree show unticked
    and do nothing. */
struct TreeMenuItems
{
    /** An item that stores value under property; ticked as the caller decides. */
    static void addValueItem (juce::PopupMenu& menu, const juce::String& text, juce::ValueTree tree,
                              const juce::Identifier& property, const juce::var& value, bool ticked,
                              juce::Colour textColour = {});

    /** An item ticked while the property is true, storing the opposite of the tick
        it showed, so a choice always does what the user saw. */
    static void addToggleItem (juce::PopupMenu& menu, const juce::String& text, juce::ValueTree tree,
                               const juce::Identifier& property);
};
} // namespace zov
