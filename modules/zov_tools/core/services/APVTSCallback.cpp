/*
 * Carries one parameter's changes to up to two functions. A mode fixed at construction decides
 * whether deliver() calls the immediate function, stores the value for the tick, or does both. An
 * atomic value and flag link the changing thread to the tick.
 */
namespace zov
{
namespace
{
    APVTSCallback::Mode chooseMode (bool hasDeferred, bool hasImmediate)
    {
        if (hasDeferred)
            return hasImmediate ? APVTSCallback::deferredAndImmediate : APVTSCallback::deferredOnly;

        return hasImmediate ? APVTSCallback::immediateOnly : APVTSCallback::noDelivery;
    }
} // namespace

APVTSCallback::APVTSCallback (juce::AudioProcessorValueTreeState& store,
                              const juce::String& parameterID,
                              std::function<void (float)> deferredFn,
                              std::function<void (float)> immediateFn)
    : deferred (std::move (deferredFn)),
      parameters (&store),
      id (parameterID),
      immediate (std::move (immediateFn)),
      mode (chooseMode (deferred != nullptr, immediate != nullptr))
{
    // Without a deferred function there is nothing for the tick to do.
    if (deferred == nullptr)
        unregisterInstance();

    // Listening starts before the current value is read, so a change in between is not missed.
    parameters->addParameterListener (id, this);

    auto* raw = parameters->getRawParameterValue (id);
    jassert (raw != nullptr); // unknown parameter ID
    if (raw != nullptr)
        deliver (raw->load());
}

APVTSCallback::~APVTSCallback()
{
    parameters->removeParameterListener (id, this);
    // Leave the tick first so that a tick running on another thread has finished
    // before the functions go.
    unregisterInstance();
}

void APVTSCallback::parameterChanged (const juce::String&, float newValue)
{
    deliver (newValue);
}

void APVTSCallback::deliver (float newValue)
{
    switch (mode)
    {
        case deferredAndImmediate:
            immediate (newValue);
            // The value is stored before the flag, so a tick that sees the flag reads this value
            // or a newer one.
            value.store (newValue);
            changed.store (true);
            break;
        case deferredOnly:
            value.store (newValue);
            changed.store (true);
            break;
        case immediateOnly:
            immediate (newValue);
            break;
        case noDelivery:
            break;
    }
}

void APVTSCallback::runTimedAction()
{
    // Clearing the flag before reading lets a change in between set it again for the next tick.
    // Changes to 0.2 and 0.7 between ticks give one call with 0.7.
    if (changed.exchange (false))
        deferred (value.load());
}
} // namespace zov
