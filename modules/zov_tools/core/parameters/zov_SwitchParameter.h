#pragma once

namespace zov
{
/** A boolean parameter that holds exactly 0 or 1. JUCE 7's AudioParameterBool
    keeps whatever float a host sends (0.36 reads "off" but stays 0.36); here every
    value set is snapped (0.5 and above is on), so what a host reads back and what a
    state restore compares against is always the switch's true state.

    Two switches can be made exclusive: switching one on switches the other off in
    the same atomic step, and the other's listeners hear of it first. The step runs
    in setValue, before JUCE takes this parameter's listener lock, so no thread ever
    holds one switch's listener locks while it takes the other's, and two threads
    switching the pair at once can neither deadlock nor leave both on. */
class SwitchParameter : public juce::AudioParameterBool,
                        public TypedTextParameter
{
public:
    SwitchParameter (const juce::ParameterID& parameterID,
                     const juce::String& parameterName,
                     bool defaultValue,
                     const juce::AudioParameterBoolAttributes& attributes = {});
    ~SwitchParameter() override;

    /** The switch's state. These hide AudioParameterBool's versions, which read a
        value this class never sets. */
    bool get() const noexcept;
    operator bool() const noexcept { return get(); }
    SwitchParameter& operator= (bool newValue);

    /** Pairs two switches so that at most one of them is on; when both are on now,
        b is switched off silently. Call once, before either is used elsewhere; both
        must live as long as each other (they belong to one processor). */
    static void makeExclusive (SwitchParameter& a, SwitchParameter& b);

    SwitchParameter* getExclusivePartner() const noexcept { return partner; }

    /** "on", "yes", "true" or a number of 0.5 and above switch on; "off", "no",
        "false" or a smaller number switch off; any other text is refused, and a
        host asking for its value gets the current state. */
    std::optional<float> readTypedText (const juce::String& text) const override;
    float getValueForText (const juce::String& text) const override;

private:
    float getValue() const override;
    void setValue (float newValue) override;

    juce::uint32 partnerBit() const noexcept { return partner != nullptr ? partner->ownBit : 0u; }

    // One bit per switch; a pair shares one word, so one exchange switches both.
    std::shared_ptr<std::atomic<juce::uint32>> bits;
    juce::uint32 ownBit = 1;
    SwitchParameter* partner = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchParameter)
};
} // namespace zov
