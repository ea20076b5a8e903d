#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "../support/LockCounter.h"

#include <atomic>
#include <functional>
#include <thread>

namespace
{
// Long enough that a wait ending by its timeout shows as a failed expectation,
// never as a slow pass.
constexpr int longTimeoutMs = 20000;

TEST (LockFreeWakeUp, NotifyOnlyCountsAndTakesNoLock)
{
    zov::LockFreeWakeUp wakeUp;

    {
        zov_test::LockCounter counter;
        for (int i = 0; i < 100; ++i)
            wakeUp.notify();

        if (zov_test::LockCounter::isAvailable())
        {
            EXPECT_EQ (counter.count(), 0u);
        }
    }

    EXPECT_EQ (wakeUp.getNumNotifications(), 100u);
}

TEST (LockFreeWakeUp, AWaitTakesEveryNotificationSinceTheLastOneAtOnce)
{
    zov::LockFreeWakeUp wakeUp;
    wakeUp.notify();
    wakeUp.notify();

    EXPECT_TRUE (wakeUp.wait (longTimeoutMs, longTimeoutMs));
    EXPECT_FALSE (wakeUp.wait (0, 1)); // both were taken by the first wait
    EXPECT_FALSE (wakeUp.wait (5, 1));

    wakeUp.notify();
    EXPECT_TRUE (wakeUp.wait (0, 1));
}

/** Starts a wait on another thread, calls wake once that thread is about to wait
    and returns what the wait returned. */
bool waitWokenBy (zov::LockFreeWakeUp& wakeUp, int pollIntervalMs, const std::function<void()>& wake)
{
    std::atomic<bool> waiting { false };
    bool woken = false;

    std::thread waiter ([&]
    {
        waiting = true;
        woken = wakeUp.wait (longTimeoutMs, pollIntervalMs);
    });

    while (! waiting)
        std::this_thread::yield();

    wake();
    waiter.join();
    return woken;
}

TEST (LockFreeWakeUp, ANotificationFromAnotherThreadEndsAPollingWait)
{
    zov::LockFreeWakeUp wakeUp;
    EXPECT_TRUE (waitWokenBy (wakeUp, 1, [&] { wakeUp.notify(); }));
}

TEST (LockFreeWakeUp, InterruptEndsAWaitWithoutWaitingForThePoll)
{
    zov::LockFreeWakeUp wakeUp;
    EXPECT_TRUE (waitWokenBy (wakeUp, longTimeoutMs, [&] { wakeUp.interrupt(); }));
}
} // namespace
