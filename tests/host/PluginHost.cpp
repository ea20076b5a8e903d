/*
 * Locates the built VST3 bundle once per process and loads instances of it through JUCE's VST3
 * host; createInstance() takes its description from pluginDescription(), and both record a test
 * failure when they come up empty.
 */
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace quillon_host
{
const juce::PluginDescription& pluginDescription()
{
    static const juce::PluginDescription description = []
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, QUILLON_VST3_BUNDLE);

        if (found.isEmpty())
        {
            ADD_FAILURE() << "no plug-in found in " << QUILLON_VST3_BUNDLE;
            // The empty description is stored like a real one, so after a failed scan later calls
            // get it back without scanning again.
            return juce::PluginDescription();
        }

        return *found.getFirst();
    }();

    return description;
}

std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (pluginDescription(), sampleRate, blockSize, error);

    if (instance == nullptr)
        ADD_FAILURE() << "could not load " << QUILLON_VST3_BUNDLE << ": " << error;

    return instance;
}
} // namespace quillon_host
