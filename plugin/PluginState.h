#pragma once

#include "TreeSnapshot.h"

/** Saves and restores the processor's user state: the parameter store and ROOT_TREE.

    The saved bytes are XML text (UTF-8, CR LF line ends) with the root
    "QuillonState", its "SaveDataVersionNumber" attribute, then the parameter
    state and ROOT_TREE as children. Presets hold exactly these bytes.

    A restore accepts that text or JUCE's binary XML wrapping of it and merges only
    entries the live state already has, after bringing stored values into their
    value sets. Only text that StateTextGuard finds well formed reaches JUCE's XML
    parser. Unreadable or foreign data changes nothing. */
class PluginState
{
public:
    PluginState (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree rootTree);

    /** Replaces the block's content with the state. Any thread: the parameters come
        from the store's own locked copy and ROOT_TREE from a snapshot. */
    void save (juce::MemoryBlock& destination) const;

    /** Merges a saved state into the live parameters and ROOT_TREE under the
        message-manager lock. Any thread. Returns whether stored parameter values
        were merged; nothing changes when the bytes are not a state of this product
        or the lock was not gained. */
    bool restore (const void* data, int sizeInBytes);

private:
    juce::AudioProcessorValueTreeState& parameters;
    juce::ValueTree rootTree;
    TreeSnapshot rootTreeSnapshot { rootTree };

    JUCE_DECLARE_NON_COPYABLE (PluginState)
};
