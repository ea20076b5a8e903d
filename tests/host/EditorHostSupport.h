#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quillon_host
{
/** Writes the editor zoom in percent into the plug-in's per-user settings file, which
    a new instance reads; a void value removes it. */
void storeEditorScale (const juce::var& percent);

/** A host state of the instance's current state with band on display and
    key-listened (ROOT_TREE's CURRENT_BAND_INDEX and KEY_LISTEN_BAND), for the
    instance's setStateInformation. */
juce::MemoryBlock stateKeyListeningBand (juce::AudioPluginInstance& instance, int band);
} // namespace quillon_host
