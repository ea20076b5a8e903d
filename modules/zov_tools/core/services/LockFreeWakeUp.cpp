/*
 * Waits by comparing an atomic count with the last one seen, sleeping on an event between looks.
 */
namespace zov
{
bool LockFreeWakeUp::wait (int timeoutMs, int pollIntervalMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));
    const auto poll = juce::jmax (1, pollIntervalMs);

    for (;;)
    {
        if (const auto now = getNumNotifications(); now != seen)
        {
            // Several notifications since the last look count as one wake-up.
            seen = now;
            return true;
        }

        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();

        if (remaining <= 0)
            return false;

        // An interruption leaves seen unchanged, so a notification arriving meanwhile still ends
        // the next wait.
        if (interruption.wait ((int) juce::jmin ((juce::int64) poll, (juce::int64) remaining)))
            return true;
    }
}

void LockFreeWakeUp::interrupt()
{
    interruption.signal();
}
} // namespace zov
