/*
 * Changes parameters and root-tree settings on a live processor and reads the results back from
 * its DSP objects, its tree and its saved state. Many tests walk a table whose rows build on one
 * another, so reordering rows changes what the later ones must expect. Accessors count bands from
 * 0 and parameter identifiers count them from 1: "2_threshold" belongs to dynamics (1, 0). Changes
 * made on a std::thread play the part of host automation; their effect on the DSP must be there
 * once the thread is joined, while the key-listen clear in the tree waits until this thread pumps
 * its messages.
 */
#include "ProcessorFixture.h"

#include "../support/LockCounter.h"
#include "../support/MessageLoop.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace
{
using quillon_test::ProcessorFixture;

TEST_F (ProcessorFixture, RatioAndDynamicsModeGiveTheDynamicsTheirRatioAndDirection)
{
    // Ratio and mode are remembered separately, so each row depends on the one before. With the
    // ratio at 4, mode 2 gives 1 / 4 = 0.25; a ratio of 2 in that mode gives 1 / 2 = 0.5; mode 3
    // then brings back the plain 2.0 and turns the direction round.
    struct Step
    {
        const char* suffix;
        float value;
        float expectedRatio;
        bool expectedDownward;
    };

    // Modes: 1 compressor, 2 upward expander (1 / ratio), 3 downward expander.
    const Step steps[] {
        { "_ratio", 4.0f, 4.0f, false },
        { "_dynamicsMode", 2.0f, 0.25f, false },
        { "_ratio", 2.0f, 0.5f, false },
        { "_dynamicsMode", 3.0f, 2.0f, true },
        { "_ratio", 8.0f, 8.0f, true },
        { "_dynamicsMode", 1.0f, 8.0f, false },
        { "_dynamicsMode", 2.0f, 0.125f, false },
        { "_dynamicsMode", 3.0f, 8.0f, true },
        { "_dynamicsMode", 2.0f, 0.125f, false },
    };

    // The table runs on two bands to show that nothing is tied to the first one. It holds for the
    // second pass as well because that band is still at its own defaults when its turn comes.
    for (int b : { 0, 3 })
    {
        for (const auto& step : steps)
        {
            set (id (b, step.suffix), step.value);
            SCOPED_TRACE (id (b, step.suffix) + " = " + juce::String (step.value));

            // A band has two dynamics processors, and a parameter that reached only one of them
            // would go unnoticed without this loop.
            for (int i = 0; i < 2; ++i)
            {
                EXPECT_FLOAT_EQ (dynamics (b, i).getRatio(), step.expectedRatio);
                EXPECT_EQ (dynamics (b, i).isDownwardExpander(), step.expectedDownward);
            }
        }

        // Other bands keep the default compressor at ratio 4.
        EXPECT_FLOAT_EQ (dynamics (1, 0).getRatio(), 4.0f);
    }
}

TEST_F (ProcessorFixture, BandParametersReachBothDynamicsProcessorsOfTheirBandOnly)
{
    struct Case
    {
        const char* suffix;
        float value;
        // A pointer to the getter lets one loop check five different parameters. The calls below
        // need the extra parentheses, because a function call binds tighter than .* does.
        float (zov::DynamicsProcessor::*get)() const noexcept;
    };

    const Case cases[] {
        { "_threshold", -23.5f, &zov::DynamicsProcessor::getThreshold },
        { "_punch", 12.5f, &zov::DynamicsProcessor::getPunch },
        { "_attack", 48.0f, &zov::DynamicsProcessor::getAttack },
        { "_hold", 300.0f, &zov::DynamicsProcessor::getHold },
        { "_release", 1234.5f, &zov::DynamicsProcessor::getRelease },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.suffix);
        // The neighbour is compared with its own earlier value, not with a default written here,
        // so the test keeps working if defaults change.
        const auto before = (dynamics (1, 0).*c.get)();
        set (id (2, c.suffix), c.value);

        EXPECT_FLOAT_EQ ((dynamics (2, 0).*c.get)(), c.value);
        EXPECT_FLOAT_EQ ((dynamics (2, 1).*c.get)(), c.value);
        EXPECT_FLOAT_EQ ((dynamics (1, 0).*c.get)(), before);
    }
}

TEST_F (ProcessorFixture, GainsArriveAsLinearTargetsFromDecibels)
{
    struct Case
    {
        const char* id;
        float dB;
    };

    const Case cases[] { { "inputGain", 6.0f }, { "inputGain", -70.0f }, { "outputGain", 18.0f },
                         { "outputGain", -12.3f }, { "3_gain", -70.0f }, { "3_gain", 9.9f } };

    // The expected gain is 10 to the power of dB / 20: 6 dB gives about 1.995, and -70 dB gives
    // about 0.000316, not zero. The parameter's lowest text reads as minus infinity, yet the
    // target gain stays a plain conversion.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.dB));
        set (c.id, c.dB);

        const auto expected = std::pow (10.0, c.dB / 20.0);
        const auto actual = juce::String (c.id) == "inputGain"  ? processor->inputGainProcessor.getTargetGain()
                          : juce::String (c.id) == "outputGain" ? processor->outputGainProcessor.getTargetGain()
                                                                : band (2).getBandGainProcessor().getTargetGain();
        // The tolerance scales with the expected gain. An absolute one wide enough for 18 dB, a
        // gain of about 7.9, would tell little about a gain of 0.000316.
        EXPECT_NEAR (actual, expected, expected * 1.0e-5);
    }
}

TEST_F (ProcessorFixture, ValuesThatAreNotNumbersNeverReachTheDsp)
{
    // These three are moved first so that the checks can tell a kept value from a fall back to the
    // default. The low cutoff is not moved and must stay at its default of 60 Hz.
    set ("inputGain", 6.0f);
    set ("2_threshold", -10.0f);
    set ("lookahead", 5.0f);

    // The NaN goes straight in as the normalised value, as a host could pass it, without a
    // conversion from the parameter's units on the way.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto* id : { "inputGain", "2_threshold", "lookahead", "lowCutoff" })
        parameter (id).setValueNotifyingHost (nan);

    // The exponent 0.3 is 6 dB / 20, so the gain set before the NaN is still the target.
    EXPECT_NEAR (processor->inputGainProcessor.getTargetGain(), std::pow (10.0f, 0.3f), 1.0e-5f);
    EXPECT_FLOAT_EQ (dynamics (1, 0).getThreshold(), -10.0f);
    // The latency still belongs to the lookahead of 5 set above.
    EXPECT_EQ (processor->getLatencySamples(), 220);
    EXPECT_FLOAT_EQ (band (0).getBandFilter (0).getRequestedFrequency(), 60.0f);

    // Stored values alone do not prove the point: a NaN that got into a filter's memory would show
    // up only in the sound. So noise is run through and both channels are searched for samples
    // that are not finite.
    prepare (44100.0, 256);
    auto buffer = zov_test::makeNoise (2, 2048, 0.5f);
    process (buffer, 256);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
}

//==============================================================================
struct CutoffFixture : ProcessorFixture
{
    /** Every band's filter at each cutoff, which must agree across bands. */
    std::array<float, 4> bandFilterFrequencies()
    {
        // The order is ascending: low, lowMid, highMid, high. The expected arrays in the tests
        // below use the same order.
        std::array<float, 4> result {};

        for (int i = 0; i < 4; ++i)
        {
            result[(size_t) i] = band (0).getBandFilter (i).getRequestedFrequency();
            // Band 0 is the reference for the other four. EXPECT is used because ASSERT returns
            // without a value and would not compile in a function that returns an array.
            for (int b = 1; b < 5; ++b)
                EXPECT_EQ (band (b).getBandFilter (i).getRequestedFrequency(), result[(size_t) i]) << "band " << b;
        }

        return result;
    }

    // Edge 0 is the lower side of the band and edge 1 the upper. The lower edge of band 0 and the
    // upper edge of band 4 have no cutoff parameter behind them.
    float detector (int b, int edge) { return band (b).getDetectorFilter (edge).getRequestedFrequency(); }
};

TEST_F (CutoffFixture, ACutoffMovesOnlyWhenStrictlyBetweenItsNeighbours)
{
    // A cutoff is judged against its neighbours' parameters, not against what their filters hold.
    // In the third row the low parameter goes to 350 but its filters stay at 100. In the fourth
    // row the lowMid parameter goes to 1500, which is refused for being equal to highMid, yet the
    // low filters now move to 350 because 350 is below 1500.
    struct Step
    {
        const char* id;
        float value;
        std::array<float, 4> expected;
    };

    // Values are chosen on the parameters' snapping grid (1 Hz to 1 kHz, 10 Hz to 3 kHz,
    // 100 Hz above).
    const Step steps[] {
        { "lowCutoff", 100.0f, { 100, 350, 1500, 7000 } },
        { "lowCutoff", 20.0f, { 100, 350, 1500, 7000 } },       // the lower limit itself
        { "lowCutoff", 350.0f, { 100, 350, 1500, 7000 } },      // equal to its neighbour
        { "lowMidCutoff", 1500.0f, { 350, 350, 1500, 7000 } },  // 350 now lies below its neighbour
        { "lowMidCutoff", 1490.0f, { 350, 1490, 1500, 7000 } },
        { "highCutoff", 20000.0f, { 350, 1490, 1500, 20000 } }, // below 22000
        { "highMidCutoff", 25.0f, { 350, 1490, 1500, 20000 } },
        { "highMidCutoff", 19000.0f, { 350, 1490, 19000, 20000 } },
    };

    for (const auto& step : steps)
    {
        set (step.id, step.value);
        SCOPED_TRACE (juce::String (step.id) + " = " + juce::String (step.value));

        const auto actual = bandFilterFrequencies();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (actual[(size_t) i], step.expected[(size_t) i], 0.01f) << "cutoff " << i;
    }
}

TEST_F (CutoffFixture, DetectorsFollowAnAdjacentCutoffOnlyWhileListeningToTheirBand)
{
    // This band's detector gets a source and a highpass cutoff of its own before any crossover
    // moves. The 123 Hz matches no crossover, so a detector that wrongly followed one would be
    // seen at once.
    bandTree (2).setProperty (detectorSourceIdt, 2, nullptr);
    bandTree (2).setProperty (sourceHighpassCutoffIdt, 123.0, nullptr);

    set ("lowMidCutoff", 400.0f);  // between band 1 and band 2
    EXPECT_FLOAT_EQ (detector (1, 1), 400.0f);
    EXPECT_FLOAT_EQ (detector (2, 0), 123.0f);

    set ("highMidCutoff", 2000.0f); // between band 2 and band 3
    // The upper edge stays at 20000 Hz, the default lowpass cutoff stored for the band's own
    // source, while band 3 on the other side of the same crossover follows to 2000 Hz.
    EXPECT_FLOAT_EQ (detector (2, 1), 20000.0f);
    EXPECT_FLOAT_EQ (detector (3, 0), 2000.0f);

    // Untouched: the other bands' detectors.
    EXPECT_FLOAT_EQ (detector (0, 0), 10.0f);
    // The 60 and 7000 Hz here are the default low and high cutoffs, which this test does not
    // touch.
    EXPECT_FLOAT_EQ (detector (0, 1), 60.0f);
    EXPECT_FLOAT_EQ (detector (4, 0), 7000.0f);
    EXPECT_FLOAT_EQ (detector (4, 1), 20000.0f);
}

TEST_F (CutoffFixture, CutoffsSetOneByOneEndWhereTheParametersAreOnceInOrder)
{
    struct Case
    {
        std::array<float, 4> target;
    };

    // Every set moves all four the same way, so in identifier order (high, highMid,
    // low, lowMid) some cutoffs meet an old neighbour on the way.
    const Case cases[] { { { 2000, 4000, 8000, 16000 } }, { { 21, 22, 23, 24 } },
                         { { 30, 40, 50, 60 } }, { { 60, 350, 1500, 7000 } } };

    const char* idOrder[] { "highCutoff", "highMidCutoff", "lowCutoff", "lowMidCutoff" };
    // Gives the place of each identifier above in the ascending target array: highCutoff takes
    // target[3], lowMidCutoff takes target[1].
    const int indexOf[] { 3, 2, 0, 1 };

    for (const auto& c : cases)
    {
        // In the second case the high parameter goes to 24 while highMid is still at 8000, so its
        // filters must wait. highMid at 23 then makes room for it, but itself waits for lowMid to
        // come down from 4000 to 22. The filters end up right only if a move also looks again at
        // the neighbours it sets free.
        for (int k = 0; k < 4; ++k)
            set (idOrder[k], c.target[(size_t) indexOf[k]]);

        const auto actual = bandFilterFrequencies();
        // The filters are compared with the parameters as they now read, not with the targets, so
        // any snapping of a parameter's value counts on both sides.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (actual[(size_t) i], get (cutoffNames[(size_t) i]), 0.01f) << "cutoff " << i;

        // Only the three inner bands have a crossover on both sides: band b lies between cutoff b
        // - 1 and cutoff b.
        for (int b = 1; b < 4; ++b)
        {
            EXPECT_FLOAT_EQ (detector (b, 0), actual[(size_t) b - 1]);
            EXPECT_FLOAT_EQ (detector (b, 1), actual[(size_t) b]);
        }
    }
}

TEST_F (CutoffFixture, ARestoredStateMovesEveryCutoff)
{
    const std::array<float, 4> target { 2000, 4000, 8000, 16000 };
    juce::MemoryBlock saved;

    {
        QuillonAudioProcessor other (settingsFolder.folder);
        // Going from the highest cutoff down keeps each one strictly between its neighbours at the
        // moment it is set: 16000 first, then 8000, 4000 and 2000. The saved state therefore does
        // not depend on cutoffs catching up later.
        for (int i = 3; i >= 0; --i)
        {
            auto* p = other.parameters.getParameter (cutoffNames[(size_t) i]);
            p->setValueNotifyingHost (p->convertTo0to1 (target[(size_t) i]));
        }
        other.getStateInformation (saved);
    }

    // The other processor is gone by now, so the four values can come only from the saved bytes.
    // They all lie above this processor's defaults and three of them pass an old neighbour, so a
    // restore has the same ordering problem as single moves.
    processor->setStateInformation (saved.getData(), (int) saved.getSize());

    const auto actual = bandFilterFrequencies();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (actual[(size_t) i], target[(size_t) i], 0.5f) << "cutoff " << i;
}

//==============================================================================
TEST_F (ProcessorFixture, BypassAndMuteOfABandExcludeEachOther)
{
    struct Step
    {
        const char* suffix;
        float value;
        bool bypass, mute;
        int state;
    };

    // State 3 stands for a bypassed band and for a muted one alike, which is why isBandMuted is
    // checked beside it. State 0 is a band with neither.
    const Step steps[] {
        { "_bypass", 1.0f, true, false, 3 },
        { "_mute", 1.0f, false, true, 3 },   // muting a bypassed band turns the bypass off
        { "_mute", 0.0f, false, false, 0 },
        { "_mute", 1.0f, false, true, 3 },
        { "_bypass", 1.0f, true, false, 3 }, // bypassing a muted band returns it to the sum
        { "_bypass", 0.0f, false, false, 0 },
    };

    for (int b : { 0, 3 })
    {
        for (const auto& step : steps)
        {
            set (id (b, step.suffix), step.value);
            SCOPED_TRACE (id (b, step.suffix) + " = " + juce::String (step.value));

            EXPECT_EQ (get (id (b, "_bypass")) > 0.5f, step.bypass);
            EXPECT_EQ (get (id (b, "_mute")) > 0.5f, step.mute);
            EXPECT_EQ (processor->isBandMuted (b), step.mute);
            EXPECT_EQ (band (b).getBandState(), step.state);
        }

        // The last row switches both off again, so on the second pass the band tested first must
        // also be back at 0.
        for (int other = 0; other < 5; ++other)
            EXPECT_TRUE (other == b || band (other).getBandState() == 0) << other;
    }
}

TEST_F (ProcessorFixture, BypassAndMuteSwitchedFromTwoThreadsAtOnceFinishAndStayExclusive)
{
    // Each thread switches its own parameter of band 2 on and off, ending on.
    constexpr int switches = 20001;
    // Both parameters are looked up before the threads start, so that the threads do nothing but
    // switch.
    auto& bypass = parameter ("2_bypass");
    auto& mute = parameter ("2_mute");

    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done = false;

    // Two threads holding each other's parameter locks would hang a host for ever;
    // here they end the whole run instead.
    std::thread watchdog ([&]
    {
        // The predicate covers a notification sent before this thread began to wait, as well as a
        // spurious wake-up. wait_for returns false only if done is still false after 120 seconds.
        // The process is then aborted, because threads stuck on each other could not be joined.
        std::unique_lock<std::mutex> lock (doneMutex);

        if (! doneChanged.wait_for (lock, std::chrono::seconds (120), [&] { return done; }))
        {
            std::fprintf (stderr, "bypass and mute switching from two threads deadlocked\n");
            std::abort();
        }
    });

    auto switchOnAndOff = [switches] (juce::RangedAudioParameter& p)
    {
        // The count is odd, so the last i is 20000, which is even, and both threads finish by
        // switching on.
        for (int i = 0; i < switches; ++i)
            p.setValueNotifyingHost (i % 2 == 0 ? 1.0f : 0.0f);
    };

    std::thread first ([&] { switchOnAndOff (bypass); });
    std::thread second ([&] { switchOnAndOff (mute); });
    first.join();
    second.join();

    {
        // The flag is changed under the mutex so that the watchdog cannot check it, miss the
        // notification and then sleep out its full time.
        const std::lock_guard<std::mutex> lock (doneMutex);
        done = true;
    }
    doneChanged.notify_all();
    // Joining here ends the watchdog before the mutex and condition variable go out of scope.
    // Destroying a std::thread that is still joinable would end the program.
    watchdog.join();

    // Both ended on: the later one wins and the other is off, in the parameters and the DSP.
    const auto bypassed = get ("2_bypass") > 0.5f;
    const auto muted = get ("2_mute") > 0.5f;
    // Which thread came last is not known, so the checks compare the two switches with each other
    // and with the DSP and name no winner.
    EXPECT_NE (bypassed, muted);
    EXPECT_EQ (bypass.getValue() > 0.5f, bypassed);
    EXPECT_EQ (mute.getValue() > 0.5f, muted);
    EXPECT_EQ (processor->isBandMuted (1), muted);
    EXPECT_EQ (band (1).getBandState(), 3);

    // The exclusion still works one switch at a time.
    set ("2_bypass", 1.0f);
    EXPECT_FALSE (get ("2_mute") > 0.5f);
    set ("2_mute", 1.0f);
    EXPECT_FALSE (get ("2_bypass") > 0.5f);
    EXPECT_TRUE (processor->isBandMuted (1));
    // Muting has already turned the bypass off, so once the mute goes nothing keeps the band out
    // of state 0.
    set ("2_mute", 0.0f);
    EXPECT_EQ (band (1).getBandState(), 0);
}

TEST_F (ProcessorFixture, MuteAutomatedFromTheAudioThreadMutesThatBand)
{
    // The current band is index 0 while "4_mute" belongs to index 3, so a mute that went by the
    // current band would hit the wrong one.
    processor->rootTree.setProperty (currentBandIndexIdt, 0, nullptr);

    std::thread audio ([this] { set ("4_mute", 1.0f); });
    audio.join();

    EXPECT_TRUE (processor->isBandMuted (3));
    // The muted bands are kept as bits, one per band index, so index 3 alone gives 8. No messages
    // are pumped before these checks: the mute must take effect on the thread that set it.
    EXPECT_EQ (processor->mutedBands.load(), 1u << 3);
    EXPECT_EQ (band (3).getBandState(), 3);
}

TEST_F (ProcessorFixture, SoloAndKeyListenExcludeEachOther)
{
    auto& tree = processor->rootTree;

    tree.setProperty (keyListenBandIdt, 2, nullptr);
    EXPECT_EQ (processor->getKeyListenBandIndex(), 2);

    // The solo value is a band index from 0, with -1 for no solo. Setting it on this thread clears
    // the key listen before set returns.
    set ("soloBand", 1.0f);
    EXPECT_EQ ((int) tree[keyListenBandIdt], -1);
    EXPECT_EQ (processor->getKeyListenBandIndex(), -1);
    EXPECT_EQ (processor->getSoloBandIndex(), 1);

    // Difference mode is switched on first so that starting to listen has both it and the solo to
    // clear.
    tree.setProperty (FUGModeIdt, true, nullptr);
    tree.setProperty (keyListenBandIdt, 4, nullptr);
    EXPECT_EQ ((int) get ("soloBand"), -1);
    EXPECT_EQ (processor->getSoloBandIndex(), -1);
    EXPECT_FALSE ((bool) tree[FUGModeIdt]);
    for (int b = 0; b < 5; ++b)
        EXPECT_FALSE (band (b).getDifferenceMode()) << b;
}

TEST_F (ProcessorFixture, SoloFromTheAudioThreadClearsKeyListenOnTheMessageThread)
{
    processor->rootTree.setProperty (keyListenBandIdt, 3, nullptr);

    std::thread audio ([this] { set ("soloBand", 0.0f); });
    audio.join();

    EXPECT_EQ (processor->getSoloBandIndex(), 0);
    // The tree still holds the old band here, as only the message thread may change it in this
    // case. The solo itself is already in force, and the pump below lets the clear arrive.
    EXPECT_EQ ((int) processor->rootTree[keyListenBandIdt], 3);
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([this] { return (int) processor->rootTree[keyListenBandIdt] == -1; }, 2000));
    EXPECT_EQ (processor->getKeyListenBandIndex(), -1);
}

TEST_F (ProcessorFixture, SoloFromTheAudioThreadPostsNoMessageForTheKeyListenClear)
{
    if (! zov_test::LockCounter::isAvailable())
        GTEST_SKIP() << "locks are not counted under ThreadSanitizer";

    // JUCE's parameter notification takes its own listener locks; handing the clear
    // over must add none (a posted message locks the message queue).
    auto* solo = &parameter ("soloBand");
    // The counter is created on the new thread just around the parameter change, so the locks
    // taken to start and join the thread stay out of the count.
    auto locksOfSoloOnTheAudioThread = [solo]
    {
        std::size_t locks = 0;
        std::thread audio ([&]
        {
            zov_test::LockCounter counter;
            solo->setValueNotifyingHost (solo->convertTo0to1 (0.0f));
            locks = counter.count();
        });
        audio.join();
        return locks;
    };

    // The first run is the baseline: no band is being listened to, so the solo has nothing to
    // clear. Solo then goes back to -1, so that the second run makes the same change and differs
    // only in the pending clear.
    const auto withoutClear = locksOfSoloOnTheAudioThread();
    set ("soloBand", -1.0f);
    processor->rootTree.setProperty (keyListenBandIdt, 3, nullptr);
    const auto withClear = locksOfSoloOnTheAudioThread();

    EXPECT_EQ (withClear, withoutClear);
    // The old band still in the tree shows that the clear really was pending during the count, so
    // the equal numbers are not those of a clear that never came up.
    EXPECT_EQ ((int) processor->rootTree[keyListenBandIdt], 3);
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([this] { return (int) processor->rootTree[keyListenBandIdt] == -1; }, 2000));
}

TEST_F (ProcessorFixture, AStateSavedBeforeTheKeyListenClearLandsHoldsItAndRestoresToItself)
{
    for (const bool saveOnAHostThread : { false, true })
    {
        SCOPED_TRACE (saveOnAHostThread ? "saved on a host thread" : "saved on the message thread");
        // Each pass needs a new processor, because the save in the first one has already carried
        // out the clear that the second wants to find pending.
        processor = std::make_unique<QuillonAudioProcessor> (settingsFolder.folder);
        processor->rootTree.setProperty (keyListenBandIdt, 3, nullptr);

        std::thread audio ([this] { set ("soloBand", 0.0f); });
        audio.join();
        ASSERT_EQ ((int) processor->rootTree[keyListenBandIdt], 3);

        juce::MemoryBlock saved;

        if (saveOnAHostThread)
        {
            std::atomic<bool> done { false };
            std::thread host ([&] { processor->getStateInformation (saved); done = true; });
            // This thread pumps messages instead of joining straight away, so that a save which
            // needs the message thread can finish.
            EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return done.load(); }, 10000));
            host.join();
        }
        else
        {
            processor->getStateInformation (saved);
        }

        const auto xml = juce::parseXML (saved.toString());
        ASSERT_NE (xml, nullptr);
        // The save must write the cleared value although the tree still held 3 a moment ago. A
        // state holding both a solo and a listened band would break the exclusion, and restoring
        // it would have to drop one of them.
        EXPECT_EQ (xml->getChildByName ("ROOT_TREE")->getIntAttribute ("KEY_LISTEN_BAND"), -1);
        EXPECT_EQ (processor->getKeyListenBandIndex(), -1);
        EXPECT_EQ (processor->getSoloBandIndex(), 0);

        QuillonAudioProcessor fresh (settingsFolder.folder);
        fresh.setStateInformation (saved.getData(), (int) saved.getSize());
        juce::MemoryBlock again;
        fresh.getStateInformation (again);
        EXPECT_EQ (again.toString(), saved.toString());
        EXPECT_EQ (fresh.getSoloBandIndex(), 0);
    }
}

TEST_F (ProcessorFixture, KeyListenSetsTheBandStatesAndKeepsOthersOutOfTheDynamics)
{
    set ("1_bypass", 1.0f);
    set ("2_mute", 1.0f);

    struct Case
    {
        int listened;
        std::array<int, 5> states;
    };

    // Band 0 is bypassed and band 1 muted throughout, which gives them state 3 unless they are
    // listened to; the listened band has state 1. The rows follow on from each other, so a band
    // that is no longer listened to must also find its way back: band 3 goes from 1 to 0 in the
    // second row.
    const Case cases[] {
        { 3, { 3, 3, 0, 1, 0 } },
        { 1, { 3, 1, 0, 0, 0 } }, // a muted band can be listened to
        { 0, { 1, 3, 0, 0, 0 } },
        { -1, { 3, 3, 0, 0, 0 } },
        { 7, { 3, 3, 0, 0, 0 } }, // out of range: nobody listens
        { -5, { 3, 3, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        processor->rootTree.setProperty (keyListenBandIdt, c.listened, nullptr);
        SCOPED_TRACE (c.listened);

        for (int b = 0; b < 5; ++b)
            EXPECT_EQ (band (b).getBandState(), c.states[(size_t) b]) << "band " << b;
    }

    // Bypassing the listened band does not end listening to it.
    processor->rootTree.setProperty (keyListenBandIdt, 2, nullptr);
    // The bypass is remembered while the band is listened to: its state stays 1 and becomes 3 only
    // when listening ends.
    set ("3_bypass", 1.0f);
    EXPECT_EQ (band (2).getBandState(), 1);
    processor->rootTree.setProperty (keyListenBandIdt, -1, nullptr);
    EXPECT_EQ (band (2).getBandState(), 3);
}
} // namespace
