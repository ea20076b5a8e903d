/*
 * Stores a switch as one bit of an atomic word, which an exclusive pair shares so that one
 * exchange changes both. makeExclusive must run before either switch is in use, because it
 * replaces the word without synchronisation.
 */
namespace zov
{
SwitchParameter::SwitchParameter (const juce::ParameterID& parameterID,
                                  const juce::String& parameterName,
                                  bool defaultValue,
                                  const juce::AudioParameterBoolAttributes& attributes)
    : juce::AudioParameterBool (parameterID, parameterName, defaultValue, attributes),
      bits (std::make_shared<std::atomic<juce::uint32>> (defaultValue ? 1u : 0u))
{
}

SwitchParameter::~SwitchParameter()
{
    // The survivor's back pointer is cleared so that it does not dangle.
    if (partner != nullptr)
        partner->partner = nullptr;
}

bool SwitchParameter::get() const noexcept
{
    return (bits->load() & ownBit) != 0;
}

float SwitchParameter::getValue() const
{
    return get() ? 1.0f : 0.0f;
}

SwitchParameter& SwitchParameter::operator= (bool newValue)
{
    if (get() != newValue)
        setValueNotifyingHost (newValue ? 1.0f : 0.0f);

    return *this;
}

void SwitchParameter::setValue (float newValue)
{
    if (std::isnan (newValue))
        return;

    const auto on = newValue >= 0.5f;
    auto previous = bits->load();
    juce::uint32 next;

    // With a as bit 1 and b as bit 2, switching b on while a is on turns word 1 into (1 | 2) & ~1
    // = 2. A failed exchange reloads previous, so next is worked out again from the current word.
    do
    {
        next = on ? ((previous | ownBit) & ~partnerBit()) : (previous & ~ownBit);
    }
    while (! bits->compare_exchange_weak (previous, next));

    valueChanged (on);

    // previous now holds the word that was replaced, so the partner's listeners are told only when
    // this call really switched it off.
    if (on && (previous & partnerBit()) != 0)
    {
        partner->valueChanged (false);
        partner->sendValueChangedMessageToListeners (0.0f);
    }
}

std::optional<float> SwitchParameter::readTypedText (const juce::String& text) const
{
    static const juce::StringArray onWords { "on", "yes", "true" }, offWords { "off", "no", "false" };

    const auto reader = [] (const juce::String& t)
    {
        const auto word = t.trim();

        if (onWords.contains (word, true))
            return 1.0f;

        if (offWords.contains (word, true))
            return 0.0f;

        const auto number = readTypedNumber (word, {});
        // A refused reading must stay NaN; compared with 0.5 it would pass for off.
        return isRefusedText (number) ? (float) number : (number >= 0.5 ? 1.0f : 0.0f);
    };

    return readTextForParameter (*this, reader, text);
}

float SwitchParameter::getValueForText (const juce::String& text) const
{
    return readTypedText (text).value_or (getValue());
}

void SwitchParameter::makeExclusive (SwitchParameter& a, SwitchParameter& b)
{
    jassert (&a != &b && a.partner == nullptr && b.partner == nullptr);

    // Only a's state is copied, so b's bit starts clear.
    const auto shared = std::make_shared<std::atomic<juce::uint32>> (a.get() ? 1u : 0u);
    a.bits = b.bits = shared;
    a.ownBit = 1;
    b.ownBit = 2;
    a.partner = &b;
    b.partner = &a;
}
} // namespace zov
