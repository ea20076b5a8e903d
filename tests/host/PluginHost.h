#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace quillon_host
{
/** The built VST3 bundle's description, scanned once per test process. */
const juce::PluginDescription& pluginDescription();

/** A fresh instance of the built bundle, loaded through JUCE's VST3 host,
    or null (with the reason as a test failure) when it cannot be loaded. */
std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate = 48000.0, int blockSize = 512);
} // namespace quillon_host
