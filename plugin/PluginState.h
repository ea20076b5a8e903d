#pragma once

#include "TreeSnapshot.h"

/** Saves and restores the processor's user state: the parameter store and ROOT_TREE.

    The saved bytes are XML text (UTF-8, CR LF line ends) with the root
    "QuillonState", its "SaveDataVersionNumber" attribute, then the parameter
    state and ROOT_TREE as children, and while a preset is current, PRESET_TREE
    with its name and file. Presets hold exactly these bytes.

    A restore accepts that text or JUCE's binary XML wrapping of it. It is all or
    nothing: the whole document is parsed and checked first (the right root, a
    parameter list and ROOT_TREE, every known value a number of its kind) and
    brought into the value sets; only then is it merged, taking only entries the
    live state already has. A refused document changes nothing and notifies
    nobody. Only text that StateTextGuard finds well formed reaches JUCE's XML
    parser. A state without PRESET_TREE (older saves) leaves no preset current. */
class PluginState
{
public:
    PluginState (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree rootTree);

    /** Replaces the block's content with the state. Any thread: the parameters come
        from the store's own locked copy and ROOT_TREE from a snapshot. */
    void save (juce::MemoryBlock& destination) const;

    /** Merges a saved state into the live parameters, ROOT_TREE and the preset tree
        under the message-manager lock. Any thread. False, with nothing changed, when
        the bytes are not a whole, valid state of this product or the lock was not
        gained. */
    bool restore (const void* data, int sizeInBytes);

    /** The current preset's name and file ("CurrentPresetName",
        "CurrentPresetFileLocation"), empty while none is current; the toolbar
        writes it and follows it. Message thread. */
    juce::ValueTree getPresetTree() const { return presetTree; }

private:
    juce::AudioProcessorValueTreeState& parameters;
    juce::ValueTree rootTree;
    juce::ValueTree presetTree;
    TreeSnapshot rootTreeSnapshot { rootTree };
    TreeSnapshot presetTreeSnapshot { presetTree };

    JUCE_DECLARE_NON_COPYABLE (PluginState)
};
