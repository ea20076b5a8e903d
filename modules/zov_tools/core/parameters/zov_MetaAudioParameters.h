#pragma once

namespace zov
{
/** A float parameter that hosts may see as a meta parameter (one whose change moves
    others), and whose name is never shortened for the host. */
class MetaAudioParameterFloat : public GuardedParameterFloat
{
public:
    MetaAudioParameterFloat (const juce::ParameterID& parameterID,
                             const juce::String& parameterName,
                             juce::NormalisableRange<float> normalisableRange,
                             float defaultValue,
                             const juce::AudioParameterFloatAttributes& attributes,
                             bool isMetaParameterToUse);
    ~MetaAudioParameterFloat() override;

    juce::String getName (int maximumStringLength) const override;
    bool isMetaParameter() const override;

    const bool isMeta;
    const juce::String name;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetaAudioParameterFloat)
};

/** The boolean counterpart of MetaAudioParameterFloat; a switch that holds exactly 0 or 1. */
class MetaAudioParameterBool : public SwitchParameter
{
public:
    MetaAudioParameterBool (const juce::ParameterID& parameterID,
                            const juce::String& parameterName,
                            bool defaultValue,
                            const juce::AudioParameterBoolAttributes& attributes,
                            bool isMetaParameterToUse);
    ~MetaAudioParameterBool() override;

    juce::String getName (int maximumStringLength) const override;
    bool isMetaParameter() const override;

    const bool isMeta;
    const juce::String name;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetaAudioParameterBool)
};
} // namespace zov
