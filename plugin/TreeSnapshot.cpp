#include "TreeSnapshot.h"

TreeSnapshot::TreeSnapshot (juce::ValueTree treeToFollow)
    : tree (std::move (treeToFollow))
{
    refresh();
    tree.addListener (this);
}

TreeSnapshot::~TreeSnapshot()
{
    tree.removeListener (this);
}

std::shared_ptr<const juce::XmlElement> TreeSnapshot::get() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return snapshot;
}

void TreeSnapshot::refresh()
{
    // Built outside the lock, and the old copy freed after it: a saving thread
    // waits only for the pointer swap.
    std::shared_ptr<const juce::XmlElement> fresh = tree.createXml();

    const juce::SpinLock::ScopedLockType sl (lock);
    snapshot.swap (fresh);
}
