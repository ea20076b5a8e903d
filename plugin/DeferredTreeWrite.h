#pragma once

#include <zov_tools/include_zov_tools.h>

/** The message-thread side of every DeferredTreeWrite: one process-wide clock
    performs the writes that other threads left waiting. */
class DeferredTreeWriteBase : public zov::GlobalTimedActionInstance<DeferredTreeWriteBase, 60, 1>
{
public:
    ~DeferredTreeWriteBase() override = default;

    /** Message thread (or with the message-manager lock): performs a waiting write.
        The clock calls it; tests may call it directly. */
    virtual void runTimedAction() = 0;
};

/** Writes one property of a value tree from any thread. On the message thread (or
    a thread holding the message-manager lock) the write happens at once; elsewhere
    the newest value is kept in atomics that the message-thread clock collects.

    Writing from the audio thread takes no lock, posts no message and allocates
    nothing. It owns its own tree handle, so a write that is still waiting when the
    owner is destroyed is dropped and never reaches a destroyed listener. Construct
    and destroy it on the message thread, where the clock runs. */
template <typename ValueType>
class DeferredTreeWrite final : public DeferredTreeWriteBase
{
public:
    DeferredTreeWrite (juce::ValueTree treeToWrite, const juce::Identifier& propertyToWrite)
        : tree (std::move (treeToWrite)), property (propertyToWrite)
    {
    }

    // A clock pass that is running ends before the members go.
    ~DeferredTreeWrite() override { unregisterInstance(); }

    void write (ValueType newValue)
    {
        value.store (newValue);
        const auto request = ++requested;

        if (isMessageThreadOrLocked())
        {
            tree.setProperty (property, newValue, nullptr);
            landed.store (request);
        }
    }

    /** Whether a write has not fully reached the tree yet: it may be waiting for the
        message thread or be running there right now. Any thread. */
    bool isPending() const noexcept { return landed.load() != requested.load(); }

    /** Message thread (or with the message-manager lock): performs a waiting write now. */
    void flush() { runTimedAction(); }

    void runTimedAction() override
    {
        // The request is read before the value, so the value is at least as new as it.
        const auto request = requested.load();

        if (landed.load() == request)
            return;

        tree.setProperty (property, value.load(), nullptr);
        landed.store (request);
    }

private:
    static bool isMessageThreadOrLocked() noexcept
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        return mm != nullptr && mm->currentThreadHasLockedMessageManager();
    }

    juce::ValueTree tree;
    const juce::Identifier property;
    std::atomic<ValueType> value {};
    std::atomic<juce::uint32> requested { 0 }, landed { 0 };

    JUCE_DECLARE_NON_COPYABLE (DeferredTreeWrite)
};
