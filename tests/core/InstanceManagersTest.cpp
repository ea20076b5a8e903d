/*
 * Checks that objects of one type share one manager, which appears with the first of them and goes
 * with the last. Plain members show that lifetime, timed members add a clock that runs their
 * actions, and threaded members add a worker thread that leaves an interval between passes. Some
 * tests drive the manager by hand through tick() or runPass(), so visits and times are exact;
 * others let the real clock or thread run. Logs and counters are static, so tests clear or rebase
 * them first.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "../support/MessageLoop.h"

#include <thread>

namespace
{
// ---- plain managed instances, with a manager that counts its own lifetimes

struct Member;

struct CountingManager : zov::GlobalInstanceManager<Member>
{
    CountingManager() { ++created; ++alive; }
    ~CountingManager() override { --alive; }

    static inline int created = 0;
    static inline int alive = 0;
};

struct Member : zov::GloballyManagedInstance<Member, CountingManager, true>
{
};

// first and second share one manager, which goes when the block ends, and later gets a new one.
// That makes two constructions, so created ends at createdBefore + 2; a manager that outlived the
// block would give + 1.
TEST (GloballyManagedInstance, ManagerLivesFromFirstToLastMember)
{
    const auto createdBefore = CountingManager::created;
    ASSERT_EQ (CountingManager::alive, 0);

    {
        auto first = std::make_unique<Member>();
        EXPECT_EQ (CountingManager::alive, 1);
        Member second;
        EXPECT_EQ (&first->getManager(), &second.getManager());
        EXPECT_EQ (second.getManager().size(), 2u);

        first.reset();
        EXPECT_EQ (CountingManager::alive, 1);
        EXPECT_FALSE (second.getManager().contains (first.get()));
        EXPECT_EQ (second.getManager().size(), 1u);
    }

    EXPECT_EQ (CountingManager::alive, 0);

    Member later;
    EXPECT_EQ (CountingManager::created, createdBefore + 2);
    EXPECT_EQ (later.getManager().size(), 1u);
}

// A Member is registered once it is constructed, so both calls here find its entry present. With
// the entry removed the manager still exists, at size 0, because m itself holds on to it.
TEST (GloballyManagedInstance, RegisteringTwiceKeepsOneEntry)
{
    Member m;
    m.registerInstance();
    m.registerInstance();
    EXPECT_EQ (m.getManager().size(), 1u);

    m.unregisterInstance();
    m.unregisterInstance(); // finding no entry is harmless
    EXPECT_EQ (m.getManager().size(), 0u);
}

// ---- timed managers

struct Probe : zov::GlobalTimedActionInstance<Probe, 60, 1>
{
    explicit Probe (int idToUse = 0) : id (idToUse) {}
    void runTimedAction()
    {
        log.push_back (id);
        if (onTick)
            onTick();
    }

    int id;
    std::function<void()> onTick;
    static inline std::vector<int> log;
};

template <int Hz>
struct RateProbe : zov::GlobalTimedActionInstance<RateProbe<Hz>, Hz, 1>
{
    void runTimedAction() {}
};

// The period is 1000 / Hz cut to a whole number, not rounded: 1000 / 60 = 16.67 gives 16 and 1000
// / 18 = 55.56 gives 55, where rounding would give 17 and 56.
TEST (GlobalTimedActionInstanceManager, ClockPeriodIsWholeMillisecondsPerTick)
{
    RateProbe<60> p60;
    RateProbe<30> p30;
    RateProbe<24> p24;
    RateProbe<18> p18;

    const std::pair<const zov::TimerAction*, int> cases[] = {
        { &p60.getManager().getClock(), 16 },
        { &p30.getManager().getClock(), 33 },
        { &p24.getManager().getClock(), 41 },
        { &p18.getManager().getClock(), 55 },
    };

    for (auto [clock, expected] : cases)
    {
        EXPECT_TRUE (clock->isTimerRunning());
        EXPECT_EQ (clock->getTimerInterval(), expected);
    }
}

TEST (GlobalTimedActionInstanceManager, TickVisitsMembersInRegistrationOrder)
{
    Probe::log.clear();
    auto a = std::make_unique<Probe> (1);
    auto b = std::make_unique<Probe> (2);
    auto c = std::make_unique<Probe> (3);
    // Leaving from the middle must not disturb the others: 1, 2, 3 becomes 1, 3, and d then joins
    // at the end.
    b.reset();
    Probe d (4);
    a->registerInstance(); // already present: stays first

    a->getManager().tick();
    EXPECT_EQ (Probe::log, (std::vector<int> { 1, 3, 4 }));
}

TEST (GlobalTimedActionInstanceManager, FreshManagerAfterLastMemberGoes)
{
    {
        Probe p;
        EXPECT_TRUE (p.getManager().getClock().isTimerRunning());
    }

    Probe::log.clear();
    Probe fresh (7);
    EXPECT_EQ (fresh.getManager().size(), 1u);
    EXPECT_TRUE (fresh.getManager().getClock().isTimerRunning());
    fresh.getManager().tick();
    EXPECT_EQ (Probe::log, std::vector<int> { 7 });
}

// The action of first starts a thread that builds a second probe, then sleeps inside the tick. The
// new probe's constructor must not finish before the tick does. The join stays outside the tick,
// because joining inside would wait for a thread that itself waits for the tick.
TEST (GlobalTimedActionInstanceManager, RegistrationFromAnotherThreadWaitsForRunningTick)
{
    Probe::log.clear();
    std::atomic<bool> constructed { false };
    // Starts as true so that the check fails unless the callback ran.
    bool constructedDuringTick = true;
    std::thread other;

    bool started = false;
    Probe first (1);
    first.onTick = [&] {
        // A second run would assign to a std::thread that is still joinable, which terminates the
        // program.
        if (std::exchange (started, true))
            return;
        other = std::thread ([&] {
            Probe late (2);
            constructed = true;
        });
        juce::Thread::sleep (60);
        constructedDuringTick = constructed.load();
    };

    first.getManager().tick();
    other.join();

    EXPECT_FALSE (constructedDuringTick);
    EXPECT_TRUE (constructed.load());
    EXPECT_FALSE (first.getManager().isWalkingOnThisThread());
}

TEST (GlobalTimedActionInstanceManager, RealClockTicksOnMessageThread)
{
    Probe::log.clear();
    Probe p (5);
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([] { return Probe::log.size() >= 3; }, 3000));
}

// ---- threaded manager

struct Worker : zov::GlobalThreadedActionInstance<Worker, juce::Thread::Priority::normal, false>
{
    // Registers once id is set and unregisters while the object is still a whole Worker, so the
    // manager doesn't list it half built or half destroyed.
    explicit Worker (int idToUse) : id (idToUse) { registerInstance(); }
    ~Worker() override { unregisterInstance(); }
    void runThreadedAction() { log.push_back (id); }

    int id;
    static inline std::vector<int> log;
};

TEST (GlobalThreadedActionInstanceManager, PassVisitsInOrderAndRespectsInterval)
{
    Worker::log.clear();
    Worker a (1), b (2);
    auto& manager = a.getManager();
    EXPECT_EQ (manager.getThreadName(), juce::String ("GlobalManagedThread"));
    EXPECT_FALSE (manager.isThreadRunning()); // not started at creation for this instance
    EXPECT_EQ (manager.getInterval(), 0.0);

    const auto t0 = juce::Time::currentTimeMillis() + 1000;
    EXPECT_TRUE (manager.runPass (t0));
    EXPECT_EQ (Worker::log, (std::vector<int> { 1, 2 }));
    EXPECT_FALSE (manager.runPass (t0)); // no time has passed: interval 0 needs more than 0 s

    manager.setInterval (0.05);
    Worker::log.clear();
    // The interval of 50 ms must be exceeded, counted from the last pass that ran. From t0, 50 is
    // refused and 51 passes; 100 is then 49 ms later and refused, 102 is 51 ms later and passes.
    // Refused calls don't move the starting point, or 51 would count as 1 ms.
    const struct { juce::int64 offset; bool passes; } cases[] = {
        { 1, false }, { 50, false }, { 51, true }, { 100, false }, { 102, true },
    };

    for (auto c : cases)
        EXPECT_EQ (manager.runPass (t0 + c.offset), c.passes) << c.offset;

    EXPECT_EQ (Worker::log.size(), 4u);
}

struct LiveWorker : zov::GlobalThreadedActionInstance<LiveWorker, juce::Thread::Priority::normal, true>
{
    LiveWorker() { registerInstance(); }
    ~LiveWorker() override { unregisterInstance(); }
    void runThreadedAction() { ++passes; }

    static inline std::atomic<int> passes { 0 };
};

TEST (GlobalThreadedActionInstanceManager, WorkerPassesEveryTenMillisecondsAndStopsWithLastMember)
{
    LiveWorker::passes = 0;
    auto worker = std::make_unique<LiveWorker>();
    EXPECT_TRUE (worker->getManager().isThreadRunning());

    // The worker keeps passing, however busy the machine...
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;
    while (LiveWorker::passes.load() < 5 && juce::Time::getMillisecondCounterHiRes() < deadline)
        juce::Thread::sleep (5);
    EXPECT_GE (LiveWorker::passes.load(), 5);

    // ...and waits 10 ms after each pass: over the time measured, a worker that never
    // waits would make thousands. A sleep that overruns on a busy machine counts too.
    const auto passesBefore = LiveWorker::passes.load();
    const auto measuredFrom = juce::Time::getMillisecondCounterHiRes();
    juce::Thread::sleep (300);
    const auto passes = LiveWorker::passes.load() - passesBefore;
    const auto measuredMs = juce::Time::getMillisecondCounterHiRes() - measuredFrom;
    // For 300 ms the limit is 30 + 2 = 32, the 2 leaving room for passes at the edges of the
    // window.
    EXPECT_LE (passes, (int) (measuredMs / 10.0) + 2) << "over " << measuredMs << " ms";

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Destroying the last member must also end the thread; the 50 ms below would otherwise show
    // about five more passes.
    worker.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0);

    const auto afterStop = LiveWorker::passes.load();
    juce::Thread::sleep (50);
    EXPECT_EQ (LiveWorker::passes.load(), afterStop);
}

// ---- small action holders

TEST (Actions, VoidAndModalActionsCallTheirFunctions)
{
    std::vector<int> calls;
    zov::VoidActions actions;
    for (int i = 0; i < 3; ++i)
        actions.add ([&calls, i] { calls.push_back (i); });
    actions.callAll();
    EXPECT_EQ (calls, (std::vector<int> { 0, 1, 2 }));

    int result = -1;
    zov::ModalComponentAction modal ([&] (int r) { result = r; });
    modal.modalStateFinished (3);
    EXPECT_EQ (result, 3);
}

TEST (Actions, TimerActionCallsItsFunctionOnTheMessageThread)
{
    int calls = 0;
    zov::TimerAction timer ([&] { ++calls; }, 5);
    timer.startIfNotRunning();
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return calls >= 2; }, 3000));
    timer.stop();
    EXPECT_FALSE (timer.isTimerRunning());
}
} // namespace
