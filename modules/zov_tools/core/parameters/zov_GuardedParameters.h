#pragma once

namespace zov
{
/** A parameter that tells a text that is not a value from a value. Hosts asking for
    the value of such a text get the current value; controls can see the refusal and
    show the current text again. */
class TypedTextParameter
{
public:
    virtual ~TypedTextParameter() = default;

    /** The normalised value a text stands for; nothing when the text is refused. */
    virtual std::optional<float> readTypedText (const juce::String& text) const = 0;
};

/** A float parameter that never holds NaN (a host's NaN leaves the value as it was,
    and no other thread ever reads it) and reads texts with a function that returns
    NaN for a refused text: the attributes' value-from-string function, or a
    plain-number reader without one. */
class GuardedParameterFloat : public juce::AudioParameterFloat,
                              public TypedTextParameter
{
public:
    GuardedParameterFloat (const juce::ParameterID& parameterID,
                           const juce::String& parameterName,
                           juce::NormalisableRange<float> normalisableRange,
                           float defaultValue,
                           const juce::AudioParameterFloatAttributes& attributes = {});
    ~GuardedParameterFloat() override;

    /** The parameter's value. These hide AudioParameterFloat's versions, which read a
        value this class never sets: JUCE stores a value before a subclass can refuse it. */
    float get() const noexcept { return plainValue.load(); }
    operator float() const noexcept { return get(); }
    GuardedParameterFloat& operator= (float newValue);

    std::optional<float> readTypedText (const juce::String& text) const override;
    float getValueForText (const juce::String& text) const override;

private:
    float getValue() const override;
    void setValue (float newValue) override;

    std::function<float (const juce::String&)> reader;
    std::atomic<float> plainValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuardedParameterFloat)
};

/** An integer parameter that never holds NaN and refuses texts that are not whole
    numbers in plain digits. JUCE 7's AudioParameterInt snaps a host's NaN to 0, which
    lies outside most ranges; this one keeps its own value, like SwitchParameter. */
class GuardedParameterInt : public juce::AudioParameterInt,
                            public TypedTextParameter
{
public:
    GuardedParameterInt (const juce::ParameterID& parameterID,
                         const juce::String& parameterName,
                         int minValue, int maxValue, int defaultValue);
    ~GuardedParameterInt() override;

    /** The parameter's value. These hide AudioParameterInt's versions, which read a
        value this class never sets. */
    int get() const noexcept;
    operator int() const noexcept { return get(); }
    GuardedParameterInt& operator= (int newValue);

    std::optional<float> readTypedText (const juce::String& text) const override;
    float getValueForText (const juce::String& text) const override;

private:
    float getValue() const override;
    void setValue (float newValue) override;

    std::atomic<float> plainValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuardedParameterInt)
};

/** Reads a typed text for a parameter with a reader that returns NaN for a refusal:
    the normalised value, or nothing for a refused text. A text that reads as what
    the current value's own text reads (the ratio's "inf" for 12.0 and 12.1) keeps
    the current value, so every shown text typed back leaves the value alone. */
std::optional<float> readTextForParameter (const juce::RangedAudioParameter& parameter,
                                           const std::function<float (const juce::String&)>& reader,
                                           const juce::String& text);
} // namespace zov
