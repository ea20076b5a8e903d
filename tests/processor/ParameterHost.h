#pragma once

#include <ParameterLayout.h>

#include "../support/StubProcessor.h"

namespace quillon_test
{
/** The smallest processor that can own a parameter store built from the plug-in's layout. */
struct ParameterHost : zov_test::StubProcessor
{
    juce::AudioProcessorValueTreeState parameters { *this, nullptr, "Parameters", createParameterLayout() };

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = parameters.getParameter (id);
        jassert (p != nullptr);
        return *p;
    }
};
} // namespace quillon_test
