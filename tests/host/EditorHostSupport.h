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

/** The screen's pixels in area (via imagemagick's import), or an invalid image. */
juce::Image grabScreenArea (juce::Rectangle<int> area);

/** Saves image as build/screenshots/name and returns the file. */
juce::File saveScreenshot (const juce::String& name, const juce::Image& image);

/** The resident memory of this process in bytes, after the allocator has handed
    freed heap pages back, so that only memory still in use counts. */
juce::int64 residentBytesInUse();
} // namespace quillon_host
