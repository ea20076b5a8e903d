#pragma once

namespace zov
{
/** A change listener that leaves every broadcaster it joined when destroyed.
    Each broadcaster must outlive the listener. */
class ChangeListenerRAII : public juce::ChangeListener
{
public:
    ChangeListenerRAII() = default;
    ~ChangeListenerRAII() override;

    void addAsChangeListenerTo (juce::ChangeBroadcaster& broadcaster);

private:
    std::vector<juce::ChangeBroadcaster*> broadcasters;

    JUCE_DECLARE_NON_COPYABLE (ChangeListenerRAII)
};
} // namespace zov
