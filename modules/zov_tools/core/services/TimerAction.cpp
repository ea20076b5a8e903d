/*
 * Runs a stored function on each timer callback.
 */
namespace zov
{
TimerAction::TimerAction (std::function<void()> fn, int intervalMilliseconds)
    : function (std::move (fn)), interval (intervalMilliseconds)
{
}

TimerAction::~TimerAction()
{
    // Stops before the function member is destroyed, which happens ahead of the base class
    // destructor.
    stopTimer();
}

void TimerAction::timerCallback()
{
    jassert (function != nullptr); // owners set a function before starting
    if (function != nullptr)
        function();
}

void TimerAction::start()
{
    // Zero or negative intervals become 1 ms.
    startTimer (juce::jmax (1, interval));
}

void TimerAction::startIfNotRunning()
{
    if (! isTimerRunning())
        start();
}

void TimerAction::stop()
{
    stopTimer();
}
} // namespace zov
