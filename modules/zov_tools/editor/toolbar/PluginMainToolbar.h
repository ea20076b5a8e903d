#pragma once

namespace zov
{
/** The toolbar with image buttons: zoom, the preset box, Save, Save As, Load and
    Settings, with text labels over the last four; the zoom menu; and saving.

    Saving writes exactly the bytes getStateCallback produces, through a temporary
    file renamed over the preset, so a failed save leaves the old preset as it was;
    a failure is reported and changes neither the name shown nor the current file.
    Save As adds the preset extension to a name typed without it and asks before
    replacing an existing file. */
class PluginMainToolbar : public TopToolbar
{
public:
    PluginMainToolbar (juce::AudioProcessorValueTreeState& parameters, juce::ApplicationProperties& properties,
                       const juce::String& pluginName, const juce::String& patchNotes, bool hideOutlines);
    ~PluginMainToolbar() override;

    /** Installs the six buttons' click actions. */
    void setUpButtons();

    /** Calls style at once on the preset-name label, then on each button label. */
    void styleLabels (const std::function<void (juce::Label&)>& style);

    void openLoadDialog();
    void savePreset();
    void savePresetAs();

    void showZoomMenu();
    juce::PopupMenu buildZoomMenu();
    /** Stores the percentage as "SCALE" and gives every open editor the scale
        (percent + zoomOffset) / 100. */
    void applyZoom (int percent);

    /** The toolbar's image rule: images stretched to the button, fully opaque, darkened
        while the mouse is over, every pixel clickable. */
    static void setButtonImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& overAndDown);

    void mouseDown (const juce::MouseEvent&) override {}
    void resized() override;

    juce::OwnedArray<juce::Label> labels;
    juce::ImageButton zoomButton, presetBoxButton, settingsButton, loadButton, saveAsButton, saveButton;
    WindowOpenGLContext* windowContext = nullptr;
    juce::AudioProcessorEditor* editor = nullptr;
    int zoomOffset = 25;
    float presetBoxWidthFactor = 1.5f;

    /** Fills the block with the state to save. */
    std::function<void (juce::MemoryBlock&)> getStateCallback;
    std::unique_ptr<juce::FileChooser> fileChooser;

protected:
    /** The buttons under the four labels, in the labels' order: Save, Save As, Load, Settings. */
    std::array<juce::ImageButton*, 4> labelledButtons() noexcept;
    void placeLabelsOverButtons();

private:
    void saveAsChosen (const juce::File& chosen);
    void writePresetTo (juce::File file);

    JUCE_DECLARE_NON_COPYABLE (PluginMainToolbar)
};
} // namespace zov
