/*
 * Builds the settings popup afresh for each opening, from the stored links and the optional
 * callbacks, and lets the user pick the presets folder. Menu actions and the folder chooser finish
 * later, so they reach this component through safe pointers. A chosen folder goes both into the
 * string shared by reference with the owner and into the stored properties.
 */
namespace zov
{
ToolbarSettingsMenu::ToolbarSettingsMenu (juce::AudioProcessorValueTreeState& params, juce::ApplicationProperties& props,
                                          const juce::String& name, juce::String& folder, juce::Array<juce::File>& files,
                                          bool hide, const juce::String& extension)
    : juce::Component (name),
      parameters (params),
      presetFolder (folder),
      presetFiles (files),
      properties (props),
      presetExtension (extension),
      hideOutlines (hide)
{
    caption.setText (getName(), juce::sendNotification);
    // The label fills the whole component, so it has to let clicks through to reach the component
    // itself.
    caption.setInterceptsMouseClicks (false, false);
    caption.setFont (makeLegacyFont (12.0f));
    caption.setJustificationType (juce::Justification::centred);

    if (! hideOutlines)
        addAndMakeVisible (caption);
}

ToolbarSettingsMenu::~ToolbarSettingsMenu() = default;

std::function<void()> ToolbarSettingsMenu::whileAlive (std::function<void (ToolbarSettingsMenu&)> action)
{
    // The SafePointer turns null when the component is deleted, so an item picked after that does
    // nothing instead of using a dangling pointer.
    return [safe = juce::Component::SafePointer<ToolbarSettingsMenu> (this), action = std::move (action)]
    {
        if (safe != nullptr)
            action (*safe);
    };
}

void ToolbarSettingsMenu::addWebItem (juce::PopupMenu& menu, const juce::String& text, const juce::String& address)
{
    // A link without an address stays in the menu but is greyed out.
    menu.addItem (text, address.isNotEmpty(), false, whileAlive ([address] (auto& self) { self.services.openWebPage (address); }));
}

juce::PopupMenu ToolbarSettingsMenu::buildSettingsMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());

    // A custom menu replaces the standard one entirely: neither the links nor the items from
    // addExtraItems are added.
    if (buildCustomMenu)
    {
        buildCustomMenu (menu);
        return menu;
    }

    const auto links = WebLinks::read (properties);

    menu.addSectionHeader ("GENERAL");
    addWebItem (menu, links.makerSiteLabel, links.makerSiteUrl);
    addWebItem (menu, "Discord", links.communityUrl);
    addWebItem (menu, "Support Docs", links.supportDocsUrl);

    menu.addSectionHeader ("USER PREFERENCES");
    menu.addItem ("Set Presets Folder Path", whileAlive ([] (auto& self) { self.choosePresetsFolder(); }));

    // The tick shows the value at the time the menu is built; picking the item flips the flag and
    // then reports the new value.
    if (onTooltipsChanged)
        menu.addItem ("Tooltips", true, tooltipsOn, whileAlive ([] (auto& self)
                      {
                          self.tooltipsOn = ! self.tooltipsOn;
                          // Tested again because the callback may have been cleared between
                          // building the menu and the click.
                          if (self.onTooltipsChanged)
                              self.onTooltipsChanged (self.tooltipsOn);
                      }));

    if (addExtraItems)
        addExtraItems (menu);

    return menu;
}

void ToolbarSettingsMenu::showSettingsMenu()
{
    services.showMenu (buildSettingsMenu(), this);
}

void ToolbarSettingsMenu::choosePresetsFolder()
{
    ToolbarServices::FileRequest request { "Select Presets File Path", PresetFolder::chooserStart (presetFolder), {},
                                           juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories };

    services.chooseFile (folderChooser, request,
                         [safe = juce::Component::SafePointer<ToolbarSettingsMenu> (this)] (const juce::File& chosen)
                         {
                             if (safe != nullptr)
                                 safe->setPresetsFolder (chosen);
                         });
}

void ToolbarSettingsMenu::setPresetsFolder (const juce::File& chosen)
{
    const auto path = chosen.getFullPathName();

    // A cancelled chooser gives an empty path. That, or a path from which foldersOf yields no
    // folder, leaves the current setting as it was.
    if (path.isEmpty() || PresetFolder::foldersOf (path).isEmpty())
        return;

    presetFolder = path;
    PresetFolder::store (properties, path);
}

void ToolbarSettingsMenu::mouseMove (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void ToolbarSettingsMenu::paint (juce::Graphics& g)
{
    if (hideOutlines)
        return;

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
}

void ToolbarSettingsMenu::resized()
{
    caption.setBounds (getLocalBounds());
}
} // namespace zov
