#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zov_test
{
/** Counts the property changes a tree and its children announce while it lives. */
struct TreeChangeCount : juce::ValueTree::Listener
{
    explicit TreeChangeCount (juce::ValueTree t) : tree (std::move (t)) { tree.addListener (this); }
    ~TreeChangeCount() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++count; }

    juce::ValueTree tree;
    int count = 0;
};

/** Counts the changes every parameter of a store announces while it lives. */
struct ParameterChangeCount : juce::AudioProcessorValueTreeState::Listener
{
    explicit ParameterChangeCount (juce::AudioProcessorValueTreeState& p) : parameters (p)
    {
        for (const auto& id : ids())
            parameters.addParameterListener (id, this);
    }

    ~ParameterChangeCount() override
    {
        for (const auto& id : ids())
            parameters.removeParameterListener (id, this);
    }

    void parameterChanged (const juce::String&, float) override { ++count; }

    juce::StringArray ids() const
    {
        juce::StringArray all;
        for (auto* parameter : parameters.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                all.add (ranged->paramID);
        return all;
    }

    juce::AudioProcessorValueTreeState& parameters;
    int count = 0;
};
} // namespace zov_test
