#pragma once

namespace zov
{
/** The toolbar's settings menu (zov::TopToolbar::SettingsMenu): a caption component
    over the Settings button that builds the menu on every opening, so ticks and texts
    follow the current values, and chooses the presets folder.

    The menu holds the maker's web pages, "Set Presets Folder Path", "Tooltips" while
    onTooltipsChanged is set, and the plug-in's own items from addExtraItems. */
class ToolbarSettingsMenu : public juce::Component
{
public:
    ToolbarSettingsMenu (juce::AudioProcessorValueTreeState& parameters, juce::ApplicationProperties& properties,
                         const juce::String& name, juce::String& presetFolder, juce::Array<juce::File>& presetFiles,
                         bool hideOutlines, const juce::String& presetExtension);
    ~ToolbarSettingsMenu() override;

    void showSettingsMenu();
    juce::PopupMenu buildSettingsMenu();

    /** The "Set Presets Folder Path" item: a folder chooser whose result setPresetsFolder takes. */
    void choosePresetsFolder();
    /** Stores a chosen folder; no file (a cancelled chooser) or a relative path changes nothing. */
    void setPresetsFolder (const juce::File& chosen);

    void mouseMove (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool tooltipsOn = true;
    std::function<void (bool)> onTooltipsChanged;
    std::function<void (juce::PopupMenu&)> addExtraItems;
    std::function<void()> showPatchNotes;
    std::function<void (juce::PopupMenu&)> buildCustomMenu;

    juce::AudioProcessorValueTreeState& parameters;
    juce::Label caption;
    juce::String& presetFolder;
    juce::Array<juce::File>& presetFiles;
    juce::ApplicationProperties& properties;
    juce::String presetExtension;
    std::unique_ptr<juce::FileChooser> folderChooser;
    bool hideOutlines;

    ToolbarServices services = ToolbarServices::createDefault();

private:
    /** A menu action that does nothing once this component is gone. */
    std::function<void()> whileAlive (std::function<void (ToolbarSettingsMenu&)> action);
    void addWebItem (juce::PopupMenu& menu, const juce::String& text, const juce::String& address);

    JUCE_DECLARE_NON_COPYABLE (ToolbarSettingsMenu)
};

/** The inert caption components over the Load, Save As and Save buttons. */
class ToolbarLoadPreset : public ToolbarSettingsMenu
{
public:
    using ToolbarSettingsMenu::ToolbarSettingsMenu;
    void mouseDown (const juce::MouseEvent&) override {}
};

class ToolbarSaveAs : public ToolbarLoadPreset
{
public:
    using ToolbarLoadPreset::ToolbarLoadPreset;
    void mouseDown (const juce::MouseEvent&) override {}
};

class ToolbarSave : public ToolbarLoadPreset
{
public:
    using ToolbarLoadPreset::ToolbarLoadPreset;
    void mouseDown (const juce::MouseEvent&) override {}
};
} // namespace zov
