#pragma once

namespace zov
{
/** A message-thread timer that calls a function. */
class TimerAction : public juce::Timer
{
public:
    TimerAction() = default;
    TimerAction (std::function<void()> fn, int intervalMilliseconds);
    ~TimerAction() override;

    void timerCallback() override;

    /** Starts with the stored interval (restarting a running timer). */
    void start();
    /** Starts with the stored interval only when not already running. */
    void startIfNotRunning();
    void stop();

    std::function<void()> function;
    int interval = 1000;

private:
    JUCE_DECLARE_NON_COPYABLE (TimerAction)
};
} // namespace zov
