#pragma once

namespace zov
{
/** One impulse response waiting in a convolution stage's queue, with the options
    handed to JUCE's loader. */
struct ConvolverImpulseResponse
{
    juce::AudioBuffer<float> buffer;
    double sampleRate = 44100.0;
    juce::dsp::Convolution::Stereo stereo = juce::dsp::Convolution::Stereo::yes;
    juce::dsp::Convolution::Trim trim = juce::dsp::Convolution::Trim::no;
    juce::dsp::Convolution::Normalise normalise = juce::dsp::Convolution::Normalise::no;
};
} // namespace zov
