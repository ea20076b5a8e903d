/*
 * Connects the toolbar's buttons to loading and saving presets, the settings menu and the zoom,
 * and lays them out in one row. Save and Save As both end in writePresetTo, which names the preset
 * first, then fetches the state and writes it, and undoes the naming if that fails. Zoom is kept
 * as a plain percentage, with zoomOffset added when it is compared or applied. The captions and
 * their buttons are matched by position, so the two lists must keep the same order.
 */
namespace zov
{
PluginMainToolbar::PluginMainToolbar (juce::AudioProcessorValueTreeState& params, juce::ApplicationProperties& props,
                                      const juce::String& name, const juce::String& notes, bool hide)
    : TopToolbar (params, props, name, notes, hide)
{
    // The order has to be that of labelledButtons: placeLabelsOverButtons gives label i the bounds
    // of button i.
    for (const auto& [labelName, text] : { std::pair { "save", "Save" }, std::pair { "saveAs", "Save As" },
                                           std::pair { "loadPreset", "Load" }, std::pair { "settings", "Settings" } })
        labels.add (new juce::Label (labelName, text));

    setUpButtons();

    zoomButton.setTooltip ("Zoom");
    // The button opens a menu and has no on or off state to keep.
    zoomButton.setClickingTogglesState (false);
    addAndMakeVisible (zoomButton);
    zoomButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    for (auto* button : { &presetBoxButton, &saveButton, &saveAsButton, &loadButton, &settingsButton })
    {
        addAndMakeVisible (button);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    for (auto* label : labels)
    {
        // The labels lie exactly over their buttons, so they must let clicks through to them.
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }

    // The name label shares its bounds with presetBoxButton, which was added after it or may cover
    // it; false leaves the keyboard focus where it is.
    presetNameLabel.toFront (false);

    for (auto* caption : std::initializer_list<juce::Component*> { &settings, &save, &saveAs, &loadPreset })
        caption->setInterceptsMouseClicks (false, false);
}

PluginMainToolbar::~PluginMainToolbar() = default;

void PluginMainToolbar::setUpButtons()
{
    presetBoxButton.onClick = [this] { showPresetDropdown(); };
    settingsButton.onClick = [this] { settings.showSettingsMenu(); };
    saveAsButton.onClick = [this] { savePresetAs(); };
    saveButton.onClick = [this] { savePreset(); };
    loadButton.onClick = [this] { openLoadDialog(); };
    zoomButton.onClick = [this] { showZoomMenu(); };
}

void PluginMainToolbar::styleLabels (const std::function<void (juce::Label&)>& style)
{
    style (presetNameLabel);

    for (auto* label : labels)
        style (*label);
}

void PluginMainToolbar::setButtonImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& overAndDown)
{
    // The three flags keep the button's size, scale the images with it and let them stretch out of
    // proportion. The hover state uses the same image as the pressed one, darkened by black with
    // an alpha of 76 out of 255. The final 0 makes transparent pixels clickable too.
    button.setImages (false, true, false,
                      normal, 1.0f, juce::Colours::transparentBlack,
                      overAndDown, 1.0f, juce::Colour (0x4c000000),
                      overAndDown, 1.0f, juce::Colours::transparentBlack,
                      0.0f);
}

//==============================================================================
void PluginMainToolbar::openLoadDialog()
{
    getPresetFiles();

    // The chooser for loading offers both formats, the one for saving only the current one.
    const ToolbarServices::FileRequest request { "Load Preset", PresetFolder::chooserStart (presetFolder),
                                                 naming.chooserPatterns (true),
                                                 juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles };

    services.chooseFile (fileChooser, request, whileAlive (this, [] (PluginMainToolbar& self, const juce::File& chosen)
                                                           { self.loadPresetFile (chosen); }));
}

void PluginMainToolbar::savePreset()
{
    // Without a current file, or when it has been deleted since, Save turns into Save As.
    // triggerClick posts the click, so the chooser opens after this method has returned.
    if (currentPresetFile.existsAsFile() && currentPresetFile.getFileName().isNotEmpty())
        writePresetTo (currentPresetFile);
    else
        saveAsButton.triggerClick();
}

void PluginMainToolbar::savePresetAs()
{
    // A chooser given a folder that does not exist opens in its parent with the
    // folder's name as the file name; the first save must land in the folder itself.
    PresetFolder::firstFolderOf (presetFolder).createDirectory();

    const ToolbarServices::FileRequest request { "Save Preset As", PresetFolder::chooserStart (presetFolder),
                                                 naming.chooserPatterns (false),
                                                 juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles };

    services.chooseFile (fileChooser, request, whileAlive (this, [] (PluginMainToolbar& self, const juce::File& chosen)
                                                           { self.saveAsChosen (chosen); }));
}

void PluginMainToolbar::saveAsChosen (const juce::File& chosen)
{
    // An empty juce::File has no name, so there is nothing to save to.
    if (chosen.getFileName().isEmpty())
        return;

    // The extension is added before the test for an existing file, so that the question concerns
    // the file that will be written: for "Bass" that is "Bass.quillonpatch", not the name as
    // typed.
    const auto target = naming.withPresetExtension (chosen);

    // The callback holds its own copy of target, since the answer may come after this method has
    // ended.
    if (target.exists())
        askBeforeReplacing (target, whileAlive (this, [target] (PluginMainToolbar& self) { self.writePresetTo (target); }));
    else
        writePresetTo (target);
}

// By value: the file is often currentPresetFile itself, which naming the preset resets.
void PluginMainToolbar::writePresetTo (juce::File file)
{
    // The state written names the preset it is saved as; a failed save puts the
    // previous preset back.
    const auto previousName = presetTree[currentPresetNameIdt], previousLocation = presetTree[currentPresetFileLocationIdt];
    const auto previousLabel = presetNameLabel.getText();
    const auto previousFile = currentPresetFile;

    // Without a valid tree there is no name for the state to carry, so naming waits until the
    // write has succeeded.
    if (presetTree.isValid())
        setPresetNameAndFile (PresetNaming::presetNameOf (file), file);

    juce::MemoryBlock data;

    // Without a callback the block stays empty, which is treated as a failed save below.
    if (getStateCallback)
        getStateCallback (data);

    // Without state to write, an existing preset must not be emptied.
    const auto written = data.isEmpty() ? juce::Result::fail ("there was no state to write")
                                        : PresetFileIO::writeReplacing (file, data);

    if (written.failed())
    {
        if (presetTree.isValid())
        {
            // Written straight to the tree without an undo manager, so putting the old values back
            // adds no undo step.
            presetTree.setProperty (currentPresetNameIdt, previousName, nullptr);
            presetTree.setProperty (currentPresetFileLocationIdt, previousLocation, nullptr);
        }

        presetNameLabel.setText (previousLabel, juce::sendNotificationAsync);
        // The next Save must go to the previous preset again, not to the file that could not be
        // written.
        currentPresetFile = previousFile;
        reportSaveFailed (file, written.getErrorMessage());
        return;
    }

    // Naming resets currentPresetFile, so the file is assigned after it; in the other order the
    // next Save would find no file and open the chooser.
    setPresetNameAndFile (PresetNaming::presetNameOf (file), file);
    currentPresetFile = file;
}

//==============================================================================
juce::PopupMenu PluginMainToolbar::buildZoomMenu()
{
    // NaN stands for an unknown zoom: it equals no number, so it matches none of the entries. A
    // scale factor of 1.25 gives 125.
    const auto shownPercent = windowContext != nullptr ? windowContext->scaleFactor.load() * 100.0f
                                                       : std::numeric_limits<float>::quiet_NaN();
    juce::PopupMenu menu;

    // The entry shows the plain percentage, while the tick compares it with the offset added: were
    // zoomOffset 10, "100%" would be ticked at a scale of 1.1.
    for (const auto percent : ZoomLevels::percentages())
        menu.addItem (juce::String (percent) + "%", true, approximatelyEqualJuce8 (shownPercent, (float) (zoomOffset + percent)),
                      whileAlive (this, [percent] (PluginMainToolbar& self) { self.applyZoom (percent); }));

    return menu;
}

void PluginMainToolbar::showZoomMenu()
{
    services.showMenu (buildZoomMenu(), &zoomButton);

    // The menu can take the mouse before the button notices it leaving, which would leave the
    // button drawn as hovered or pressed.
    if (zoomButton.getState() != juce::Button::buttonNormal)
        zoomButton.setState (juce::Button::buttonNormal);
}

void PluginMainToolbar::applyZoom (int percent)
{
    // Stored without the offset, as the menu shows it; storing the sum would add the offset a
    // second time when the value is applied.
    ZoomLevels::storePercent (properties, percent);
    // The sum must match the one buildZoomMenu compares with, or the tick would miss the chosen
    // entry.
    const auto scale = (float) (percent + zoomOffset) * 0.01f;

    // An Editor passes the scale to its manager for all editors, another editor type is scaled
    // alone. Without an editor only the stored percentage changes.
    if (auto* zovEditor = dynamic_cast<Editor*> (editor))
        zovEditor->editorManager->rescaleAllEditors (scale);
    else if (editor != nullptr)
        editor->setScaleFactor (scale);
}

//==============================================================================
void PluginMainToolbar::resized()
{
    // The base class lays out first, so the bounds set below have the last word.
    TopToolbar::resized();

    const auto width = getWidth();
    const auto height = getHeight();
    // A width of 1000 with a factor of 2 gives a box of 400 and leaves 150 for each of the four
    // buttons.
    const auto boxWidth = presetBoxWidthFactor * (width / 5.0);
    const auto rest = (width - boxWidth) * 0.25;

    presetNameLabel.setBounds (0, 0, (int) boxWidth, height);
    presetBoxButton.setBounds (presetNameLabel.getBounds());

    auto x = presetNameLabel.getRight();

    for (auto* button : labelledButtons())
    {
        // Each button starts at the right edge of the one before, so rounding down opens no gaps
        // between them and the loss gathers at the right: at width 1003 and factor 2 the box is
        // 401, the buttons are 150 each, and 2 pixels stay free.
        button->setBounds (x, 0, (int) rest, height);
        x = button->getRight();
    }

    // The labels copy the buttons' bounds, so this has to follow the loop.
    placeLabelsOverButtons();
}

// This order sets both the row from left to right and the label each button gets, so a change here
// needs the same change in the constructor's label list.
std::array<juce::ImageButton*, 4> PluginMainToolbar::labelledButtons() noexcept
{
    return { &saveButton, &saveAsButton, &loadButton, &settingsButton };
}

void PluginMainToolbar::placeLabelsOverButtons()
{
    const auto buttons = labelledButtons();

    for (size_t i = 0; i < buttons.size(); ++i)
        labels[(int) i]->setBounds (buttons[i]->getBounds());
}
} // namespace zov
