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
    const auto on = newValue >= 0.5f;
    auto previous = bits->load();
    juce::uint32 next;

    do
    {
        next = on ? ((previous | ownBit) & ~partnerBit()) : (previous & ~ownBit);
    }
    while (! bits->compare_exchange_weak (previous, next));

    valueChanged (on);

    if (on && (previous & partnerBit()) != 0)
    {
        partner->valueChanged (false);
        partner->sendValueChangedMessageToListeners (0.0f);
    }
}

void SwitchParameter::makeExclusive (SwitchParameter& a, SwitchParameter& b)
{
    jassert (&a != &b && a.partner == nullptr && b.partner == nullptr);

    const auto shared = std::make_shared<std::atomic<juce::uint32>> (a.get() ? 1u : 0u);
    a.bits = b.bits = shared;
    a.ownBit = 1;
    b.ownBit = 2;
    a.partner = &b;
    b.partner = &a;
}
} // namespace zov
