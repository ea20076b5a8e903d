#pragma once

#include "CutoffSet.h"

#include <zov_tools/include_zov_tools.h>

/** One cutoff's value box. A typed frequency is brought strictly between the
    neighbouring cutoffs, so the processor takes it; when no value fits, nothing is
    written and the box shows the cutoff again. */
class CutoffDisplay : public juce::Component
{
public:
    CutoffDisplay (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID);
    ~CutoffDisplay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::AudioProcessorValueTreeState& parameters;
    zov::APVTSValueBox valueBox;

private:
    void textTyped();

    CutoffSet cutoffs;
    int cutoffIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CutoffDisplay)
};
