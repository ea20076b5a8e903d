#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace zov_test
{
/** Bus layouts the plug-in accepts and refuses: matching mono or stereo main buses
    with a side chain of at most two channels. Tested in-process and through a host. */
struct BusLayoutCase
{
    juce::AudioChannelSet in, sidechain, out;
    bool accepted;

    /** False where a VST3 host cannot ask for the layout: VST3 has no arrangement for
        unnamed discrete channels, and a host only deactivates a main bus, keeping its
        arrangement, so it cannot offer a disabled one. */
    bool askableThroughVST3 = true;

    juce::AudioProcessor::BusesLayout layout() const
    {
        juce::AudioProcessor::BusesLayout result;
        result.inputBuses = { in, sidechain };
        result.outputBuses = { out };
        return result;
    }

    juce::String describe() const
    {
        return in.getDescription() + " / " + sidechain.getDescription() + " -> " + out.getDescription();
    }
};

inline std::vector<BusLayoutCase> busLayoutCases()
{
    using Set = juce::AudioChannelSet;

    return {
        { Set::mono(), Set::disabled(), Set::mono(), true },
        { Set::stereo(), Set::disabled(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), Set::mono(), true },
        { Set::mono(), Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::discreteChannels (2), Set::stereo(), true, false },
        { Set::stereo(), Set::disabled(), Set::mono(), false },
        { Set::mono(), Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::createLCR(), Set::stereo(), false },
        { Set::createLCR(), Set::disabled(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::disabled(), Set::quadraphonic(), false },
        { Set::create5point1(), Set::stereo(), Set::create5point1(), false },
        { Set::disabled(), Set::disabled(), Set::stereo(), false, false },
    };
}
} // namespace zov_test
