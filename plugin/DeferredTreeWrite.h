#pragma once

#include <zov_tools/include_zov_tools.h>

/** Writes one property of a value tree from any thread. On the message thread (or
    a thread holding the message-manager lock) the write happens at once; elsewhere
    the newest value is kept atomically and written later on the message thread.

    It owns its own tree handle, so a write that is still pending when the owner is
    destroyed is dropped and never reaches a destroyed listener. Triggering from the
    audio thread takes no lock and allocates nothing. */
template <typename ValueType>
class DeferredTreeWrite : private juce::AsyncUpdater
{
public:
    DeferredTreeWrite (juce::ValueTree treeToWrite, const juce::Identifier& propertyToWrite)
        : tree (std::move (treeToWrite)), property (propertyToWrite)
    {
    }

    ~DeferredTreeWrite() override { cancelPendingUpdate(); }

    void write (ValueType newValue)
    {
        value.store (newValue);
        const auto request = ++requested;

        if (isMessageThreadOrLocked())
        {
            cancelPendingUpdate();
            tree.setProperty (property, newValue, nullptr);
            landed.store (request);
        }
        else
        {
            triggerAsyncUpdate();
        }
    }

    /** Whether a write has not fully reached the tree yet: it may be waiting for the
        message thread or be running there right now. Any thread. */
    bool isPending() const noexcept { return landed.load() != requested.load(); }

    /** Message thread (or with the message-manager lock): performs a waiting write now. */
    void flush() { handleUpdateNowIfNeeded(); }

private:
    static bool isMessageThreadOrLocked() noexcept
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        return mm != nullptr && mm->currentThreadHasLockedMessageManager();
    }

    void handleAsyncUpdate() override
    {
        // The request is read before the value, so the value is at least as new as it.
        const auto request = requested.load();
        tree.setProperty (property, value.load(), nullptr);
        landed.store (request);
    }

    juce::ValueTree tree;
    const juce::Identifier property;
    std::atomic<ValueType> value {};
    std::atomic<juce::uint32> requested { 0 }, landed { 0 };

    JUCE_DECLARE_NON_COPYABLE (DeferredTreeWrite)
};
