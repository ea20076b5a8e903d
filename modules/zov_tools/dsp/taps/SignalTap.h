#pragma once

namespace zov
{
/** Passes the audio thread's latest value to the user interface on an 18 Hz
    message-thread tick, unchanged (no hold, reset or smoothing). */
template <typename FloatType>
class SignalTap
{
public:
    using Reader = TapReader<SignalTap, FloatType>;

    static constexpr FloatType rate = FloatType (tapRateHz);

    SignalTap();
    ~SignalTap();

    /** Audio thread. */
    void publish (FloatType newValue) noexcept { value.store (newValue, std::memory_order_release); }

    /** One message-thread tick; the tap's timer calls it, tests may call it directly. */
    void tick();

    FloatType getValue() const noexcept { return value.load(); }
    const TimerAction& getTimer() const noexcept { return *timer; }

private:
    friend Reader;

    std::atomic<FloatType> value { 0 };
    juce::ListenerList<Reader> readers;
    std::unique_ptr<TimerAction> timer;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SignalTap)
    JUCE_DECLARE_NON_COPYABLE (SignalTap)
};
} // namespace zov
