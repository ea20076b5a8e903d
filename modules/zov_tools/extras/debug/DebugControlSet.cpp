/*
 * Keeps the controls in a locked array that owns them, broadcasts additions and walks the array
 * for callers.
 */
namespace zov::Debug
{
DebugControlSet::~DebugControlSet()
{
    // Panels stop reaching the set before its controls go.
    masterReference.clear();

    const juce::ScopedLock sl (lock);
    entries.clear();
}

void DebugControlSet::add (std::unique_ptr<juce::Component> control)
{
    if (control == nullptr)
        return;

    {
        const juce::ScopedLock sl (lock);
        entries.add (control.release());
    }

    // Sent after the lock is released; the message is asynchronous, so listeners run later, on the
    // message thread.
    sendChangeMessage();
}

int DebugControlSet::size() const
{
    const juce::ScopedLock sl (lock);
    return entries.size();
}

void DebugControlSet::forEach (const std::function<void (juce::Component&, int)>& fn) const
{
    const juce::ScopedLock sl (lock);

    for (int i = 0; i < entries.size(); ++i)
        fn (*entries.getUnchecked (i), i);
}
} // namespace zov::Debug
