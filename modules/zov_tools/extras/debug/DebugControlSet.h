#pragma once

namespace zov::Debug
{
/** The debug console's own controls, owned here and laid out by the console in rows.
    Adding one broadcasts a change. Panels refer to the set weakly. */
class DebugControlSet : public juce::ChangeBroadcaster
{
public:
    DebugControlSet() = default;
    ~DebugControlSet() override;

    /** Message thread: takes ownership of a control and tells the listeners. */
    void add (std::unique_ptr<juce::Component> control);

    int size() const;

    /** Calls fn with every control and its index, under the set's lock. */
    void forEach (const std::function<void (juce::Component&, int)>& fn) const;

private:
    juce::CriticalSection lock;
    juce::OwnedArray<juce::Component> entries;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DebugControlSet)
    JUCE_DECLARE_NON_COPYABLE (DebugControlSet)
};
} // namespace zov::Debug
