#pragma once

#include <gtest/gtest.h>

#include <PluginProcessor.h>
#include <SharedConstants.h>

#include "../support/Signals.h"
#include "../support/TemporaryFolder.h"

namespace quillon_test
{
/** A processor whose settings file lives in a temporary folder, removed after the
    processor (which writes its settings when destroyed). */
struct ProcessorFixture : ::testing::Test
{
    struct SettingsFolder
    {
        zov_test::TemporaryFolder temporary { "quillon_processor" };
        const juce::File folder = temporary.get();
    };

    SettingsFolder settingsFolder;
    std::unique_ptr<QuillonAudioProcessor> processor = std::make_unique<QuillonAudioProcessor> (settingsFolder.folder);

    void TearDown() override { processor.reset(); }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor->parameters.getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *p;
    }

    /** Sets a parameter in its own units, the way a host or attachment does. */
    void set (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    float get (const juce::String& id) { return processor->parameters.getRawParameterValue (id)->load(); }

    juce::ValueTree bandTree (int band) { return processor->rootTree.getChildWithName (bandsIdt).getChild (band); }

    DynamicFilter& band (int b) { return *processor->bands[b]; }

    zov::DynamicsProcessor& dynamics (int b, int i) { return band (b).getCompressor().getProcessor (i); }

    static juce::String id (int band, const char* suffix) { return juce::String (band + 1) + suffix; }

    void prepare (double sampleRate = 48000.0, int blockSize = 512) { processor->prepareToPlay (sampleRate, blockSize); }

    /** Runs the buffer through in blocks of blockSize samples. */
    void process (juce::AudioBuffer<float>& buffer, int blockSize = 512)
    {
        juce::MidiBuffer midi;

        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto n = std::min (blockSize, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            processor->processBlock (block, midi);
        }
    }
};
} // namespace quillon_test
