/*
 * Runs JUCE's message queue from a test until a condition holds or time runs out, so that posted
 * messages get delivered.
 */
#include "MessageLoop.h"

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own per-platform message pump (what runDispatchLoopUntil uses).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace zov_test
{
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        // With a timeout of 0 no message is dispatched.
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();

        // Sleeps only when the queue is empty, so waiting does not spin.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

void pumpMessages (int milliseconds)
{
    pumpMessagesUntil ([] { return false; }, milliseconds);
}
} // namespace zov_test
