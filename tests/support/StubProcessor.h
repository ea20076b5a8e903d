/*
 * Fills in the methods an AudioProcessor has to provide with empty bodies and fixed answers, so a
 * test can construct one without any real plug-in behind it. Audio and state both pass through
 * without effect, and no call changes what another returns.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zov_test
{
/** A processor that does nothing: the base for tests that need one to own
    parameters or a parameter store. */
struct StubProcessor : juce::AudioProcessor
{
    const juce::String getName() const override { return "StubProcessor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    // Agrees with hasEditor, which is false: a caller that asks for an editor regardless gets
    // null.
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    // One program with index 0, so the count and getCurrentProgram agree.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace zov_test
