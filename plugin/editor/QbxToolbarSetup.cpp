#include "QbxToolbarSetup.h"

#include "OptionMenus.h"
#include "PluginProcessor.h"

void QbxToolbarSetup::styleToolbarLabel (juce::Label& label)
{
    label.setJustificationType (juce::Justification::centred);
}

void QbxToolbarSetup::connect (QbxToolbar& toolbar, QuillonAudioProcessor& processor)
{
    toolbar.getStateCallback = [&processor] (juce::MemoryBlock& data) { processor.getStateInformation (data); };
    toolbar.setStateCallback = [&processor] (const void* data, int size) { return processor.applyState (data, size); };
    toolbar.settings.addExtraItems = [rootTree = processor.rootTree] (juce::PopupMenu& menu)
    {
        OptionMenus::addPluginSettingsItems (menu, rootTree);
    };
    toolbar.styleLabels (styleToolbarLabel);
}
