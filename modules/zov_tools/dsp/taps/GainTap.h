#pragma once

namespace zov
{
/** Carries a peak level from the audio thread to the user interface without locks.
    The audio thread folds each block's level into the published peak; an 18 Hz
    message-thread tick takes it, applies peak-meter ballistics (instant rise, a
    shaped fall of 36 ticks) and calls the readers. An inverted tap tracks a minimum
    (gain reduction) and rests at 1. */
template <typename FloatType>
class GainTap
{
public:
    using Reader = TapReader<GainTap, FloatType>;

    static constexpr FloatType rate = FloatType (tapRateHz);
    static constexpr int samplesPerTick = int (44100 / (double) tapRateHz);
    static constexpr int fallLength = 88200;

    explicit GainTap (FloatType unused = {});
    ~GainTap();

    /** Audio thread: folds a non-negative level into the peak since the last tick. */
    void push (FloatType level) noexcept
    {
        const auto inverted = invertedFlag.load (std::memory_order_relaxed);
        auto current = published.load (std::memory_order_relaxed);

        while (inverted ? level < current : level > current)
            if (published.compare_exchange_weak (current, level, std::memory_order_release, std::memory_order_relaxed))
                break;

        readFlag.store (false, std::memory_order_release);
    }

    /** Set before audio runs; an inverted tap tracks a minimum and rests at 1. */
    void setInverted (bool shouldBeInverted);
    bool isInverted() const noexcept { return invertedFlag.load(); }

    /** One message-thread tick; the tap's timer calls it, tests may call it directly. */
    void tick();

    FloatType getDisplayValue() const noexcept { return display; }
    FloatType getTargetValue() const noexcept { return target; }
    const TimerAction& getTimer() const noexcept { return *timer; }

private:
    friend Reader;

    FloatType resetValue() const noexcept { return invertedFlag.load() ? FloatType (1) : FloatType (0); }
    void advanceDisplay();
    void startFall (FloatType newTarget);

    std::atomic<FloatType> published { 0 };
    std::atomic<bool> readFlag { false };

    // Display smoother, message thread only.
    FloatType display = 0, target = 0, start = 0;
    int samplesLeft = 0;
    double progress = 0;

    // The fall's shape is fixed: every fall steps by the same factor.
    static constexpr double shapeConstant = 0.12589254117941673; // 10^-0.9
    const double stepFactor = std::pow (1.0 / (1.0 - shapeConstant) - 1.0, 2.0 / fallLength);
    const double increment = (stepFactor - 1.0) / (std::pow (stepFactor, (double) fallLength) - 1.0);

    juce::ListenerList<Reader> readers;
    std::atomic<bool> invertedFlag { false };
    std::unique_ptr<TimerAction> timer;

    JUCE_DECLARE_WEAK_REFERENCEABLE (GainTap)
    JUCE_DECLARE_NON_COPYABLE (GainTap)
};
} // namespace zov
