/*
 * Adds a fixed meta flag and an unshortened name to the float and switch parameters. Storage, NaN
 * handling and text reading stay with the base classes; only what the host is told about the
 * parameter changes here. Both extras are const and set in the constructor, so they need no
 * locking.
 */
namespace zov
{
MetaAudioParameterFloat::MetaAudioParameterFloat (const juce::ParameterID& parameterID,
                                                  const juce::String& parameterName,
                                                  juce::NormalisableRange<float> normalisableRange,
                                                  float defaultValue,
                                                  const juce::AudioParameterFloatAttributes& attributes,
                                                  bool isMetaParameterToUse)
    : GuardedParameterFloat (parameterID, parameterName, std::move (normalisableRange), defaultValue, attributes),
      isMeta (isMetaParameterToUse),
      name (parameterName)
{
}

MetaAudioParameterFloat::~MetaAudioParameterFloat() = default;

// The requested maximum length is ignored, so a caller with a fixed-size buffer must cut the text
// itself.
juce::String MetaAudioParameterFloat::getName (int) const { return name; }
// The flag only informs the host; it does not move other parameters by itself.
bool MetaAudioParameterFloat::isMetaParameter() const { return isMeta; }

MetaAudioParameterBool::MetaAudioParameterBool (const juce::ParameterID& parameterID,
                                                const juce::String& parameterName,
                                                bool defaultValue,
                                                const juce::AudioParameterBoolAttributes& attributes,
                                                bool isMetaParameterToUse)
    : SwitchParameter (parameterID, parameterName, defaultValue, attributes),
      isMeta (isMetaParameterToUse),
      name (parameterName)
{
}

MetaAudioParameterBool::~MetaAudioParameterBool() = default;

// As for the float version, the result may be longer than the host asked for.
juce::String MetaAudioParameterBool::getName (int) const { return name; }
bool MetaAudioParameterBool::isMetaParameter() const { return isMeta; }
} // namespace zov
