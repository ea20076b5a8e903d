/*
 * Connects preset files, the plug-in's state and the preset name shown. Each menu opening scans
 * the folders again; a picked preset passes checks on its name, link target and file type, then,
 * for the old format, a question and a conversion, before its tag is checked and its data applied.
 * A load changes the name and current file after the data was applied. Once a preset tree is set,
 * both are read from it. Answers from menus and dialogs may come late, so their callbacks go
 * through whileAlive.
 */
namespace zov
{
// The four captions receive references to presetFolder and presetFiles, so a folder chosen in the
// settings menu lands directly in this object.
TopToolbar::TopToolbar (juce::AudioProcessorValueTreeState& params, juce::ApplicationProperties& props,
                        const juce::String& name, const juce::String& notes, bool hide)
    : pluginName (name),
      presetExtension (PresetNaming::extensionFor (name)),
      settings (params, props, "Settings", presetFolder, presetFiles, hide, presetExtension),
      loadPreset (params, props, "Load Preset", presetFolder, presetFiles, hide, presetExtension),
      saveAs (params, props, "Save As", presetFolder, presetFiles, hide, presetExtension),
      save (params, props, "Save", presetFolder, presetFiles, hide, presetExtension),
      properties (props),
      patchNotes (notes),
      parameters (params),
      hideOutlines (hide)
{
    for (auto* child : std::initializer_list<juce::Component*> { &settings, &loadPreset, &saveAs, &save, &presetNameLabel })
        addAndMakeVisible (child);

    presetNameLabel.setInterceptsMouseClicks (false, false);

    if (! hideOutlines)
    {
        presetNameLabel.setFont (makeLegacyFont (13.0f));
        presetNameLabel.setJustificationType (juce::Justification::centred);
    }

    // This first scan is run for its side effect of filling presetFolder and presetFiles; the tree
    // it returns is dropped.
    getPresetFiles();
}

TopToolbar::~TopToolbar()
{
    presetTree.removeListener (this);
}

void TopToolbar::setServices (const ToolbarServices& newServices)
{
    services = newServices;

    // Each caption keeps its own copy of the services, so without this loop the settings menu
    // would go on using the earlier ones.
    for (auto* caption : std::initializer_list<SettingsMenu*> { &settings, &loadPreset, &saveAs, &save })
        caption->services = newServices;
}

//==============================================================================
PresetFolderTree TopToolbar::scanPresets()
{
    const auto settled = PresetFolder::settle (properties, pluginName);

    // Without a settled folder the result is an empty tree, while presetFolder and presetFiles
    // keep their previous contents.
    if (settled.isEmpty())
        return {};

    presetFolder = settled;
    auto tree = PresetScanner (naming).scan (PresetFolder::foldersOf (presetFolder));
    presetFiles = tree.allPresets();
    return tree;
}

void TopToolbar::getPresetFiles()
{
    scanPresets();
}

juce::PopupMenu TopToolbar::buildPresetMenu()
{
    auto menu = PresetMenu::build (scanPresets(), whileAlive (this, [] (TopToolbar& self, const juce::File& preset)
                                                              { self.loadPresetFile (preset); }));
    menu.setLookAndFeel (&getLookAndFeel());
    return menu;
}

void TopToolbar::showPresetDropdown()
{
    services.showMenu (buildPresetMenu(), &presetNameLabel);
}

//==============================================================================
juce::String TopToolbar::acceptedTags() const
{
    // Passing true makes JUCE return the user settings when the common ones are read-only.
    auto* common = properties.getCommonSettings (true);
    return common != nullptr ? common->getValue (saveDataTagIdt.toString()) : juce::String();
}

void TopToolbar::loadPresetFile (const juce::File& file)
{
    if (! naming.isPresetFile (file) || file.getFileName().isEmpty())
        return;

    juce::File target;

    if (const auto resolved = PresetFileIO::resolveLinks (file, target); resolved.failed())
    {
        services.showMessage (ToolbarMessages::notOpenedTitle, ToolbarMessages::notOpened (file, resolved.getErrorMessage()));
        return;
    }

    // JUCE's existence test misses sockets, which must still be refused below.
    std::error_code error;
    const auto status = std::filesystem::status (toStdPath (target), error);

    // The error_code overload does not throw, and a status that could not be determined counts as
    // not existing. A missing file or a folder is ignored without a message.
    if (! std::filesystem::exists (status) || std::filesystem::is_directory (status))
        return;

    // Reading a pipe or a device could wait for ever on the message thread.
    if (! PresetFileIO::isRegularFile (target))
    {
        services.showMessage (ToolbarMessages::notOpenedTitle,
                              ToolbarMessages::notOpened (file, "it is not a regular file but a pipe, device or socket"));
        return;
    }

    // Declining leaves everything as it was. The first conversion attempt passes false, so an
    // existing file at the new name leads to a second question.
    if (naming.isOldFormat (file))
    {
        services.askOkCancel (ToolbarMessages::oldFormatTitle, ToolbarMessages::oldFormat, this,
                              whileAlive (this, [file] (TopToolbar& self, bool okay)
                                          {
                                              if (okay)
                                                  self.convertOldPreset (file, false);
                                          }));
        return;
    }

    loadCurrentFormat (file);
}

void TopToolbar::loadCurrentFormat (const juce::File& file)
{
    juce::MemoryBlock data;

    // The order matters: the tag check needs data that was read, and the state is touched after
    // the tag was accepted. All three failures give the same message.
    if (PresetFileIO::read (file, data) != PresetFileIO::ReadResult::ok
        || ! SaveDataTag::isAccepted (acceptedTags(), data)
        || ! applyPresetData (data))
    {
        reportInvalidSaveData();
        return;
    }

    setPresetNameAndFile (PresetNaming::presetNameOf (file), file);
    // With a valid preset tree the call above has already set this from the tree; without one it
    // changes just the label, so the file is recorded here.
    currentPresetFile = file;
}

void TopToolbar::convertOldPreset (const juce::File& oldFile, bool mayReplaceExisting)
{
    OldPresetConversion conversion (oldFile, naming);

    switch (conversion.run (acceptedTags(), mayReplaceExisting))
    {
        case OldPresetConversion::Result::converted:
            loadCurrentFormat (conversion.getNewFile());
            break;

        case OldPresetConversion::Result::notAccepted:
            reportInvalidSaveData();
            break;

        // Okay runs the whole conversion again from the old file, this time allowed to replace;
        // Cancel ends it with nothing loaded.
        case OldPresetConversion::Result::targetExists:
            askBeforeReplacing (conversion.getNewFile(),
                                whileAlive (this, [oldFile] (TopToolbar& self) { self.convertOldPreset (oldFile, true); }));
            break;

        case OldPresetConversion::Result::writeFailed:
            reportSaveFailed (conversion.getNewFile(), conversion.getFailure());
            break;
    }
}

bool TopToolbar::applyPresetData (const juce::MemoryBlock& data)
{
    // A false from the callback reaches the user as the invalid-data message.
    if (setStateCallback)
        return setStateCallback (data.getData(), (int) data.getSize());

    // Without a callback the preset is taken as the parameter store's own state.
    const auto xml = juce::parseXML (data.toString());

    // replaceState swaps the whole parameter tree, so XML whose root tag differs from the tree's
    // type, ignoring case, is refused first.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
        return false;

    parameters.replaceState (juce::ValueTree::fromXml (*xml));
    return true;
}

void TopToolbar::setPresetNameAndFile (const juce::String& name, const juce::File& file)
{
    if (! presetTree.isValid())
    {
        presetNameLabel.setText (name, juce::sendNotificationAsync);
        return;
    }

    // A changed property calls valueTreePropertyChanged at once, so after this line the new name
    // can briefly stand beside the old file location until the next line corrects it. The null
    // undo manager keeps both changes out of the undo history.
    presetTree.setProperty (currentPresetNameIdt, name, nullptr);
    presetTree.setProperty (currentPresetFileLocationIdt, file.getFullPathName(), nullptr);
    // An unchanged tree notifies nobody, yet the label must show what was loaded.
    showPresetOfTree();
}

void TopToolbar::setPresetTree (juce::ValueTree tree)
{
    // Listeners belong to the ValueTree object, not to its data. Taking this one off during the
    // assignment avoids a redirect callback; the label is refreshed once at the end.
    presetTree.removeListener (this);
    presetTree = std::move (tree);
    presetTree.addListener (this);
    showPresetOfTree();
}

void TopToolbar::showPresetOfTree()
{
    if (! presetTree.isValid())
        return;

    const auto name = presetTree[currentPresetNameIdt].toString();
    const auto location = presetTree[currentPresetFileLocationIdt].toString();

    presetNameLabel.setText (name.isNotEmpty() ? name : juce::String (noPresetText), juce::sendNotificationAsync);
    // juce::File expects an absolute path, so a missing or relative location becomes an empty
    // File.
    currentPresetFile = juce::File::isAbsolutePath (location) ? juce::File (location) : juce::File();
}

void TopToolbar::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    // Changes in child trees arrive here too; the comparison lets through those made on the preset
    // tree itself.
    if (tree == presetTree)
        showPresetOfTree();
}

//==============================================================================
void TopToolbar::reportInvalidSaveData()
{
    services.showMessage (ToolbarMessages::invalidSaveDataTitle, ToolbarMessages::invalidSaveData);
}

void TopToolbar::reportSaveFailed (const juce::File& file, const juce::String& reason)
{
    services.showMessage (ToolbarMessages::saveFailedTitle, ToolbarMessages::saveFailed (file, reason));
}

void TopToolbar::askBeforeReplacing (const juce::File& file, std::function<void()> replace)
{
    services.askOkCancel (ToolbarMessages::replacePresetTitle, ToolbarMessages::replacePreset (file), this,
                          [replace = std::move (replace)] (bool okay)
                          {
                              if (okay)
                                  replace();
                          });
}

//==============================================================================
void TopToolbar::mouseMove (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void TopToolbar::paint (juce::Graphics& g)
{
    if (hideOutlines)
        return;

    g.setColour (juce::Colours::white);
    g.drawRect (presetNameLabel.getBounds().toFloat(), 1.0f);
}

void TopToolbar::resized()
{
    // The width is split into 5.5 units, 1.5 for the name and one for each caption. At width 550 a
    // unit is 100: the name takes 0 to 150, and the captions start at 150, 250, 350 and 450.
    const auto unit = getWidth() / 5.5;
    const auto height = getHeight();

    presetNameLabel.setBounds (0, 0, (int) (1.5 * unit), height);

    auto x = presetNameLabel.getRight();

    for (auto* caption : std::initializer_list<juce::Component*> { &save, &saveAs, &loadPreset, &settings })
    {
        caption->setBounds (x, 0, (int) unit, height);
        // Continuing from the previous right edge leaves no gaps when widths are truncated; the
        // rest falls at the right end. At width 600 the name gets 163 and each caption 109, ending
        // at 599.
        x = caption->getRight();
    }
}
} // namespace zov
