/*
 * Puts a console on the shared debug data: buttons along the top, the set's controls below them
 * and a log filling the rest. Text arrives through data's textSink into appendToLog. Flag choices
 * from the menu go back into data, which sends its history again when lines must reappear. data
 * can be null, so it is checked before use.
 */
namespace zov::Debug
{
Interface::Interface (juce::Component* hostWindow)
    : data (Data::getInstance()), host (hostWindow)
{
    setName ("Debug Console");

    for (auto* b : { &holdButton, &alwaysOnTopButton })
        b->setClickingTogglesState (true);

    flagsButton.onClick = [this] { showFlagsMenu(); };
    alwaysOnTopButton.onClick = [this] { updateAlwaysOnTop(); };
    holdButton.onClick = [this] { updateScrollHold(); };
    clearButton.onClick = [this] { clearLog(); };

    for (auto* b : { &flagsButton, &alwaysOnTopButton, &holdButton, &clearButton })
        addAndMakeVisible (b);

    topPanel = std::make_unique<juce::Component> ("Debug Top Panel");
    addAndMakeVisible (*topPanel);

    if (data != nullptr)
    {
        controlsPanel = std::make_unique<ControlsPanel> (data->getControls());
        controlsPanel->onRowsChanged = [this] { resized(); };
        addAndMakeVisible (*controlsPanel);
    }

    log.setMultiLine (true);
    log.setReadOnly (true);
    log.setScrollbarsShown (true);
    addAndMakeVisible (log);
    updateScrollHold();

    if (data != nullptr)
    {
        // data can outlive this console while others hold it, so the sink checks a weak pointer
        // before use.
        data->textSink = [safe = SafePointer<Interface> (this)] (const juce::String& text)
        {
            if (safe != nullptr)
                safe->appendToLog (text);
        };

        // Comes after the sink is set, so that messages drained before this console existed reach
        // its log.
        data->resendHistory();
    }
}

Interface::~Interface()
{
    // No child may keep pointing at lookAndFeel while the members go.
    setLookAndFeel (nullptr);
}

void Interface::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto buttonH = juce::jmin (h, buttonHeight);

    flagsButton.setBounds (0, 0, juce::jmin (w, 50), buttonH);

    auto x = flagsButton.getRight();
    // Widths shrink with the window: at w = 100 the flags button takes 50, hold takes 50 and clear
    // gets 0.
    holdButton.setBounds (x, 0, juce::jmin (65, w - x), buttonH);

    x = holdButton.getRight();
    clearButton.setBounds (x, 0, juce::jmin (65, w - x), buttonH);

    const auto topWidth = juce::jmin (w, 75);
    alwaysOnTopButton.setBounds (w - topWidth, 0, topWidth, buttonH);

    topPanel->setBounds (0, buttonHeight, w, topPanelHeight);
    auto logTop = topPanel->getBottom();

    if (controlsPanel != nullptr)
    {
        // Without rows the panel is skipped and the log starts at the top panel's lower edge.
        if (const auto rows = controlsPanel->getNumRows(); rows > 0)
        {
            const auto spaceLeft = juce::jmax (0, h - logTop);
            // Two rows ask for 2 * 100 + 25 = 225 pixels, cut to the space left.
            controlsPanel->setBounds (0, logTop, w, juce::jmin (spaceLeft, rows * ControlsPanel::rowHeight + ControlsPanel::titleHeight));
            logTop = controlsPanel->getBottom();
        }
    }

    log.setBounds (0, logTop, w, juce::jmax (0, h - logTop));
}

juce::PopupMenu Interface::buildFlagsMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);

    if (data == nullptr)
        return menu;

    data->addFlagItems (menu, &log);
    // A copy of the names at this moment: the two bulk items leave flags that appear later
    // untouched.
    const auto flagItems = data->getFlagNames();

    menu.addSeparator();

    // The menu may outlive the console.
    const auto addAction = [&menu, safe = SafePointer<Interface> (this), flagItems]
                           (const juce::String& text, void (Interface::*action) (const juce::StringArray&))
    {
        menu.addItem (text, [safe, flagItems, action]
        {
            if (auto* console = safe.getComponent())
                (console->*action) (flagItems);
        });
    };

    addAction ("Clear all flags", &Interface::clearAllFlags);
    addAction ("Enable all flags", &Interface::enableAllFlags);

    return menu;
}

void Interface::showFlagsMenu()
{
    // Returns at once; the chosen item runs later, so the items hold their own copies of what they
    // need.
    buildFlagsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&flagsButton));
}

void Interface::enableAllFlags (const juce::StringArray& flagItems)
{
    setAllFlags (flagItems, true);
}

void Interface::clearAllFlags (const juce::StringArray& flagItems)
{
    setAllFlags (flagItems, false);
}

void Interface::setAllFlags (const juce::StringArray& flagItems, bool on)
{
    if (data == nullptr)
        return;

    for (const auto& name : flagItems)
        data->setFlag (name, on);

    // The history includes lines already on display, so the log is emptied before a resend.
    clearLog();

    if (on)
        data->resendHistory();

    data->saveFlags();
}

void Interface::appendToLog (juce::StringRef text)
{
    // Text goes in at the caret, which a click may have moved.
    log.moveCaretToEnd();
    log.insertTextAtCaret (text);
}

void Interface::clearLog()
{
    log.clear();
}

void Interface::updateScrollHold()
{
    // Inverted: with hold pressed, new text no longer scrolls the view to the caret.
    log.setScrollToShowCursor (! holdButton.getToggleState());
}

void Interface::updateAlwaysOnTop()
{
    if (host != nullptr)
        host->setAlwaysOnTop (alwaysOnTopButton.getToggleState());
}
} // namespace zov::Debug
