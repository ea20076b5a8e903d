#pragma once

#include <zov_tools/include_zov_tools.h>

/** The plug-in's own items of the settings menu, built from ROOT_TREE on every
    opening: expander maximum gain, mid/side encoding, the detectors' stereo mode,
    F-UG mode and, under "VISUAL", the origin of the dynamics gain display. Each item
    writes its ROOT_TREE property on the message thread, without undo. */
struct OptionMenus
{
    static void addPluginSettingsItems (juce::PopupMenu& menu, juce::ValueTree rootTree);

    static juce::PopupMenu createExpanderMaxMenu (juce::ValueTree rootTree);
    static juce::PopupMenu createMSEncoderMenu (juce::ValueTree rootTree);
    static juce::PopupMenu createStereoModeMenu (juce::ValueTree rootTree);
    static juce::PopupMenu createGainOriginMenu (juce::ValueTree rootTree);
};
