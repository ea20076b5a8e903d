/*
 * Joins the toolbar to the processor through callbacks and gives its buttons their pictures.
 * connect() supplies state reading and writing, the extra menu items, the label style and the
 * preset tree; setArtwork() touches only images and needs no processor.
 */
#include "QbxToolbarSetup.h"

#include "OptionMenus.h"
#include "PluginProcessor.h"

#include <BinaryData.h>

namespace
{
juce::Image embeddedImage (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

void QbxToolbarSetup::styleToolbarLabel (juce::Label& label)
{
    label.setJustificationType (juce::Justification::centred);
}

void QbxToolbarSetup::connect (QbxToolbar& toolbar, QuillonAudioProcessor& processor)
{
    toolbar.getStateCallback = [&processor] (juce::MemoryBlock& data) { processor.getStateInformation (data); };
    toolbar.setStateCallback = [&processor] (const void* data, int size) { return processor.applyState (data, size); };
    // The tree is captured by value, but a juce::ValueTree is a handle to shared data, so the menu
    // items work on the processor's own state.
    toolbar.settings.addExtraItems = [rootTree = processor.rootTree] (juce::PopupMenu& menu)
    {
        OptionMenus::addPluginSettingsItems (menu, rootTree);
    };
    toolbar.styleLabels (styleToolbarLabel);
    toolbar.setPresetTree (processor.getPresetTree());
}

void QbxToolbarSetup::setArtwork (QbxToolbar& toolbar)
{
    const auto button = embeddedImage (BinaryData::Topbar_Button_png, BinaryData::Topbar_Button_pngSize);
    const auto buttonHover = embeddedImage (BinaryData::Topbar_Button_Hover_png, BinaryData::Topbar_Button_Hover_pngSize);

    // The picture named Hover goes first here, the reverse of the calls below. Swapping the two
    // would exchange the button's resting and mouse-over looks.
    zov::PluginMainToolbar::setButtonImages (toolbar.zoomButton,
                                             embeddedImage (BinaryData::Topbar_Round_Hover_png, BinaryData::Topbar_Round_Hover_pngSize),
                                             embeddedImage (BinaryData::Topbar_Round_png, BinaryData::Topbar_Round_pngSize));
    zov::PluginMainToolbar::setButtonImages (toolbar.presetBoxButton,
                                             embeddedImage (BinaryData::Topbar_Button_Wide_png, BinaryData::Topbar_Button_Wide_pngSize),
                                             embeddedImage (BinaryData::Topbar_Button_Wide_Hover_png, BinaryData::Topbar_Button_Wide_Hover_pngSize));

    for (auto* b : { &toolbar.saveButton, &toolbar.saveAsButton, &toolbar.loadButton, &toolbar.settingsButton })
        zov::PluginMainToolbar::setButtonImages (*b, button, buttonHover);
}
