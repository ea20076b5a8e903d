/*
 * Runs functions once after a delay, with one clock for all of them. addAction() stamps the start
 * time and starts the clock; tick() takes out what is due, stops the clock if nothing is left,
 * then runs what it took. The lock guards the list, the time source and the interval.
 */
namespace zov
{
DelayedActions::DelayedActions()
{
    clock.function = [this] { tick(); };
}

DelayedActions::~DelayedActions()
{
    reset();
}

void DelayedActions::addAction (double delaySeconds, std::function<void()> fn, int checkIntervalMilliseconds)
{
    const juce::ScopedLock sl (lock);
    nextInterval = juce::jmin (nextInterval, checkIntervalMilliseconds);
    actions.add (new Action { timeNow(), delaySeconds, std::move (fn), checkIntervalMilliseconds });
    clock.interval = nextInterval;
    clock.startIfNotRunning();
}

void DelayedActions::reset()
{
    const juce::ScopedLock sl (lock);
    resetLocked();
}

// The caller must hold the lock.
void DelayedActions::resetLocked()
{
    clock.stop();
    actions.clear (true); // last to first
    nextInterval = 1000;
}

void DelayedActions::setTimeSource (std::function<juce::int64()> millisecondsNow)
{
    const juce::ScopedLock sl (lock);
    // Pending actions keep start times from the old source, so a source with another origin shifts
    // their elapsed time.
    timeNow = std::move (millisecondsNow);
}

void DelayedActions::tick()
{
    // Due actions leave the list under the lock and run after it is released, so an
    // action that waits on another thread (which may be adding an action) cannot
    // deadlock, and an action may add new ones.
    std::vector<std::unique_ptr<Action>> due;

    {
        const juce::ScopedLock sl (lock);
        const auto now = timeNow();
        int newInterval = std::numeric_limits<int>::max();

        for (int i = 0; i < actions.size();)
        {
            auto* action = actions.getUnchecked (i);
            const auto elapsed = (double) (now - action->startTime) * 0.001;

            if (action->delay < elapsed)
            {
                due.emplace_back (actions.removeAndReturn (i));
                // Removal moves the next action into index i, so i stays.
                continue;
            }

            // Half the remaining time, capped by the check interval and at least 10 ms. With a
            // check interval of 100, 0.5 s left gives 250, capped to 100; 10 ms left gives about
            // 5, raised to 10.
            auto wanted = juce::jmin ((double) (int) ((action->delay - elapsed) * 1000.0) * 0.5, (double) action->checkInterval);
            if (wanted < 11.0)
                wanted = 10.0;

            newInterval = juce::jmin (newInterval, (int) wanted);
            ++i;
        }

        if (actions.isEmpty())
        {
            resetLocked();
        }
        else
        {
            nextInterval = newInterval;
            clock.interval = nextInterval;
            clock.startIfNotRunning();
        }
    }

    for (auto& action : due)
        if (action->function != nullptr)
            action->function();
}

int DelayedActions::getNumPending() const
{
    const juce::ScopedLock sl (lock);
    return actions.size();
}

int DelayedActions::getNextInterval() const
{
    const juce::ScopedLock sl (lock);
    return nextInterval;
}
} // namespace zov
