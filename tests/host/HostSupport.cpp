/*
 * Helpers for tests that look at an instance from the host's side. Some list or find its
 * parameters and build the IDs expected of them; others push a signal through it block by block
 * and gather a verdict on the output. The last pair unwraps and rewraps the XML container in which
 * a VST3 host state carries the plug-in's own bytes.
 */
#include "HostSupport.h"

namespace quillon_host
{
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> result;

    for (auto* p : instance.getParameters())
        if (p != instance.getBypassParameter())
            result.add (p);

    return result;
}

// Returns the first match in parameter order, or null; the bypass parameter is never found, as
// ownParameters leaves it out.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : ownParameters (instance))
        if (p->getName (100) == name)
            return p;

    return nullptr;
}

// Builds 58 IDs: four crossovers, ten for each of five bands ("1_threshold" to "5_dynamicsMode")
// and four more.
juce::StringArray expectedParameterIDs()
{
    juce::StringArray ids { "lowCutoff", "lowMidCutoff", "highMidCutoff", "highCutoff" };

    for (int band = 1; band <= 5; ++band)
        for (const auto* suffix : { "_threshold", "_ratio", "_punch", "_attack", "_hold", "_release", "_gain",
                                    "_bypass", "_mute", "_dynamicsMode" })
            ids.add (juce::String (band) + suffix);

    ids.addArray ({ "inputGain", "outputGain", "soloBand", "lookahead" });
    return ids;
}

juce::String vst3ParameterID (const juce::String& parameterID)
{
    // Hash of the ID text with the top bit cleared, as JUCE's VST3 wrapper makes it.
    return juce::String ((juce::uint32) parameterID.hashCode() & 0x7fffffffu);
}

void OutputCheck::add (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = buffer.getSample (ch, i);
            // Both flags stay false once cleared. A NaN clears both, since it fails each
            // comparison below, while an infinity clears only this one; neither reaches the peak.
            finite = finite && std::isfinite (x);
            denormalFree = denormalFree && (x == 0.0f || std::abs (x) >= std::numeric_limits<float>::min());

            if (std::isfinite (x))
                peak = std::max (peak, std::abs (x));
        }
}

OutputCheck processSignal (juce::AudioPluginInstance& instance, int blockSize, int numSamples,
                           const std::function<float (int, int)>& fill)
{
    const auto channels = std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    OutputCheck check;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto n = std::min (blockSize, numSamples - start);
        // Refers to the buffer's own channels without copying, so the last block can be shorter:
        // 1000 samples in blocks of 512 run as 512 and 488. blockSize must be positive or the loop
        // never advances.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, n);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                block.setSample (ch, i, fill (ch, start + i));

        instance.processBlock (block, midi);
        check.add (block, n);
    }

    return check;
}

namespace
{
const char* const privateDataTag = "JUCEPrivateData";
}

juce::MemoryBlock pluginStateOf (const juce::MemoryBlock& hostState)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
        return {};

    juce::MemoryBlock bytes;
    bytes.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());

    // JUCE's wrapper appends: zero int64, private data, its size as int64, the tag.
    const auto tagSize = std::strlen (privateDataTag);

    const auto* end = static_cast<const char*> (bytes.getData()) + bytes.getSize();

    // The 16 bytes are the two int64 values around the private data; with the 15-character tag, a
    // trailer takes at least 31 bytes.
    if (bytes.getSize() >= tagSize + 16 && std::memcmp (end - tagSize, privateDataTag, tagSize) == 0)
    {
        juce::int64 privateSize = 0;
        std::memcpy (&privateSize, end - tagSize - 8, 8);

        // The sign is tested before the cast to size_t, and a size that doesn't fit leaves the
        // bytes whole. A private size of 10 cuts 41 bytes off the end.
        if (privateSize >= 0 && (size_t) privateSize + tagSize + 16 <= bytes.getSize())
            bytes.setSize (bytes.getSize() - tagSize - 16 - (size_t) privateSize);
    }

    return bytes;
}

// Writes no private-data trailer, only the given bytes as base64 under the element that
// pluginStateOf reads.
juce::MemoryBlock hostStateFor (const juce::MemoryBlock& pluginState)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (state, result);
    return result;
}
} // namespace quillon_host
