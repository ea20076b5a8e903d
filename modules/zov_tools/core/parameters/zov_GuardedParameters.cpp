/*
 * Keeps float and integer parameter values in an atomic of their own, in plain units, so that NaN
 * is rejected before anything is stored. Hosts write through setValue and read through getValue,
 * which convert between normalised and plain values. Typed text goes through readTextForParameter,
 * where a refusal becomes an empty optional and getValueForText replaces it with the current
 * value.
 */
namespace zov
{
std::optional<float> readTextForParameter (const juce::RangedAudioParameter& parameter,
                                           const std::function<float (const juce::String&)>& reader,
                                           const juce::String& text)
{
    const auto plain = reader (text);

    if (isRefusedText (plain))
        return std::nullopt;

    // Displayed text may be rounded. If 0.1234 is shown as "0.12", typing "0.12" back returns the
    // exact current value instead of moving it to 0.12. When the current text is itself refused,
    // its NaN equals nothing and the typed number is converted as usual.
    if (reader (parameter.getCurrentValueAsText()) == plain)
        return parameter.getValue();

    return parameter.convertTo0to1 (plain);
}

namespace
{
    float readPlainNumber (const juce::String& text)
    {
        // The empty format has no units and allows no infinity, so "3 dB" and "inf" are both
        // refused here.
        return (float) readTypedNumber (text, {});
    }
} // namespace

//==============================================================================
GuardedParameterFloat::GuardedParameterFloat (const juce::ParameterID& parameterID,
                                              const juce::String& parameterName,
                                              juce::NormalisableRange<float> normalisableRange,
                                              float defaultValue,
                                              const juce::AudioParameterFloatAttributes& attributes)
    : juce::AudioParameterFloat (parameterID, parameterName, std::move (normalisableRange), defaultValue, attributes),
      reader (attributes.getValueFromStringFunction()),
      plainValue (juce::AudioParameterFloat::get())
{
    // The attributes may carry no text function, and calling an empty std::function throws, so
    // reader is filled before any text can be read.
    if (reader == nullptr)
        reader = readPlainNumber;
}

GuardedParameterFloat::~GuardedParameterFloat() = default;

std::optional<float> GuardedParameterFloat::readTypedText (const juce::String& text) const
{
    return readTextForParameter (*this, reader, text);
}

GuardedParameterFloat& GuardedParameterFloat::operator= (float newValue)
{
    // Assigning the value already held does not notify the host.
    if (get() != newValue)
        setValueNotifyingHost (convertTo0to1 (newValue));

    return *this;
}

float GuardedParameterFloat::getValueForText (const juce::String& text) const
{
    return readTypedText (text).value_or (getValue());
}

float GuardedParameterFloat::getValue() const
{
    return convertTo0to1 (plainValue.load());
}

void GuardedParameterFloat::setValue (float newValue)
{
    if (std::isnan (newValue))
        return;

    // Stored before valueChanged runs, so a callback that calls get() sees the new value. The
    // argument is read back in plain units, not the normalised number the host sent.
    plainValue.store (convertFrom0to1 (newValue));
    valueChanged (get());
}

//==============================================================================
GuardedParameterInt::GuardedParameterInt (const juce::ParameterID& parameterID,
                                          const juce::String& parameterName,
                                          int minValue, int maxValue, int defaultValue)
    : juce::AudioParameterInt (parameterID, parameterName, minValue, maxValue, defaultValue),
      plainValue ((float) defaultValue)
{
}

GuardedParameterInt::~GuardedParameterInt() = default;

int GuardedParameterInt::get() const noexcept
{
    return juce::roundToInt (plainValue.load());
}

GuardedParameterInt& GuardedParameterInt::operator= (int newValue)
{
    if (get() != newValue)
        setValueNotifyingHost (convertTo0to1 ((float) newValue));

    return *this;
}

float GuardedParameterInt::getValue() const
{
    return convertTo0to1 (plainValue.load());
}

void GuardedParameterInt::setValue (float newValue)
{
    // NaN must stop here: once stored, it would reach get(), where rounding it to an int has no
    // meaningful result.
    if (std::isnan (newValue))
        return;

    plainValue.store (convertFrom0to1 (newValue));
    valueChanged (get());
}

std::optional<float> GuardedParameterInt::readTypedText (const juce::String& text) const
{
    // A fraction is rounded before the comparison with the current value, so "2.6" reads as 3. NaN
    // stays NaN through std::round, which keeps a refusal recognisable.
    return readTextForParameter (*this, [] (const juce::String& t) { return std::round (readPlainNumber (t)); }, text);
}

float GuardedParameterInt::getValueForText (const juce::String& text) const
{
    return readTypedText (text).value_or (getValue());
}
} // namespace zov
