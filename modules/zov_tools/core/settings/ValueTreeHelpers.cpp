/*
 * Writes saved values into an existing tree: properties first, then a recursive call for each
 * source child that finds a partner in the destination. A ValueTree refers to shared data, so
 * writing through the child that was found changes the destination itself.
 */
namespace zov::ValueTreeHelpers
{
namespace
{
    juce::ValueTree findMatchingChild (const juce::ValueTree& sourceChild,
                                       const juce::ValueTree& destination,
                                       bool matchChildrenById)
    {
        // Pairing by type sends all source children of one type to the first destination child of
        // that type, so repeated types need matching by id.
        if (! matchChildrenById)
            return destination.getChildWithName (sourceChild.getType());

        // A missing "id" reads as void, so a child without one pairs with the first such child.
        const auto& id = sourceChild.getProperty (apvtsIDIdt);

        // The first match wins: if two source children share an id, both write to the same
        // destination child and the later value stays.
        for (const auto& child : destination)
            if (child.getProperty (apvtsIDIdt) == id)
                return child;

        return {};
    }
} // namespace

void copyOnlyExistingPropertiesAndChildren (const juce::ValueTree& source,
                                            juce::ValueTree& destination,
                                            bool matchChildrenById,
                                            juce::UndoManager*)
{
    if (! source.isValid())
        return;

    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);

        // ValueTree::setProperty notifies only when the value differs.
        if (destination.isValid() && destination.hasProperty (name))
            destination.setProperty (name, source.getProperty (name), nullptr);
    }

    for (const auto& sourceChild : source)
    {
        auto destinationChild = findMatchingChild (sourceChild, destination, matchChildrenById);

        if (destinationChild.isValid())
            copyOnlyExistingPropertiesAndChildren (sourceChild, destinationChild, matchChildrenById, nullptr);
    }
}
} // namespace zov::ValueTreeHelpers
