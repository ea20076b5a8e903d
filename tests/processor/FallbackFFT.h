#pragma once

#include <juce_dsp/juce_dsp.h>

// JUCE's own fallback FFT under the name juce::dsp::FallbackFFT, with the same
// interface as juce::dsp::FFT, whatever engine the build gives juce::dsp::FFT.
#define FFT FallbackFFT
#include <juce_dsp/frequency/juce_FFT.h>
#undef FFT
