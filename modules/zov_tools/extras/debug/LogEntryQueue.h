#pragma once

namespace zov::Debug
{
/** A ring of messages that one thread at a time fills and another empties oldest
    first. A ring of n slots holds at most n - 1 waiting messages. */
class LogEntryQueue
{
public:
    explicit LogEntryQueue (int numSlots);

    /** Producer side: false (the entry is not kept) when the ring is full. */
    bool push (LogEntry entry);

    /** Consumer side: moves the oldest waiting entry out; false when none waits. */
    bool pop (LogEntry& result);

    int getNumReady() const noexcept { return fifo.getNumReady(); }
    int getNumSlots() const noexcept { return (int) slots.size(); }

private:
    juce::AbstractFifo fifo;
    std::vector<LogEntry> slots;

    JUCE_DECLARE_NON_COPYABLE (LogEntryQueue)
};
} // namespace zov::Debug
