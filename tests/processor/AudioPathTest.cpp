/*
 * Sends known signals through the whole processor and checks what comes out: band routing,
 * mid-side coding, the limiter's ceiling and the metering taps. Most routing tests build a fresh
 * processor for each configuration and compare its output with another render or with the input,
 * so no filter memory carries over between renders. Settings go in before preparation, and levels
 * are measured late in the signal, after the filters have settled. The last two tests count
 * allocations, locks and analyser wake-ups while blocks are being processed, with everything that
 * may allocate done before the counters start.
 */
#include "ProcessorFixture.h"

#include "../support/AllocationCounter.h"
#include "../support/LockCounter.h"

namespace
{
using quillon_test::ProcessorFixture;
using zov_test::makeNoise;
using zov_test::makeSine;
using zov_test::maxDifference;
using zov_test::rms;

constexpr double rate = 48000.0;
constexpr int blockSize = 256;

/** Renders the same input through fresh processors set up by `configure`. Levels stay
    far below every threshold, so the dynamics stay at unity and bands add linearly. */
struct RoutingFixture : ProcessorFixture
{
    // Noise of 0.05 is about -26 dB. Tests that need another signal replace this member before
    // they call render, which reads it afresh each time.
    juce::AudioBuffer<float> input = makeNoise (2, 8192, 0.05f, 7);

    juce::AudioBuffer<float> render (const std::function<void()>& configure)
    {
        processor = std::make_unique<QuillonAudioProcessor> (settingsFolder.folder);
        // This runs after the processor is replaced, so lambdas that use `processor` reach the new
        // one, and before prepare, so the first block already plays with these settings.
        configure();
        prepare (rate, blockSize);

        juce::AudioBuffer<float> buffer;
        // Processing overwrites its buffer, so it works on a copy and `input` stays intact for
        // later renders and level comparisons.
        buffer.makeCopyOf (input);
        process (buffer, blockSize);
        return buffer;
    }

    /** A fresh processor with the hard limiter after the given output gain, past the
        block that plays the limiter's switch as a crossfade. */
    void prepareWithHardLimiter (float outputGainDb)
    {
        processor = std::make_unique<QuillonAudioProcessor> (settingsFolder.folder);
        processor->rootTree.setProperty (limiterStateIdt, 3, nullptr);
        set ("outputGain", outputGainDb);
        prepare (rate, blockSize);

        juce::AudioBuffer<float> silence (2, blockSize);
        silence.clear();
        // One silent block uses up the limiter's crossfade. Without it the first loud samples
        // could be partly unlimited and exceed the ceiling.
        process (silence, blockSize);
    }

    static void add (juce::AudioBuffer<float>& sum, const juce::AudioBuffer<float>& part)
    {
        for (int c = 0; c < sum.getNumChannels(); ++c)
            sum.addFrom (c, 0, part, c, 0, sum.getNumSamples());
    }
};

TEST_F (RoutingFixture, TheMixIsTheSumOfTheUnmutedBandsAsEachSoloSoundsAlone)
{
    std::array<juce::AudioBuffer<float>, 5> solo;
    // soloBand counts the bands from 0, while the parameter IDs count from 1: soloBand 2 and
    // "3_mute" below mean the same band.
    for (int b = 0; b < 5; ++b)
        solo[(size_t) b] = render ([&] { set ("soloBand", (float) b); });

    struct Case
    {
        std::array<bool, 5> muted;
    };

    // Nothing muted, one band muted, only bands 1 and 2 left, and everything muted, where the
    // expected sum stays at silence.
    const Case cases[] { { { false, false, false, false, false } }, { { false, true, false, false, false } },
                         { { true, false, false, true, true } }, { { true, true, true, true, true } } };

    for (const auto& c : cases)
    {
        const auto mix = render ([&]
                                 {
                                     for (int b = 0; b < 5; ++b)
                                         set (id (b, "_mute"), c.muted[(size_t) b] ? 1.0f : 0.0f);
                                 });

        juce::AudioBuffer<float> expected (2, input.getNumSamples());
        expected.clear();
        for (int b = 0; b < 5; ++b)
            if (! c.muted[(size_t) b])
                add (expected, solo[(size_t) b]);

        EXPECT_LT (maxDifference (mix, expected), 1.0e-5);
    }

    // The comparison above would also hold if every solo were silent, so each one has to carry
    // some signal.
    for (const auto& s : solo)
        EXPECT_GT (rms (s, 0, 0, s.getNumSamples()), 1.0e-3);
}

TEST_F (RoutingFixture, SoloingAMutedBandIsSilentAndKeyListenIgnoresMuteAndSolo)
{
    const auto mutedSolo = render ([&] { set ("3_mute", 1.0f); set ("soloBand", 2.0f); });
    // Exactly zero, not merely quiet: the muted band must contribute nothing at all.
    EXPECT_EQ (mutedSolo.getMagnitude (0, mutedSolo.getNumSamples()), 0.0f);

    const auto listened = render ([&] { set ("3_mute", 1.0f); processor->rootTree.setProperty (keyListenBandIdt, 2, nullptr); });
    EXPECT_GT (rms (listened, 0, 0, listened.getNumSamples()), 1.0e-3);

    // Key listen wins over a solo set after it only through the exclusion: the solo clears it.
    const auto listenedThenSolo = render ([&]
                                          {
                                              processor->rootTree.setProperty (keyListenBandIdt, 2, nullptr);
                                              set ("soloBand", 4.0f);
                                          });
    const auto soloFour = render ([&] { set ("soloBand", 4.0f); });
    EXPECT_LT (maxDifference (listenedThenSolo, soloFour), 1.0e-6);
}

TEST_F (RoutingFixture, KeyListenOutputsTheBandsDetectorRange)
{
    struct Case
    {
        int band;
        double frequency;
        bool passes;
    };

    // Each band is probed at a frequency inside its range, and well outside it for the rejections;
    // band 2 is tried both below and above.
    const Case cases[] { { 0, 30.0, true }, { 0, 3000.0, false }, { 2, 800.0, true },
                         { 2, 60.0, false }, { 2, 12000.0, false }, { 4, 12000.0, true }, { 4, 500.0, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("band " + juce::String (c.band) + " at " + juce::String (c.frequency) + " Hz");
        input = makeSine (2, 24000, c.frequency, rate, 0.1f);
        const auto output = render ([&] { processor->rootTree.setProperty (keyListenBandIdt, c.band, nullptr); });

        // The second half of the half-second signal is compared, from 12000 to 24000, so the
        // filters' onset stays out of the level.
        const auto gain = rms (output, 0, 12000, 24000) / rms (input, 0, 12000, 24000);
        if (c.passes)
            EXPECT_NEAR (juce::Decibels::gainToDecibels (gain), 0.0, 1.0);
        else
            EXPECT_LT (juce::Decibels::gainToDecibels (gain), -20.0);
    }
}

TEST_F (RoutingFixture, TheFiveBandsAtTheirDefaultsPassEveryFrequencyAtUnity)
{
    for (double frequency : { 25.0, 60.0, 100.0, 350.0, 700.0, 1500.0, 3000.0, 7000.0, 12000.0, 18000.0 })
    {
        SCOPED_TRACE (frequency);
        // A full second, of which the second half is measured: even at 25 Hz that is 12.5 periods,
        // a whole number of half periods, so the RMS is not biased by where the window cuts the
        // sine.
        input = makeSine (2, 48000, frequency, rate, 0.1f);
        const auto output = render ([] {});

        for (int c = 0; c < 2; ++c)
        {
            const auto gain = rms (output, c, 24000, 48000) / rms (input, c, 24000, 48000);
            EXPECT_NEAR (juce::Decibels::gainToDecibels (gain), 0.0, 0.1);
        }
    }
}

TEST_F (RoutingFixture, MidSideInAndOutReturnsTheInputSlightlyLouder)
{
    input = makeSine (2, 24000, 1000.0, rate, 0.1f);
    // Making the right channel 0.3 of the left gives the side signal something to carry; with
    // equal channels it would be zero and a broken side path would go unnoticed.
    for (int i = 0; i < input.getNumSamples(); ++i)
        input.setSample (1, i, 0.3f * input.getSample (1, i));

    const auto plain = render ([] {});
    const auto coded = render ([&]
                               {
                                   // A ValueTree is a handle to shared data, so setting properties
                                   // through this local copy changes the processor's own tree.
                                   auto ms = processor->rootTree.getChildWithName (midSideTreeIdt);
                                   ms.setProperty (msEncodeInIdt, true, nullptr);
                                   ms.setProperty (msEncodeOutIdt, true, nullptr);
                               });

    // 2 k^2 with k = 10^(-3/20): +0.0206 dB for the round trip.
    const auto k = std::pow (10.0, -0.15);
    // Encoding gives M = k (L + R) and S = k (L - R), and coding again gives k (M + S) = 2 k^2 L.
    // With k = 0.7079 that is a gain of 1.0024, which a tolerance of 0.001 can tell from unity.
    for (int c = 0; c < 2; ++c)
        EXPECT_NEAR (rms (coded, c, 12000, 24000) / rms (plain, c, 12000, 24000), 2.0 * k * k, 1.0e-3) << c;

    const auto onlyIn = render ([&] { processor->rootTree.getChildWithName (midSideTreeIdt).setProperty (msEncodeInIdt, true, nullptr); });
    // Mid in the left channel: k (L + R) with R = 0.3 L.
    EXPECT_NEAR (rms (onlyIn, 0, 12000, 24000) / rms (plain, 0, 12000, 24000), k * 1.3, 1.0e-2);
}

TEST_F (RoutingFixture, TheHardLimiterNeverExceedsItsCeiling)
{
    // This is -0.3 dB, about 0.966 in linear terms.
    const auto ceiling = std::pow (10.0f, -0.015f);

    prepareWithHardLimiter (18.0f);

    for (int seed = 1; seed <= 4; ++seed)
    {
        auto loud = makeNoise (2, 8192, 1.0f, seed);
        // Blocks of 61, 122, 183 and 244 samples stay within the prepared 256 and do not line up
        // with it, so the ceiling has to hold across changing block borders. The limiter keeps its
        // state from one seed to the next.
        process (loud, seed * 61);
        EXPECT_LE (zov_test::peak (loud), ceiling);
        // The lower bound, about 0.87, rules out passing by simply turning the signal down.
        EXPECT_GT (zov_test::peak (loud), 0.9f * ceiling);
    }
}

TEST_F (RoutingFixture, TheOutputTapsSeeThePeakBeforeAndAfterTheLimiter)
{
    prepareWithHardLimiter (12.0f);

    // Peaks since the last tick, once the bands have settled: 0.5 at +12 dB before the
    // limiter, the ceiling after it.
    auto& before = processor->outputPeakTap;
    auto& after = processor->outputGainProcessor.getTaps().getTap (0);
    auto buffer = makeSine (2, blockSize * 80, 1000.0, rate, 0.5f);
    // Both buffers are views into the halves of one sine, so the tone runs on without a break from
    // the settling part to the measured part.
    juce::AudioBuffer<float> settling (buffer.getArrayOfWritePointers(), 2, 0, blockSize * 40);
    juce::AudioBuffer<float> settled (buffer.getArrayOfWritePointers(), 2, blockSize * 40, blockSize * 40);

    process (settling, blockSize);
    // These ticks take away the peaks gathered while settling, so the next pair reports the second
    // half alone.
    before.tick();
    after.tick();
    process (settled, blockSize);
    before.tick();
    after.tick();
    // 0.5 at +12 dB is 0.5 * 10^0.6, about 1.99: the first tap must read well above full scale,
    // while the second stays at the ceiling.
    EXPECT_NEAR (before.getTargetValue(), 0.5f * std::pow (10.0f, 0.6f), 0.01f);
    EXPECT_NEAR (after.getTargetValue(), std::pow (10.0f, -0.015f), 1.0e-4f);
}

TEST_F (RoutingFixture, ProcessingAllocatesNothingAfterPreparation)
{
    // With the side chain enabled the processor takes four channels, the main pair first, hence
    // the four-channel noise.
    processor->getBus (true, 1)->enable();
    prepare (rate, 512);

    const auto buffers = 40;
    auto noise = makeNoise (4, 512 * buffers, 0.5f);
    juce::MidiBuffer midi;

    // Parameters looked up before counting: finding one by its ID builds strings.
    auto* inputGain = &parameter ("inputGain");
    auto* lookahead = &parameter ("lookahead");
    auto* highMid = &parameter ("highMidCutoff");
    std::array<juce::RangedAudioParameter*, 5> bypass {}, mute {}, threshold {};
    for (int b = 0; b < 5; ++b)
    {
        bypass[(size_t) b] = &parameter (id (b, "_bypass"));
        mute[(size_t) b] = &parameter (id (b, "_mute"));
        threshold[(size_t) b] = &parameter (id (b, "_threshold"));
    }

    auto automate = [] (juce::RangedAudioParameter* p, float value) { p->setValueNotifyingHost (p->convertTo0to1 (value)); };

    // Counting starts here, after the noise, the parameter lookups and the preparation have done
    // their own allocating.
    zov_test::AllocationCounter counter;

    for (int block = 0; block < buffers; ++block)
    {
        // Automation between blocks, as a host delivers it on the audio thread.
        automate (inputGain, (float) (block % 7) - 3.0f);
        automate (lookahead, (float) (block % 5) * 3.0f);
        // Bypass walks through the bands while mute follows two bands ahead, so several kinds of
        // switching overlap. The cutoff moves in every block, from 1500 up to 1890 Hz.
        automate (bypass[(size_t) block % 5], (float) (block % 2));
        automate (mute[(size_t) (block + 2) % 5], (float) ((block / 2) % 2));
        automate (highMid, 1500.0f + 10.0f * (float) block);
        automate (threshold[(size_t) block % 5], -30.0f);

        // The view points into the noise and allocates nothing for four channels. Every third
        // block has the full prepared 512 samples, the others 97, so changes of block size are
        // covered too.
        juce::AudioBuffer<float> view (noise.getArrayOfWritePointers(), 4, block * 512, block % 3 == 0 ? 512 : 97);
        processor->processBlock (view, midi);
    }

    EXPECT_EQ (counter.count(), 0u);
}

TEST_F (RoutingFixture, ASecondOfSmallBlocksTakesNoLockAndWakesEachAnalyserOncePerHop)
{
    processor->getBus (true, 1)->enable();
    prepare (rate, 64);

    const std::array<FFTProcessing*, 2> analysers { &processor->inputAnalyser.processing,
                                                    &processor->outputAnalyser.processing };
    // Wake-ups are counted from this baseline, so those from before the loop do not enter the
    // result.
    const std::array<juce::uint32, 2> wakeUpsBefore { analysers[0]->getNumWakeUps(), analysers[1]->getNumWakeUps() };

    auto noise = makeNoise (4, (int) rate, 0.5f);
    juce::MidiBuffer midi;
    zov_test::LockCounter counter;

    // 48000 samples make exactly 750 blocks of 64, and 16 such blocks fill one hop.
    for (int start = 0; start + 64 <= noise.getNumSamples(); start += 64)
    {
        juce::AudioBuffer<float> view (noise.getArrayOfWritePointers(), 4, start, 64);
        processor->processBlock (view, midi);
    }

    // Where locks cannot be counted, the zero would mean nothing, so only the wake-up check
    // remains.
    if (zov_test::LockCounter::isAvailable())
    {
        EXPECT_EQ (counter.count(), 0u);
    }

    // 48000 samples hold 46.875 hops of 1024: a wake-up per block would give 750.
    for (size_t i = 0; i < 2; ++i)
    {
        const auto wakeUps = analysers[i]->getNumWakeUps() - wakeUpsBefore[i];
        // Both 46 and 47 are right, since the count depends on how far the analyser was into a hop
        // when the loop began.
        EXPECT_GE (wakeUps, 46u) << "analyser " << i;
        EXPECT_LE (wakeUps, 47u) << "analyser " << i;
    }
}
} // namespace
