/*
 * Provides a processor for control tests that listens to itself and writes each gesture and
 * parameter change into a list of strings, in the order they come. Tests move a control or call
 * hostSets, then compare the list with the expected sequence. The two free functions run the
 * shared attachment clocks by hand, so a test decides when pending changes pass between controls
 * and their parameters or trees.
 */
#pragma once

#include <zov_tools/include_zov_tools.h>
#include "../support/StubProcessor.h"

namespace zov_test
{
/** A processor with a few parameters, recording every gesture and value it is sent. */
struct TestProcessor : StubProcessor, juce::AudioProcessorListener
{
    // Registered in the constructor body, after the members exist, so building the parameters
    // leaves no entries in the list.
    TestProcessor() { addListener (this); }
    ~TestProcessor() override { removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float v) override
    {
        // The value is the normalised one, not the plain one: a gain of 12 in -24..24 is (12 + 24)
        // / 48 and is logged as 0.7500.
        events.push_back ("set " + juce::String (index) + " " + juce::String (v, 4));
    }

    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + juce::String (index));
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + juce::String (index));
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain",
                                                            juce::NormalisableRange<float> (-24.0f, 24.0f, 0.5f), 0.0f));
        // The skew of 0.4 gives low ratios more of the travel: the default 2 sits at (1 / 19)^0.4,
        // about 0.31, instead of 0.05.
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "ratio", 1 }, "Ratio",
                                                            juce::NormalisableRange<float> (1.0f, 20.0f, 0.1f, 0.4f), 2.0f));
        l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bypass", 1 }, "Bypass", false));
        return l;
    }

    // The lookup yields null for an unknown ID and is dereferenced here, so the ID must be one
    // from layout().
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *parameters.getParameter (id); }

    /** Sets a parameter as the host would (outside any gesture of ours). */
    void hostSets (const juce::String& id, float plain)
    {
        auto& p = parameter (id);
        // This also logs a "set" entry, but with no "begin" or "end" around it.
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }

    std::vector<juce::String> events;
    juce::AudioProcessorValueTreeState parameters { *this, nullptr, "Parameters", layout() };
};

/** One pass of the 60 Hz attachment clock. */
inline void tickParameterAttachments()
{
    // The pointer shares the existing manager only while something else holds it. Call this while
    // the control under test is alive; otherwise a fresh manager is made, ticked and destroyed.
    juce::SharedResourcePointer<zov::APVTSAttachment::Manager> manager;
    manager->tick();
}

/** One pass of the 24 Hz state-tree attachment clock. */
inline void tickTreeAttachments()
{
    juce::SharedResourcePointer<zov::ValueTreeAttachment::Manager> manager;
    manager->tick();
}
} // namespace zov_test
