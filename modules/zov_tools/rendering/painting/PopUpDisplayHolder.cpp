/*
 * Merges optional pop-up settings field by field and guards a string shared between threads.
 * Writer and reader take the same spin lock, held just for a swap or a counted copy.
 */
namespace zov
{
void PopUpDisplayOptions::setOptions (const PopUpDisplayOptions& other)
{
    const auto take = [] (auto& mine, const auto& theirs)
    {
        if (theirs.has_value())
            mine = theirs;
    };

    take (font, other.font);
    take (textColour, other.textColour);
    take (justification, other.justification);
    take (offset, other.offset);
    take (delayMs, other.delayMs);
    take (boundingComponent, other.boundingComponent);
    take (showWhileDragging, other.showWhileDragging);
}

ExchangeableText& ExchangeableText::operator= (juce::String newText)
{
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        std::swap (text, newText);
    }
    // newText now holds the old string, released here outside the lock.
    return *this;
}

juce::String ExchangeableText::get() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    // The returned copy is made before the lock is released, so a concurrent swap cannot disturb
    // it.
    return text;
}
} // namespace zov
