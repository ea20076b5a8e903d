#pragma once

#include <zov_tools/include_zov_tools.h>

/** The plug-in's 58 automatable parameters in their eight groups: the four cutoffs,
    ten parameters for each of the five bands, input/output gain, solo and lookahead. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
