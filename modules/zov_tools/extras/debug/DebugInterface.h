#pragma once

namespace zov::Debug
{
/** The debug console: buttons for the flags menu, scroll hold, clearing and
    always-on-top, a top panel, the debug controls and the message log. It connects
    itself to the instance's text sink and shows the history when built. */
class Interface : public juce::Component
{
public:
    static constexpr int buttonHeight = 25;
    static constexpr int topPanelHeight = 125;

    /** hostWindow: the window holding the console, which the always-on-top button
        acts on; may be null. */
    explicit Interface (juce::Component* hostWindow);
    ~Interface() override;

    void resized() override;

    /** The flags menu: one item per flag, then "Clear all flags" and "Enable all flags". */
    juce::PopupMenu buildFlagsMenu();
    void showFlagsMenu();

    /** Menu actions over the flags the menu listed. */
    void enableAllFlags (const juce::StringArray& flagItems);
    void clearAllFlags (const juce::StringArray& flagItems);

    /** Appends at the end of the log; the receiver of the instance's text sink. */
    void appendToLog (juce::StringRef text);
    void clearLog();
    void updateScrollHold();
    void updateAlwaysOnTop();

    juce::TextButton flagsButton { "Flags" };
    juce::TextButton alwaysOnTopButton { "Always On Top" };
    juce::TextButton holdButton { "Pause Scroll" };
    juce::TextButton clearButton { "Clear Log" };
    std::unique_ptr<juce::Component> topPanel;
    std::unique_ptr<ControlsPanel> controlsPanel;
    juce::TextEditor log;
    juce::LookAndFeel_V4 lookAndFeel;

private:
    void setAllFlags (const juce::StringArray& flagItems, bool on);

    Data::Ptr data;
    juce::Component::SafePointer<juce::Component> host;

    JUCE_DECLARE_NON_COPYABLE (Interface)
};
} // namespace zov::Debug
