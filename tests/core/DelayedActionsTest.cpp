/*
 * Checks a queue of one-shot actions that run on a timer tick once their delay has passed. Most
 * tests replace the time source with a counter and call the tick themselves, so they can stop
 * exactly on a deadline or just after it. They also cover how the timer interval adapts to the
 * nearest deadline, when the timer stops, and that discarded actions are deleted without running.
 * The last test uses the real clock and the message loop instead.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "../support/MessageLoop.h"

#include <thread>

namespace
{
// DelayedActions on a clock the test moves by hand.
struct DelayedActionsFixture : ::testing::Test
{
    DelayedActionsFixture()
    {
        // The callback reads a member of this fixture, which is declared before the actions and so
        // outlives them.
        actions.setTimeSource ([this] { return now; });
    }

    juce::int64 now = 1000000;
    zov::DelayedActions actions;
};

TEST_F (DelayedActionsFixture, RunsOnceAfterItsDelayThenStopsTheClock)
{
    int runs = 0;
    actions.addAction (0.001, [&] { ++runs; }, 10);
    EXPECT_TRUE (actions.getClock().isTimerRunning());
    EXPECT_EQ (actions.getClock().getTimerInterval(), 10);

    actions.tick(); // 0 ms elapsed
    now += 1;
    actions.tick(); // exactly the delay: not yet past it
    EXPECT_EQ (runs, 0);

    // Two milliseconds have now passed against a delay of one; an action runs when the elapsed
    // time is greater than its delay, not when it is equal.
    now += 1;
    actions.tick();
    EXPECT_EQ (runs, 1);
    EXPECT_EQ (actions.getNumPending(), 0);
    EXPECT_FALSE (actions.getClock().isTimerRunning());
    EXPECT_EQ (actions.getNextInterval(), 1000);

    now += 1000;
    actions.tick();
    EXPECT_EQ (runs, 1);
}

TEST_F (DelayedActionsFixture, NextIntervalFollowsTheNearestDeadline)
{
    actions.addAction (0.25, [] {}, 62);
    EXPECT_EQ (actions.getNextInterval(), 62);

    // Half the remaining time, capped by the check interval, never below 10 ms.
    const struct { int elapsed; int interval; } cases[] = {
        { 0, 62 }, { 100, 62 }, { 150, 50 }, { 180, 35 }, { 210, 20 }, { 225, 12 }, { 228, 10 }, { 249, 10 },
    };

    // The delay is 250 ms. After 100 ms, half of the remaining 150 is 75 and is capped at 62;
    // after 150 ms, half of 100 gives 50; after 249 ms, the single millisecond left is raised to
    // 10.
    const auto start = now;
    for (auto c : cases)
    {
        now = start + c.elapsed;
        actions.tick();
        EXPECT_EQ (actions.getNextInterval(), c.interval) << c.elapsed;
        EXPECT_EQ (actions.getClock().interval, c.interval) << c.elapsed;
    }

    EXPECT_EQ (actions.getNumPending(), 1);
}

TEST_F (DelayedActionsFixture, ResetDeletesWithoutRunning)
{
    int runs = 0;
    auto alive = std::make_shared<int> (0);
    for (int i = 0; i < 3; ++i)
        actions.addAction (0.01, [&runs, alive] { ++runs; }, 10);

    // The three stored callbacks each hold a copy of the pointer besides the local one. A count of
    // 1 after the reset proves that the callbacks were destroyed, not just skipped.
    EXPECT_EQ (alive.use_count(), 4);
    actions.reset();
    EXPECT_EQ (alive.use_count(), 1);
    EXPECT_EQ (actions.getNumPending(), 0);
    EXPECT_FALSE (actions.getClock().isTimerRunning());

    now += 1000;
    actions.tick();
    EXPECT_EQ (runs, 0);
}

TEST (DelayedActions, DestructionDeletesPendingWithoutRunning)
{
    int runs = 0;
    auto alive = std::make_shared<int> (0);
    {
        zov::DelayedActions actions;
        actions.addAction (0.0, [&runs, alive] { ++runs; }, 10);
    }
    EXPECT_EQ (alive.use_count(), 1);
    EXPECT_EQ (runs, 0);
}

TEST_F (DelayedActionsFixture, ResetAndAddAgainPostponesTheAction)
{
    int runs = 0;
    const auto resize = [&] {
        actions.reset();
        actions.addAction (0.25, [&] { ++runs; }, 62);
    };

    // Each round waits 200 ms, less than the 250 ms delay, and then starts over. The rounds add up
    // to 1000 ms, so an action left from an earlier round would have run.
    for (int i = 0; i < 5; ++i)
    {
        resize();
        now += 200;
        actions.tick();
        EXPECT_EQ (runs, 0);
        EXPECT_EQ (actions.getNumPending(), 1);
        EXPECT_TRUE (actions.getClock().isTimerRunning());
        EXPECT_EQ (actions.getClock().getTimerInterval(), 62);
    }

    // This makes 200 + 51 = 251 ms since the last reset, just past the delay.
    now += 51;
    actions.tick();
    EXPECT_EQ (runs, 1);
}

TEST_F (DelayedActionsFixture, DueActionsRunInOrderAndOnlyThoseDue)
{
    std::vector<int> order;
    actions.addAction (0.05, [&] { order.push_back (1); }, 10);
    actions.addAction (0.5, [&] { order.push_back (2); }, 10);
    actions.addAction (0.02, [&] { order.push_back (3); }, 10);

    now += 100;
    actions.tick();
    // Both the 50 ms and the 20 ms actions are due, and they run in the order they were added, not
    // by deadline.
    EXPECT_EQ (order, (std::vector<int> { 1, 3 }));
    EXPECT_EQ (actions.getNumPending(), 1);

    now += 500;
    actions.tick();
    EXPECT_EQ (order, (std::vector<int> { 1, 3, 2 }));
}

TEST_F (DelayedActionsFixture, ActionMayWaitForAnotherThreadThatAddsAnAction)
{
    bool joined = false;
    actions.addAction (0.0, [&] {
        juce::WaitableEvent added;
        std::thread other ([&] {
            actions.addAction (0.0, [] {}, 10);
            added.signal();
        });
        // The action blocks the tick until the other thread has added its own action. That can
        // succeed only if the tick holds no lock needed by addAction while it runs a callback.
        joined = added.wait (2000);
        if (joined)
            other.join();
        else
            other.detach(); // would be a deadlock; fail rather than hang
    }, 10);

    now += 10;
    actions.tick();
    EXPECT_TRUE (joined);
    // The action added during the tick is kept for a later one.
    EXPECT_EQ (actions.getNumPending(), 1);
    EXPECT_TRUE (actions.getClock().isTimerRunning());
}

TEST (DelayedActions, RealClockRunsAnActionOnce)
{
    int runs = 0;
    zov::DelayedActions actions;
    actions.addAction (0.001, [&] { ++runs; }, 10);
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return runs > 0; }, 3000));
    // Gives the 10 ms timer time for a few more ticks, in which a second run would show up.
    zov_test::pumpMessages (40);
    EXPECT_EQ (runs, 1);
    EXPECT_FALSE (actions.getClock().isTimerRunning());
}
} // namespace
