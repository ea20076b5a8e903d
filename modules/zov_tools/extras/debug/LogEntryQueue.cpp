/*
 * Lets AbstractFifo choose the slot; each scope advances the ring on leaving, after the entry has
 * been moved.
 */
namespace zov::Debug
{
// At least two slots, since one always stays empty.
LogEntryQueue::LogEntryQueue (int numSlots)
    : fifo (juce::jmax (2, numSlots)), slots ((size_t) juce::jmax (2, numSlots))
{
}

bool LogEntryQueue::push (LogEntry entry)
{
    const auto scope = fifo.write (1);

    if (scope.blockSize1 + scope.blockSize2 == 0)
        return false;

    slots[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = std::move (entry);
    return true;
}

bool LogEntryQueue::pop (LogEntry& result)
{
    const auto scope = fifo.read (1);

    if (scope.blockSize1 + scope.blockSize2 == 0)
        return false;

    auto& slot = slots[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
    result = std::move (slot);
    // Drops whatever the moved-from strings still hold.
    slot = LogEntry();
    return true;
}
} // namespace zov::Debug
