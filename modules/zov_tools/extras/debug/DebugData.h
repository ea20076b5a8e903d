#pragma once

namespace zov::Debug
{
/** The process's debug messages: posted from any thread, drained every 41 ms on the
    message thread, kept in a history of the last 1024 and filtered by flag. Which
    flags are on is saved in the user settings under the program's section name. */
class Data : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<Data>;

    static constexpr int capacity = 1024;
    static constexpr int drainIntervalMilliseconds = 41;
    static constexpr const char* settingsName = "zovDebugger";

    ~Data() override;

    /** The one instance, made by the first call. settingsBaseFolder is used only by
        that call: empty for the system's settings folders, else as
        ZOVApplicationProperties takes it. Null for a call made while the instance is
        being built on this thread. The instance lives while someone holds a Ptr;
        take the last one away on the message thread. */
    static Ptr getInstance (const juce::File& settingsBaseFolder = {});

    /** Any thread: queues a message for the next drain. False when there is no
        instance or the queue is full (the message is dropped). */
    static bool post (const juce::String& flag, const juce::String& text);

    /** The drain timer's tick: moves every queued message into the history and sends
        the shown ones to textSink. */
    void drainEntries();

    /** Sends the shown part of the whole history, oldest first, to textSink. */
    void resendHistory();

    /** Writes the flags into the user settings under sectionName through the settings
        object. Names are stored encoded (encodeXmlName). True once the file holds them. */
    bool saveFlags();

    void setFlag (const juce::String& name, bool on);
    bool isFlagOn (const juce::String& name) const;
    juce::StringArray getFlagNames() const;

    /** A flag menu item's action: sets the flag to the opposite of wasOn, saves the
        flags and resends the history. */
    void toggleFlag (const juce::String& name, bool wasOn);

    /** One item per flag, in name order, ticked when on; choosing it clears log
        (when still there) and toggles the flag. */
    void addFlagItems (juce::PopupMenu& menu, juce::TextEditor* log);

    ZOVApplicationProperties& getProperties() noexcept { return properties; }
    DebugControlSet& getControls() noexcept { return controls; }
    const TimerAction& getDrainTimer() const noexcept { return drainTimer; }

    /** The name this program's flags are saved under; nothing is saved while empty. */
    juce::String sectionName;

    /** Message thread: receives the text to show (set by the console). */
    std::function<void (const juce::String&)> textSink;

private:
    explicit Data (const juce::File& settingsBaseFolder);

    /** Whether a flag is on, adding a new one switched on. */
    bool isShown (const juce::String& flag);
    void send (const juce::String& text);

    juce::CriticalSection lock;
    std::map<juce::String, bool> flags;
    LogEntryQueue incoming { 2 * capacity };
    std::vector<LogEntry> history;
    int historyPosition = 0;
    bool historyWrapped = false;
    ZOVApplicationProperties properties;
    DebugControlSet controls;
    TimerAction drainTimer;

    static std::atomic<Data*> instance;

    JUCE_DECLARE_NON_COPYABLE (Data)
};
} // namespace zov::Debug
