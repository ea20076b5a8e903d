#pragma once

namespace zov
{
/** The library's toolbar: the current preset's name, the caption components of the
    settings menu and the preset buttons, and the preset operations behind them.

    The toolbar never interprets a preset: loading hands the file's bytes to
    setStateCallback, which applies them and reports whether the plug-in accepted
    them. A preset that is unreadable, too large, has a root tag that the settings'
    "SaveDataAppTag" does not list, or is refused by the plug-in, is reported as
    "Invalid Save Data" and changes nothing: neither the state, the name shown nor
    the current file. Old-format presets (".xml") are resaved under the preset
    extension when the user agrees.

    The current preset lives in presetTree when one is given (the plug-in keeps it
    with its state, so it outlives the editor and a host's save and reload): the
    label and currentPresetFile follow it.

    Dialogs, choosers and menus go through services, so tests replace them. */
class TopToolbar : public juce::Component,
                   private juce::ValueTree::Listener
{
public:
    using SettingsMenu = ToolbarSettingsMenu;
    using LoadPreset = ToolbarLoadPreset;
    using SaveAs = ToolbarSaveAs;
    using Save = ToolbarSave;

    TopToolbar (juce::AudioProcessorValueTreeState& parameters, juce::ApplicationProperties& properties,
                const juce::String& pluginName, const juce::String& patchNotes, bool hideOutlines);
    ~TopToolbar() override;

    /** Settles presetFolder from the settings and lists the presets below it. */
    void getPresetFiles();

    /** The preset box's click: the preset menu, built from a fresh scan. */
    void showPresetDropdown();
    juce::PopupMenu buildPresetMenu();

    /** Loads a preset of either format; other files, folders and missing files are ignored. */
    void loadPresetFile (const juce::File& file);

    /** Records the current preset: on presetTree when it is valid, else in the label. */
    void setPresetNameAndFile (const juce::String& name, const juce::File& file);

    /** Keeps the current preset in the tree from now on and shows the one it holds:
        its name (or "No Preset"), and its file for Save. A file that has gone keeps
        its name shown; Save then asks for a file. */
    void setPresetTree (juce::ValueTree tree);

    /** Replaces the dialogs, choosers and menus of the toolbar and its caption components. */
    virtual void setServices (const ToolbarServices& newServices);
    const ToolbarServices& getServices() const noexcept { return services; }

    void mouseMove (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::String pluginName;
    juce::String presetFolder;
    const juce::String presetExtension;
    static constexpr const char* noPresetText = "No Preset";
    juce::Label presetNameLabel { "presentName", noPresetText };
    SettingsMenu settings;
    LoadPreset loadPreset;
    SaveAs saveAs;
    Save save;
    juce::File currentPresetFile;
    juce::Array<juce::File> presetFiles;
    juce::ApplicationProperties& properties;
    juce::String patchNotes;
    juce::AudioProcessorValueTreeState& parameters;
    juce::ValueTree presetTree;
    bool hideOutlines;

    /** Applies a loaded preset's bytes; returns false when the plug-in refused them. */
    std::function<bool (const void* data, int sizeInBytes)> setStateCallback;

protected:
    /** A function for later (a menu item, a dialog's answer) that does nothing once
        the toolbar is gone. */
    template <typename Self, typename Fn>
    static auto whileAlive (Self* self, Fn fn)
    {
        return [safe = juce::Component::SafePointer<Self> (self), fn = std::move (fn)] (auto&&... args)
        {
            if (safe != nullptr)
                fn (*safe, std::forward<decltype (args)> (args)...);
        };
    }

    void reportSaveFailed (const juce::File& file, const juce::String& reason);
    /** Asks before a file that exists is replaced; replace runs only on "Okay", so it
        should be made with whileAlive. */
    void askBeforeReplacing (const juce::File& file, std::function<void()> replace);

    const PresetNaming naming { presetExtension };
    ToolbarServices services = ToolbarServices::createDefault();

private:
    PresetFolderTree scanPresets();
    void loadCurrentFormat (const juce::File& file);
    void convertOldPreset (const juce::File& oldFile, bool mayReplaceExisting);
    bool applyPresetData (const juce::MemoryBlock& data);
    juce::String acceptedTags() const;
    void reportInvalidSaveData();
    void showPresetOfTree();
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    JUCE_DECLARE_NON_COPYABLE (TopToolbar)
};
} // namespace zov
