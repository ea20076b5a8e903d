#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace quillon_host
{
/** The plug-in's own parameters in host order, without the bypass the VST3 wrapper adds. */
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance);

/** The plug-in's parameter with the given display name, or null. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name);

/** The 58 parameter IDs of the plug-in, in its layout order. */
juce::StringArray expectedParameterIDs();

/** The VST3 parameter ID that JUCE derives from a parameter ID string. */
juce::String vst3ParameterID (const juce::String& parameterID);

/** Result of running blocks through an instance. */
struct OutputCheck
{
    bool finite = true;
    bool denormalFree = true;
    float peak = 0.0f;

    void add (const juce::AudioBuffer<float>& buffer, int numSamples);
};

/** Fills each block with fill(channel, sampleIndexFromStart), processes it and checks the output. */
OutputCheck processSignal (juce::AudioPluginInstance& instance, int blockSize, int numSamples,
                           const std::function<float (int, int)>& fill);

/** The plug-in's own state bytes inside a host state, without JUCE's private suffix. */
juce::MemoryBlock pluginStateOf (const juce::MemoryBlock& hostState);

/** A host state that hands the given bytes to the plug-in's set-state call. */
juce::MemoryBlock hostStateFor (const juce::MemoryBlock& pluginState);
} // namespace quillon_host
