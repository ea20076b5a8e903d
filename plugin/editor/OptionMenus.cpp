/*
 * Builds the settings entries as nested popup menus whose ticks show what the tree holds at the
 * moment of building. The entry point appends to a menu the caller owns and the submenus are
 * returned by value, so nothing is kept between openings. Each item is handed the tree and the
 * property it belongs to, together with its value where it stands for one choice.
 */
#include "OptionMenus.h"

#include "SharedConstants.h"

using zov::TreeMenuItems;

void OptionMenus::addPluginSettingsItems (juce::PopupMenu& menu, juce::ValueTree rootTree)
{
    menu.addSubMenu ("Expander Max Gain", createExpanderMaxMenu (rootTree), true);
    menu.addSubMenu ("Mid Side Encoder", createMSEncoderMenu (rootTree), true);
    menu.addSubMenu ("Detector Stereo Mode", createStereoModeMenu (rootTree), true);
    TreeMenuItems::addToggleItem (menu, "F-UG Mode", rootTree, FUGModeIdt);
    menu.addSectionHeader ("VISUAL");
    menu.addSubMenu ("Dynamics Gain Origin", createGainOriginMenu (rootTree), true);
}

juce::PopupMenu OptionMenus::createExpanderMaxMenu (juce::ValueTree rootTree)
{
    // Narrowed to float because the tick below compares floats with a tolerance, not bit for bit.
    const auto current = (float) (double) rootTree[expanderMaxGainIdt];
    // The labels go by position: the first choice is marked as default and the last as the
    // warning, so reordering the list moves them. The list must not be empty.
    const auto defaultGain = expanderMaxGainChoices.front();
    const auto riskyGain = expanderMaxGainChoices.back();
    juce::PopupMenu menu;

    for (const auto gain : expanderMaxGainChoices)
    {
        // Rounding affects the text alone: a choice of 12.04 would read "+12dB" while the item
        // still carries 12.04.
        auto text = "+" + juce::String (juce::roundToInt (gain)) + "dB";

        if (gain == defaultGain)
            text << " (Default)";
        else if (gain == riskyGain)
            text << " (WARNING)";

        TreeMenuItems::addValueItem (menu, text, rootTree, expanderMaxGainIdt, gain,
                                     zov::approximatelyEqualJuce8 ((float) gain, current),
                                     gain == riskyGain ? juce::Colours::red : juce::Colour());
    }

    return menu;
}

juce::PopupMenu OptionMenus::createMSEncoderMenu (juce::ValueTree rootTree)
{
    const auto midSide = rootTree.getChildWithName (midSideTreeIdt);
    juce::PopupMenu menu;
    TreeMenuItems::addToggleItem (menu, "Encode Input", midSide, msEncodeInIdt);
    TreeMenuItems::addToggleItem (menu, "Encode Output", midSide, msEncodeOutIdt);
    return menu;
}

juce::PopupMenu OptionMenus::createStereoModeMenu (juce::ValueTree rootTree)
{
    const auto stereoMode = rootTree.getChildWithName (stereoModeTreeIdt);
    // Without the child tree the first mode is ticked. A child that lacks the property reads as 0.
    const auto mode = stereoMode.isValid() ? (int) stereoMode[stereoModeIdt] : stereoModes.first;
    juce::PopupMenu menu;

    for (int value = stereoModes.first; value <= stereoModes.last(); ++value)
        TreeMenuItems::addValueItem (menu, stereoModes.nameOf (value), stereoMode, stereoModeIdt, value, value == mode);

    return menu;
}

juce::PopupMenu OptionMenus::createGainOriginMenu (juce::ValueTree rootTree)
{
    const auto origin = (int) rootTree[gainOriginIdt];
    juce::PopupMenu menu;

    for (int value = gainOrigins.first; value <= gainOrigins.last(); ++value)
        TreeMenuItems::addValueItem (menu, gainOrigins.nameOf (value), rootTree, gainOriginIdt, value, value == origin);

    return menu;
}
