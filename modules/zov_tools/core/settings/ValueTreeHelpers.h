#pragma once

namespace zov::ValueTreeHelpers
{
/** The property that names a parameter child in a parameter store's state. */
static const juce::Identifier apvtsIDIdt { "id" };

/** Merges source into destination without changing destination's shape: only
    properties and children the destination already has are written, children are
    paired by their "id" property (matchChildrenById) or by type, and nothing is
    added, removed or reordered. Listeners hear only values that really change.
    The undo manager is ignored: restored state is never undoable. */
void copyOnlyExistingPropertiesAndChildren (const juce::ValueTree& source,
                                            juce::ValueTree& destination,
                                            bool matchChildrenById,
                                            juce::UndoManager* undoManager = nullptr);
} // namespace zov::ValueTreeHelpers
