#pragma once

namespace zov
{
/** One-shot actions that run once their delay has passed, served by one
    message-thread clock that runs only while actions are pending. Actions may be
    added from any thread. */
class DelayedActions
{
public:
    DelayedActions();
    /** Deletes pending actions without running them. */
    ~DelayedActions();

    /** Adds fn to run once more than delaySeconds has passed. The clock checks at
        most every checkIntervalMilliseconds; a clock already running keeps its period. */
    void addAction (double delaySeconds, std::function<void()> fn, int checkIntervalMilliseconds);

    /** Stops the clock and deletes every pending action without running it. */
    void reset();

    /** One clock tick; the clock calls this, tests may call it directly. */
    void tick();

    /** Replaces the wall clock (milliseconds) used for start times and ticks. */
    void setTimeSource (std::function<juce::int64()> millisecondsNow);

    int getNumPending() const;
    int getNextInterval() const;
    const TimerAction& getClock() const noexcept { return clock; }

private:
    struct Action
    {
        juce::int64 startTime;
        double delay;
        std::function<void()> function;
        int checkInterval;
    };

    void resetLocked();

    juce::OwnedArray<Action> actions;
    TimerAction clock;
    int nextInterval = 1000;
    juce::CriticalSection lock;
    std::function<juce::int64()> timeNow { [] { return juce::Time::currentTimeMillis(); } };

    JUCE_DECLARE_NON_COPYABLE (DelayedActions)
};
} // namespace zov
