/*
 * Listens through its own heap copies of the trees, because JUCE ties a listener to the ValueTree
 * object it was added to.
 */
namespace zov
{
ValueTreeListener::~ValueTreeListener()
{
    clearValueTreesAsListener();
}

void ValueTreeListener::addAsListenerToTree (juce::ValueTree tree)
{
    trees.add (new juce::ValueTree (tree))->addListener (this);
}

void ValueTreeListener::clearValueTreesAsListener()
{
    for (auto* tree : trees)
        tree->removeListener (this);

    trees.clear (true);
    trees.minimiseStorageOverheads();
}
} // namespace zov
