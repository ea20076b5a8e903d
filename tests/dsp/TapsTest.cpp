/*
 * Tests the taps that carry levels from a pushing side to readers, the set of taps kept per
 * channel, and the ring buffer that hands items from one producer to one consumer. The gain tap
 * tests push values, call tick() by hand so that time advances in exact steps, and compare what
 * the reader callback receives with a curve computed separately here. Two tests add a real second
 * thread, and one lets the tap's own timer drive the ticks. The ring buffer tests rely on one slot
 * staying unused, so a capacity of 4 accepts three items.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "../support/AllocationCounter.h"
#include "../support/MessageLoop.h"

#include <cmath>
#include <thread>

namespace
{
// Reference fall curve, independent of the tap's per-tick recursion:
// p(n) = (b^n - 1) / (b^N - 1), b = (1 / (1 - 10^-0.9) - 1)^(2 / N), N = 88200.
double fallProgress (int ticks)
{
    const double N = 88200.0, l = std::pow (10.0, -0.9);
    // Picks b so that half the fall time covers the share 1 - l. With r = b^(N / 2), p(N / 2) = (r
    // - 1) / (r^2 - 1) = 1 / (r + 1), and r = 1 / (1 - l) - 1 turns that into 1 - l, about 0.874.
    const double b = std::pow (1.0 / (1.0 - l) - 1.0, 2.0 / N);
    // One tick advances 2450 steps of the curve, so 36 ticks give 88200 = N and a progress of 1.
    // The first tick alone covers about 0.104 of the distance.
    return (std::pow (b, 2450.0 * ticks) - 1.0) / (std::pow (b, N) - 1.0);
}

struct GainTapFixture : ::testing::Test
{
    GainTapFixture()
    {
        reader.callback = [this] (float v) { seen.push_back (v); };
    }

    // Needs tick() to call the reader before it returns: back() on a still empty vector would be
    // undefined behaviour.
    float tickAndRead()
    {
        tap.tick();
        return seen.back();
    }

    // Declared before the reader, which is constructed from it; members are destroyed in reverse,
    // so the reader also goes first.
    zov::GainTap<float> tap;
    zov::GainTap<float>::Reader reader { tap };
    std::vector<float> seen;
};

TEST (GainTapCurve, ReferenceCurveHasTheStatedShape)
{
    EXPECT_NEAR (fallProgress (18), 1.0 - std::pow (10.0, -0.9), 1.0e-9);
    EXPECT_NEAR (fallProgress (36), 1.0, 1.0e-12);
}

TEST_F (GainTapFixture, ReadingIsThePeakSinceTheLastTickAndReachesReadersOneTickLater)
{
    for (auto v : { 0.3f, 0.8f, 0.5f })
        tap.push (v);

    EXPECT_FLOAT_EQ (tickAndRead(), 0.0f); // the rise is applied now, shown next tick
    EXPECT_FLOAT_EQ (tap.getDisplayValue(), 0.8f);

    tap.push (0.1f); // a new peak starts from 0, not from 0.8
    EXPECT_FLOAT_EQ (tickAndRead(), 0.8f);
    EXPECT_FLOAT_EQ (tap.getTargetValue(), 0.1f);
    EXPECT_FLOAT_EQ (reader.lastValue, 0.8f);
}

TEST_F (GainTapFixture, FallFollowsTheShapedCurveOverThirtySixTicks)
{
    // Each start level lies above the end level of the case before, so settling there is a rise
    // and no earlier fall runs on into the next case.
    const struct { float from, to; } cases[] = { { 1.0f, 0.0f }, { 0.9f, 0.3f }, { 0.5f, 0.25f } };

    for (auto c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + juce::String (c.to));
        // Settle at the start level.
        for (int i = 0; i < 40; ++i)
        {
            tap.push (c.from);
            tap.tick();
        }
        ASSERT_FLOAT_EQ (tap.getDisplayValue(), c.from);

        // A target of 0 is expressed by pushing nothing, as a tick without a push aims at 0. For
        // the same reason a non-zero target has to be pushed again before every tick.
        const auto pushTarget = [&] { if (c.to > 0.0f) tap.push (c.to); };
        pushTarget();
        EXPECT_FLOAT_EQ (tickAndRead(), c.from); // the fall starts here

        for (int j = 1; j <= 36; ++j)
        {
            pushTarget();
            // A read returns the display value from before its tick, and the tick that started the
            // fall already took step 1, so read j matches fallProgress (j). For 0.9 to 0.3, read
            // 18 is about 0.9 - 0.6 * 0.874 = 0.376.
            const auto expected = j < 36 ? c.from + (c.to - c.from) * fallProgress (j) : c.to;
            EXPECT_NEAR (tickAndRead(), expected, 2.0e-4) << "tick " << j;
        }

        pushTarget();
        EXPECT_FLOAT_EQ (tickAndRead(), c.to);
    }
}

TEST_F (GainTapFixture, HostStoppingStartsAFallToZero)
{
    tap.push (0.6f);
    tap.tick();
    tap.tick(); // no block since the previous tick: falls from 0.6 to 0
    EXPECT_FLOAT_EQ (tap.getTargetValue(), 0.0f);

    for (int j = 1; j < 36; ++j)
        tap.tick();
    // The starting tick plus 35 more make 36 steps, which leaves the value close to 0 but still
    // above it; the next tick lands on 0 exactly.
    EXPECT_GT (tap.getDisplayValue(), 0.0f);
    tap.tick();
    EXPECT_FLOAT_EQ (tap.getDisplayValue(), 0.0f);
}

TEST_F (GainTapFixture, RiseDuringAFallJumps)
{
    tap.push (1.0f);
    tap.tick();
    tap.tick(); // falling
    for (int j = 0; j < 5; ++j)
        tap.tick();

    const auto falling = 1.0 - fallProgress (5);
    // By now the fall has taken six steps, one in the tick that started it and five in the loop,
    // and stands near 0.51. The next read still shows that value, and the one after shows 0.95
    // with no smoothing.
    tap.push (0.95f);
    EXPECT_NEAR (tickAndRead(), 1.0 - fallProgress (6), 2.0e-4);
    EXPECT_LT (falling, 0.95); // so 0.95 is really a rise
    tap.push (0.95f);
    EXPECT_FLOAT_EQ (tickAndRead(), 0.95f);
}

TEST_F (GainTapFixture, InvertedTapPassesRawMinimaAndRisesBackToOne)
{
    tap.setInverted (true);
    EXPECT_FLOAT_EQ (tickAndRead(), 1.0f); // rests at 1 before any audio

    const struct { std::vector<float> pushes; float shown; } blocks[] = {
        { { 0.5f, 0.3f, 0.7f }, 0.3f },
        { { 0.6f }, 0.6f },  // raw, even though higher than the previous reading
        { { 0.4f, 0.9f }, 0.4f },
    };

    for (const auto& b : blocks)
    {
        for (auto v : b.pushes)
            tap.push (v);
        // Unlike the normal tap, a block's minimum is delivered by the very tick that reads it,
        // not one tick later.
        EXPECT_FLOAT_EQ (tickAndRead(), b.shown);
    }

    EXPECT_FLOAT_EQ (tickAndRead(), 0.4f); // no block: the rise to 1 starts from the last reading
    for (int j = 1; j < 36; ++j)
        EXPECT_NEAR (tickAndRead(), 0.4 + 0.6 * fallProgress (j), 2.0e-4) << j;
    EXPECT_FLOAT_EQ (tickAndRead(), 1.0f);
}

TEST (GainTap, NoBlockPeakIsLostWhileTicksRunConcurrently)
{
    // The audio thread sends one deep spike at a time among ordinary blocks and waits
    // until a reader has seen it; a spike lost between the tick's read and its flag
    // update would never be seen. Spikes alternate between two values, so a
    // re-shown earlier spike is not mistaken for the current one.
    zov::GainTap<float> tap;
    // Inverted, so that the minimum goes through raw and the callback can compare it exactly with
    // 0.1f and 0.2f.
    tap.setInverted (true);
    zov::GainTap<float>::Reader reader (tap);
    std::atomic<bool> seen[2] { false, false };
    reader.callback = [&] (float v) {
        if (v == 0.1f) seen[0] = true;
        if (v == 0.2f) seen[1] = true;
    };

    constexpr int spikes = 1000;
    std::atomic<bool> done { false };
    // Needs no atomic: only the audio thread writes it, and the test reads it after join().
    int lost = 0;

    std::thread audio ([&] {
        for (int k = 0; k < spikes; ++k)
        {
            auto& spikeSeen = seen[k % 2];
            // Must be cleared before the push; clearing afterwards could wipe out a sighting that
            // had already happened and count the spike as lost.
            spikeSeen = false;
            tap.push (k % 2 == 0 ? 0.1f : 0.2f);
            const auto deadline = juce::Time::getMillisecondCounter() + 1000;
            while (! spikeSeen.load())
            {
                // Ordinary blocks keep arriving while the spike is pending. As 0.9 is above both
                // spike values, it cannot replace a spike as the minimum of the same tick.
                tap.push (0.9f);
                if (juce::Time::getMillisecondCounter() > deadline)
                {
                    ++lost;
                    break;
                }
            }
        }
        done = true;
    });

    while (! done.load())
        tap.tick();
    audio.join();

    EXPECT_EQ (lost, 0);
}

TEST (GainTap, ReadersAndTapsMayGoInEitherOrder)
{
    auto tap = std::make_unique<zov::GainTap<float>>();
    auto first = std::make_unique<zov::GainTap<float>::Reader> (*tap);
    auto second = std::make_unique<zov::GainTap<float>::Reader> (*tap);
    int secondCalls = 0;
    second->callback = [&] (float) { ++secondCalls; };
    // Relies on readers being called in the order they were attached: the first destroys the
    // second in mid-tick, so the second's counter has to stay at 0.
    first->callback = [&] (float) { second.reset(); }; // removal while calling is safe

    tap->tick();
    EXPECT_EQ (secondCalls, 0);

    tap.reset();
    EXPECT_EQ (first->getTap(), nullptr);
    first.reset(); // tap gone: nothing to undo
}

TEST (GainTap, TimerRunsAt55MillisecondsAndDeliversOnTheMessageThread)
{
    zov::GainTap<float> tap;
    EXPECT_TRUE (tap.getTimer().isTimerRunning());
    EXPECT_EQ (tap.getTimer().getTimerInterval(), 55);

    zov::GainTap<float>::Reader reader (tap);
    int calls = 0;
    // A plain int is enough only because the callback and the condition below run on the same
    // thread, the one pumping messages.
    reader.callback = [&] (float) { ++calls; };
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return calls >= 2; }, 3000));
}

TEST (SignalTap, PassesTheLatestValueUnchanged)
{
    zov::SignalTap<float> tap;
    zov::SignalTap<float>::Reader reader (tap);
    std::vector<float> seen;
    reader.callback = [&] (float v) { seen.push_back (v); };

    for (auto v : { -3.0f, -12.5f, -6.0f })
        tap.publish (v);
    tap.tick();
    tap.tick(); // nothing new: same value again, no reset or smoothing
    EXPECT_EQ (seen, (std::vector<float> { -6.0f, -6.0f }));
    EXPECT_FLOAT_EQ (reader.lastValue, -6.0f);
}

TEST (TapAudioSide, PushingAllocatesNothing)
{
    zov::GainTap<float> gain, inverted;
    inverted.setInverted (true);
    zov::SignalTap<float> signal;
    zov::FIFOContainer<juce::Point<int>> fifo (64);

    // Starts counting after the taps and the ring are built, since their construction may
    // allocate.
    zov_test::AllocationCounter counter;
    for (int i = 0; i < 1000; ++i)
    {
        gain.push ((float) i * 0.001f);
        inverted.push ((float) i * 0.001f);
        signal.publish ((float) i);
        // Nothing is taken out, so the first 63 pushes are accepted and the rest refused; both
        // paths have to be free of allocation.
        fifo.push ({ i, i });
    }
    EXPECT_EQ (counter.count(), 0u);
}

struct ChannelCountListener : zov::ChangeListenerRAII
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

TEST (MultiChannelTaps, PrepareKeepsOrAddsTapsAndAnnouncesTheChange)
{
    zov::MultiChannelTaps<float> taps;
    ChannelCountListener listener;
    listener.addAsChangeListenerTo (taps);
    EXPECT_EQ (taps.getNumTaps(), 2);
    EXPECT_EQ (taps.getNumChannels(), 2);

    // The number of taps grows to the channel count but never shrinks: going from 4 channels to 2
    // keeps 4 taps, while getNumChannels() reports 2.
    const struct { juce::uint32 channels; int taps; } cases[] = { { 1, 2 }, { 4, 4 }, { 2, 4 }, { 6, 6 } };
    int expectedChanges = 0;

    for (auto c : cases)
    {
        taps.prepare ({ 48000.0, 512, c.channels });
        // Delivers the pending change synchronously, so the count can be checked without running a
        // message loop.
        taps.dispatchPendingMessages();
        EXPECT_EQ (listener.changes, ++expectedChanges);
        EXPECT_EQ (taps.getNumChannels(), (int) c.channels);
        EXPECT_EQ (taps.getNumTaps(), c.taps);
    }
}

TEST (FIFOContainer, CapacityNHoldsNMinusOneAndReaderTakesTheNewest)
{
    zov::FIFOContainer<std::unique_ptr<int>> fifo (400);

    for (int i = 1; i <= 399; ++i)
        EXPECT_TRUE (fifo.push (std::make_unique<int> (i)));
    EXPECT_EQ (fifo.getNumReady(), 399);
    EXPECT_FALSE (fifo.push (std::make_unique<int> (400)));

    std::unique_ptr<int> taken;
    // Taking the newest also discards the 398 older items, which is why nothing is ready
    // afterwards.
    ASSERT_TRUE (fifo.takeLatest (taken));
    EXPECT_EQ (*taken, 399);
    EXPECT_EQ (fifo.getNumReady(), 0);
    EXPECT_FALSE (fifo.takeLatest (taken));
    EXPECT_EQ (*taken, 399); // untouched when nothing is ready
}

TEST (FIFOContainer, WrapsAroundAndInitialisesSlots)
{
    zov::FIFOContainer<juce::Point<int>> fifo;
    int initialised = 0;
    // Has to be set before setCapacity(), which runs it once for each of the 4 slots.
    fifo.slotInitialiser = [&] (juce::Point<int>& p) { p = { -1, -1 }; ++initialised; };
    fifo.setCapacity (4);
    EXPECT_EQ (initialised, 4);

    juce::Point<int> out;
    // Sequences of (pushes, expected newest, expected accepted) that cross the wrap point.
    const struct { int pushes; int newest; int accepted; } rounds[] = { { 2, 2, 2 }, { 3, 5, 3 }, { 5, 8, 3 }, { 1, 9, 1 } };
    int next = 0;
    for (auto r : rounds)
    {
        int accepted = 0;
        for (int i = 0; i < r.pushes; ++i)
            if (fifo.push ({ ++next, 0 }))
                ++accepted;
        EXPECT_EQ (accepted, r.accepted);
        ASSERT_TRUE (fifo.takeLatest (out));
        EXPECT_EQ (out.x, r.newest);
        // Takes back the numbers used up by refused pushes. In the third round 6, 7 and 8 fit, 9
        // and 10 do not, so the last round has to start again at 9.
        next = r.newest;
    }
}

TEST (FIFOContainer, OldestFirstBlockingAndEmptying)
{
    zov::FIFOContainer<int> fifo (4);
    fifo.emptyItem = [] { return -1; };

    for (const int v : { 1, 2, 3 })
        EXPECT_TRUE (fifo.push (v));

    EXPECT_EQ (fifo.takeOldest(), 1);
    EXPECT_EQ (fifo.getNumReady(), 2);

    // Blocked: nothing counts as ready, nothing is taken in or handed out.
    fifo.setBlocked (true);
    EXPECT_EQ (fifo.getNumReady(), 0);
    EXPECT_FALSE (fifo.push (4));
    EXPECT_EQ (fifo.takeOldest(), -1);
    int newest = 0;
    EXPECT_FALSE (fifo.takeLatest (newest));
    EXPECT_EQ (newest, 0);

    fifo.setBlocked (false);
    // Blocking kept the stored items: 2 and 3 come out in order, and the 4 refused meanwhile never
    // appears.
    EXPECT_EQ (fifo.takeOldest(), 2);
    EXPECT_EQ (fifo.takeOldest(), 3);
    EXPECT_EQ (fifo.takeOldest(), -1) << "empty: the empty item";

    EXPECT_TRUE (fifo.push (5));
    fifo.clear();
    EXPECT_EQ (fifo.getNumReady(), 0);
    EXPECT_EQ (zov::FIFOContainer<int> (4).takeOldest(), 0) << "without an empty item: a default one";
}

TEST (FIFOContainer, TakingTheNewestFreesNothingOnTheReadersSide)
{
    // The reader's previous item is swapped into the ring, to be overwritten (and
    // freed) by the producer later, so a real-time reader never frees memory.
    zov::FIFOContainer<std::shared_ptr<int>> fifo (4);
    fifo.push (std::make_shared<int> (1));
    fifo.push (std::make_shared<int> (2));

    auto held = std::make_shared<int> (7);
    // Watches the item without owning it, so it expires as soon as the ring lets go of it.
    const std::weak_ptr<int> previous = held;
    // Numbering slots from the first push, 2 sits in slot 1, and the swap leaves the old 7 there.
    // The pushes of 3, 4 and 5 then fill slots 2, 3 and 0 without touching it.
    ASSERT_TRUE (fifo.takeLatest (held));
    EXPECT_EQ (*held, 2);
    EXPECT_FALSE (previous.expired()) << "kept in the ring";

    // The producer reaches that slot once it has gone round the ring again.
    for (const int v : { 3, 4, 5 })
        fifo.push (std::make_shared<int> (v));

    // Makes room as well: three items fill a ring of 4, so without this take the push of 6 would
    // be refused and never reach slot 1.
    ASSERT_TRUE (fifo.takeLatest (held));
    EXPECT_FALSE (previous.expired());
    fifo.push (std::make_shared<int> (6));
    EXPECT_TRUE (previous.expired()) << "freed when the producer wrote over its slot";
}

TEST (FIFOContainer, ProducerAndConsumerThreadsAgree)
{
    zov::FIFOContainer<int> fifo (16);
    constexpr int count = 200000;
    std::thread producer ([&] {
        // Retries until there is room, so every number gets in; the consumer may skip some,
        // because takeLatest() drops the older ones.
        for (int i = 1; i <= count; ++i)
            while (! fifo.push (int (i))) {}
    });

    int last = 0, value = 0;
    bool increasing = true;
    // Ends only once the final number is read. That is the producer's last push, so the join below
    // cannot wait on a full ring.
    while (last < count)
    {
        if (fifo.takeLatest (value))
        {
            increasing = increasing && value > last;
            last = value;
        }
    }
    producer.join();
    EXPECT_TRUE (increasing);
    EXPECT_EQ (last, count);
}
} // namespace
