/*
 * Builds the tree of parameters that the processor hands to its AudioProcessorValueTreeState at
 * construction. Each group maker creates parameters with range, default and text conversions and
 * passes ownership upwards, from parameter to group and from group to layout. The IDs come from
 * shared constants because the processor later finds the same parameters by these strings when it
 * binds raw values and registers callbacks.
 */
#include "ParameterLayout.h"

#include "ParameterTexts.h"
#include "SharedConstants.h"

namespace
{
using Attributes = juce::AudioParameterFloatAttributes;
using Group = juce::AudioProcessorParameterGroup;

// The default skew of 1 keeps travel proportional to the value. A skew above 1 gives the upper
// part of the range more travel: with the band gain's skew, -26 dB, the middle of -70..18, sits at
// about 12 % of the travel.
juce::NormalisableRange<float> linearRange (float min, float max, float step, float skew = 1.0f)
{
    return { min, max, step, skew };
}

std::unique_ptr<Group> makeCutoffGroup()
{
    static const char* const displayNames[] { "Low Cutoff", "Low Mid Cutoff", "High Mid Cutoff", "High Cutoff" };

    auto group = std::make_unique<Group> ("cutoffs", "Cutoffs", "___endCutoffParameters___");
    const auto attributes = Attributes().withStringFromValueFunction (cutoffValueToText)
                                        .withValueFromStringFunction (textToNumber);

    // The index pairs the ID, the display name and the default of one cutoff, so the three arrays
    // must keep the same length and order.
    for (size_t i = 0; i < initCutoffs.size(); ++i)
        group->addChild (std::make_unique<zov::MetaAudioParameterFloat> (juce::ParameterID { cutoffNames[i], 0 },
                                                                         displayNames[i],
                                                                         zov::makeLogarithmicRange (Cutoffs::parameterRange.minimum, Cutoffs::parameterRange.maximum),
                                                                         initCutoffs[i],
                                                                         attributes,
                                                                         true));
    return group;
}

// bandNumber counts from 1 and serves both as the prefix of each ID and as the number in the
// names. The processor counts bands from 0 and reaches the same IDs through ParameterIDs::ofBand.
std::unique_ptr<Group> makeBandGroup (int bandNumber)
{
    const auto band = juce::String (bandNumber);
    auto group = std::make_unique<Group> ("band_" + band + "_params", "Band " + band + " Params", "___endBandParmeterGroup___");

    auto id = [&] (const juce::String& suffix) { return juce::ParameterID { band + suffix, 0 }; };
    // The suffix is appended directly, so it must bring its own leading space: band 2 and " Ratio"
    // give "Band 2 Ratio".
    auto name = [&] (const char* suffix) { return "Band " + band + suffix; };

    auto addFloat = [&] (const juce::String& idSuffix, const char* nameSuffix, juce::NormalisableRange<float> range,
                         float defaultValue, const Attributes& attributes = {})
    {
        group->addChild (std::make_unique<zov::GuardedParameterFloat> (id (idSuffix), name (nameSuffix), range, defaultValue, attributes));
    };

    const auto decibels = Attributes().withStringFromValueFunction (decibelValueToText).withValueFromStringFunction (decibelTextToValue);
    // Sets only the reading direction, so "30 ms" can be typed while the displayed text is left to
    // the parameter's default conversion.
    const auto milliseconds = Attributes().withValueFromStringFunction (millisecondsTextToValue);

    // 0 dB sits at half travel: (70 / 88)^skew = 0.5.
    constexpr float bandGainSkew = 3.0289392f; // bits 0x4041DA24

    addFloat (ParameterIDs::threshold, " Threshold", linearRange (-70.0f, 6.0f, 0.1f), 0.0f, decibels);
    // The range ends one step above 12 because ratios from 12 upwards are shown as "inf"; typing
    // "inf" lands on that top value, 12.1.
    addFloat (ParameterIDs::ratio, " Ratio", linearRange (1.0f, ratioMaximum, 0.1f), 4.0f,
              Attributes().withStringFromValueFunction (ratioValueToText).withValueFromStringFunction (ratioTextToValue));
    addFloat (ParameterIDs::punch, " Punch", linearRange (0.0f, 50.0f, 0.1f), 0.1f);
    addFloat (ParameterIDs::attack, " Attack", linearRange (0.0f, 250.0f, 0.1f), 0.1f, milliseconds);
    addFloat (ParameterIDs::hold, " Hold", linearRange (0.0f, 2000.0f, 1.0f), 0.0f, milliseconds);
    addFloat (ParameterIDs::release, " Release", linearRange (0.0f, 5000.0f, 0.1f), 200.0f, milliseconds);
    addFloat (ParameterIDs::bandGain, " Gain", linearRange (-70.0f, 18.0f, 0.1f, bandGainSkew), 0.0f, decibels);

    // bindParameters casts both bypass and mute to zov::SwitchParameter and dereferences the
    // results to make them exclusive, so a type used for either must derive from it.
    group->addChild (std::make_unique<zov::MetaAudioParameterBool> (id (ParameterIDs::bypass), name (" Bypass"), false, juce::AudioParameterBoolAttributes(), true));
    group->addChild (std::make_unique<zov::SwitchParameter> (id (ParameterIDs::mute), name (" Mute"), false));
    group->addChild (std::make_unique<zov::GuardedParameterInt> (id (ParameterIDs::dynamicsMode), name (" Dynamics Mode"),
                                                                 dynamicsModes.first, dynamicsModes.last(), dynamicsModes.first));
    return group;
}

std::unique_ptr<Group> makeIOGainGroup()
{
    auto group = std::make_unique<Group> ("iogain", "I/O Gains", "----endgroup---");
    const auto attributes = Attributes().withStringFromValueFunction (ioGainValueToText)
                                        .withValueFromStringFunction (ioGainTextToValue);

    // The pairs point to the ID constants, so the list copies no strings. Both gains share one
    // range, whose lowest value, -70 dB, is the one that is shown as "-inf" and read back from it.
    for (auto [id, name] : { std::pair { &ParameterIDs::inputGain, "Input Gain" }, std::pair { &ParameterIDs::outputGain, "Output Gain" } })
        group->addChild (std::make_unique<zov::GuardedParameterFloat> (juce::ParameterID { *id, 0 }, name,
                                                                       linearRange (ioGainMinimumDb, 18.0f, 0.1f), 0.0f, attributes));
    return group;
}

std::unique_ptr<Group> makeExtrasGroup()
{
    auto group = std::make_unique<Group> ("extras", "Extras Group", "----endgroup---");
    // "No band" is an ordinary value here, both minimum and default, so a host can switch solo off
    // by automation.
    group->addChild (std::make_unique<zov::GuardedParameterInt> (juce::ParameterID { ParameterIDs::soloBand, 0 }, "Solo Band",
                                                                 Bands::none, Bands::indices.maximum, Bands::none));
    group->addChild (std::make_unique<zov::GuardedParameterFloat> (juce::ParameterID { ParameterIDs::lookahead, 0 }, "Lookahead",
                                                                   linearRange (lookaheadRange.minimum, lookaheadRange.maximum, 0.1f), 0.0f,
                                                                   Attributes().withStringFromValueFunction (lookaheadValueToText)
                                                                               .withValueFromStringFunction (millisecondsTextToValue)));
    return group;
}
} // namespace

// The order of the calls fixes the parameters' indices in the processor. The four cutoffs take 0
// to 3 and each band the next ten, so band 3 starts at 4 + 2 * 10 = 24; a parameter inserted early
// shifts all that follow.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (makeCutoffGroup());

    for (int band = 1; band <= Bands::count; ++band)
        layout.add (makeBandGroup (band));

    layout.add (makeIOGainGroup());
    layout.add (makeExtrasGroup());
    return layout;
}
