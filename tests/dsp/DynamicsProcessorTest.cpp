/*
 * Runs zov::DynamicsProcessor over synthetic detector signals and compares the resulting gain
 * curve with hand-computed values. Each test configures a processor, calls prepare and passes a
 * signal through runGains, whose output is one linear gain per sample; toDb turns that into
 * decibels for the comparison. Processors keep their history between runGains calls, and the RMS
 * and re-preparation tests rely on this, while table tests build a new processor for each row.
 * Zero attack and release isolate the static curve, the hold, the punch or the RMS reading from
 * the smoothing.
 */
#include <zov_tools/include_zov_tools.h>

#include "../support/AllocationCounter.h"
#include "../support/Signals.h"

#include <gtest/gtest.h>

namespace
{
using zov_test::fromDb;
using zov_test::toDb;

/** Feeds a detector signal through the processor in blocks, applied to a block of
    ones, so the output is the processor's linear gain per sample. */
std::vector<float> runGains (zov::DynamicsProcessor& processor, const std::vector<float>& detector, int blockSize = 512)
{
    std::vector<float> gain (detector.size(), 1.0f);
    // AudioBlock<float> needs writable channel pointers, so the const detector is copied instead
    // of being handed over directly.
    std::vector<float> side (detector);

    for (size_t start = 0; start < detector.size(); start += (size_t) blockSize)
    {
        // The last block may be shorter: 9600 samples in blocks of 512 give 18 full blocks and one
        // of 384. Without the min, that block would reach past the end of both vectors.
        const auto count = std::min ((size_t) blockSize, detector.size() - start);
        float* g = gain.data() + start;
        float* d = side.data() + start;
        // An AudioBlock takes an array of channel pointers, so the address of one pointer
        // describes a mono block. It owns no samples; the processor writes straight into the gain
        // vector.
        processor.process (juce::dsp::AudioBlock<float> (&g, 1, count), juce::dsp::AudioBlock<float> (&d, 1, count));
    }

    return gain;
}

std::vector<float> constant (float value, size_t length) { return std::vector<float> (length, value); }

std::vector<float> sine (float amplitude, double frequency, double sampleRate, size_t length)
{
    // The samples are copied into the returned vector because the buffer, and the pointer into it,
    // end with this function.
    const auto buffer = zov_test::makeSine (1, (int) length, frequency, sampleRate, amplitude);
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + length };
}

std::vector<float> concat (std::vector<float> a, const std::vector<float>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

/** Instant ballistics: the gain is the static target at every sample. */
void makeInstant (zov::DynamicsProcessor& processor)
{
    processor.setAttack (0.0f);
    processor.setRelease (0.0f);
}

/** Compressor that holds the output at the threshold: gain = -(level - threshold). */
void makeLimiter (zov::DynamicsProcessor& processor, float thresholdDb)
{
    // The static table expects ratios 12 and 50 to limit fully, and this helper relies on the same
    // for 20: full scale over a -20 dB threshold gives -20 dB, where a plain 20:1 slope of 0.95
    // would give -19 dB.
    processor.setThreshold (thresholdDb);
    processor.setRatio (20.0f);
}

// Number of samples from `start` whose gain equals `held` exactly.
int countHeld (const std::vector<float>& gains, size_t start, float held)
{
    // Exact comparison is intended. A held gain repeats the same float, so the first sample that
    // moves by even one rounding step ends the count.
    int count = 0;
    for (size_t i = start; i < gains.size() && gains[i] == held; ++i)
        ++count;
    return count;
}
} // namespace

// Checks the curve without smoothing. The gain in dB is the distance from the threshold times a
// slope: 1 - 1/ratio for compression, ratio - 1 for the downward expander, 1/ratio - 1 for ratios
// below 1.
TEST (DynamicsProcessor, StaticGainFollowsModeRatioAndThreshold)
{
    struct Case
    {
        const char* name;
        float threshold, ratio;
        bool downward;
        // Not the final gain limit: with 6 dB and ratio 1/3 (slope 2), 3 dB over gives 6 dB, and
        // 10 dB over gives 12 dB instead of 20, which is the 6 dB setting times the slope.
        float expanderMaxGain;
        float level; // linear detector level
        double expectedDb;
    };

    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // Worked rows: -8 dB against -20 dB is 12 over, and 12 x (1 - 1/4) = 9 dB of reduction at 4:1.
    // Silence at 2:1 downward reads as -100 dB, 70 under the -30 dB threshold, so the gain stops
    // at -70 dB. Levels above 200, infinity and NaN share one result, about -46.02 dB at a 0 dB
    // threshold.
    const Case cases[] = {
        { "compressor 4:1, 12 dB over", -20.0f, 4.0f, false, 6.0f, fromDb (-8.0), -9.0 },
        { "compressor below threshold", -20.0f, 4.0f, false, 6.0f, fromDb (-30.0), 0.0 },
        { "ratio 1 at full scale", -20.0f, 1.0f, false, 6.0f, 1.0f, 0.0 },
        { "ratio 12 limits", -20.0f, 12.0f, false, 6.0f, fromDb (-5.0), -15.0 },
        { "ratio 50 limits", -30.0f, 50.0f, false, 6.0f, fromDb (-6.0), -24.0 },
        { "level capped at 200", 0.0f, 12.0f, false, 6.0f, 1000.0f, -20.0 * std::log10 (200.0) },
        { "infinite level reads as 200", 0.0f, 12.0f, false, 6.0f, inf, -20.0 * std::log10 (200.0) },
        { "NaN level reads as 200", 0.0f, 12.0f, false, 6.0f, nan, -20.0 * std::log10 (200.0) },
        { "downward 2:1, 10 dB under", -30.0f, 2.0f, true, 6.0f, fromDb (-40.0), -10.0 },
        { "downward 2:1, silence floors at -70", -30.0f, 2.0f, true, 6.0f, 0.0f, -70.0 },
        { "downward above threshold", -30.0f, 2.0f, true, 6.0f, fromDb (-20.0), 0.0 },
        { "downward ratio 1", -30.0f, 1.0f, true, 6.0f, fromDb (-50.0), 0.0 },
        { "upward 1:3 capped by max gain", -20.0f, 1.0f / 3.0f, false, 6.0f, fromDb (-10.0), 12.0 },
        { "upward 1:3 under the cap", -20.0f, 1.0f / 3.0f, false, 6.0f, fromDb (-17.0), 6.0 },
        { "upward below threshold", -20.0f, 1.0f / 3.0f, false, 6.0f, fromDb (-30.0), 0.0 },
        { "upward 1:2 with 24 dB max", -40.0f, 0.5f, false, 24.0f, fromDb (-30.0), 10.0 },
        { "negative max gain acts as 0", -20.0f, 1.0f / 3.0f, false, -6.0f, fromDb (-10.0), 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new processor for each row keeps mode, ratio and history from reaching the next one.
        zov::DynamicsProcessor processor;
        makeInstant (processor);
        processor.setThreshold (c.threshold);
        processor.setRatio (c.ratio);
        processor.setDownwardExpander (c.downward);
        processor.setExpanderMaxGain (c.expanderMaxGain);
        processor.prepare (48000.0, 512);

        const auto gains = runGains (processor, constant (c.level, 1024));

        // Sample 0 is included because instant ballistics leave no settling time. The stride of 97
        // does not divide the block size, so the probes fall on different positions in the two
        // blocks.
        for (size_t i = 0; i < gains.size(); i += 97)
            EXPECT_NEAR (toDb (gains[i]), c.expectedDb, 1.0e-3) << "sample " << i;

        // The extreme is in dB and covers the last processed block. With a constant level it
        // equals the gain of each sample in that block.
        EXPECT_NEAR (processor.getBlockExtremeGain(), c.expectedDb, 1.0e-3);
    }
}

TEST (DynamicsProcessor, DownwardRatioTwelveSilencesJustBelowThreshold)
{
    // The slope becomes 999, so 0.11 dB under the threshold is already below -100 dB.
    zov::DynamicsProcessor processor;
    makeInstant (processor);
    processor.setThreshold (-30.0f);
    processor.setRatio (12.0f);
    processor.setDownwardExpander (true);
    processor.prepare (48000.0, 256);

    // 0.11 dB under times 999 is about -109.9 dB. That is past the -100 dB floor, so the gain must
    // be exactly zero and not merely tiny.
    const auto gains = runGains (processor, constant (fromDb (-30.11), 512));

    for (auto g : gains)
        ASSERT_EQ (g, 0.0f);

    // The reported extreme is not cut at the -100 dB floor that silences the gain. The tolerance
    // is wide because the slope magnifies level errors: 0.05 dB here is only 0.00005 dB of
    // detector error.
    EXPECT_NEAR (processor.getBlockExtremeGain(), 999.0 * -0.11, 0.05);
}

// 20 dB below the threshold a compressor must do nothing at all, so both checks are exact: the
// extreme is 0 dB and the gain is bit-for-bit 1.
TEST (DynamicsProcessor, BlockExtremeIsZeroWithoutGainChange)
{
    zov::DynamicsProcessor processor;
    processor.setThreshold (-20.0f);
    processor.setRatio (4.0f);
    processor.prepare (48000.0, 512);

    const auto gains = runGains (processor, constant (fromDb (-40.0), 512));

    EXPECT_EQ (processor.getBlockExtremeGain(), 0.0);
    for (auto g : gains)
        ASSERT_EQ (g, 1.0f);
}

TEST (DynamicsProcessor, AttackReachesTwoThirdsAfterItsTimeConstant)
{
    struct Case { double sampleRate; float attackMs; int timeConstantSamples; };
    // The sample counts are time times rate, rounded to a whole sample: 25 ms at 44.1 kHz is
    // 1102.5, written as 1103.
    const Case cases[] = { { 48000.0, 1.0f, 48 }, { 48000.0, 10.0f, 480 }, { 44100.0, 25.0f, 1103 }, { 96000.0, 100.0f, 9600 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.attackMs << " ms");
        zov::DynamicsProcessor processor;
        makeLimiter (processor, -20.0f);
        processor.setAttack (c.attackMs);
        // The release plays no part while the gain falls. Its long value makes a mix-up of the two
        // times show as a late crossing.
        processor.setRelease (500.0f);
        processor.prepare (c.sampleRate, 512);

        const size_t quiet = 1000;
        // The loud part lasts two time constants, so the crossing lies well inside the signal and
        // the search below finds it before the end.
        const auto gains = runGains (processor, concat (constant (0.0f, quiet), constant (1.0f, (size_t) c.timeConstantSamples * 2)));

        EXPECT_EQ (gains[quiet - 1], 1.0f);

        // -20 dB step: 1 - 1/e of it is reached once (k + 1) >= time constant.
        const auto crossing = -20.0 * (1.0 - std::exp (-1.0));
        // The crossing is about -12.64 dB because the smoothing runs on decibels. Smoothing the
        // linear gain would give 1 - 0.9 x 0.632 = 0.43 at that moment, only about -7.3 dB.
        size_t k = quiet;
        while (k < gains.size() && toDb (gains[k]) > crossing)
            ++k;

        // The first loud sample already takes one smoothing step, so a 48-sample constant crosses
        // at index 47, give or take one.
        EXPECT_NEAR ((double) (k - quiet), c.timeConstantSamples - 1.0, 1.0);
    }
}

TEST (DynamicsProcessor, ReleaseRecoversTwoThirdsAfterItsTimeConstant)
{
    struct Case { double sampleRate; float releaseMs; int timeConstantSamples; };
    const Case cases[] = { { 48000.0, 50.0f, 2400 }, { 44100.0, 200.0f, 8820 }, { 96000.0, 5.0f, 480 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.releaseMs << " ms");
        zov::DynamicsProcessor processor;
        makeLimiter (processor, -20.0f);
        processor.setAttack (0.0f);
        processor.setRelease (c.releaseMs);
        processor.prepare (c.sampleRate, 512);

        const size_t loud = 1000;
        const auto gains = runGains (processor, concat (constant (1.0f, loud), constant (0.0f, (size_t) c.timeConstantSamples * 2)));

        // Confirms that the recovery starts from the full -20 dB, which zero attack reaches within
        // the loud part. The threshold for the search below depends on it.
        EXPECT_NEAR (toDb (gains[loud - 1]), -20.0, 1.0e-3);

        // After one time constant 1/e of the reduction is left: -20 x 0.368 is about -7.36 dB.
        size_t k = loud;
        while (k < gains.size() && toDb (gains[k]) < -20.0 * std::exp (-1.0))
            ++k;

        // The level envelope lets go of the over-threshold level within ~40 samples,
        // which delays the recovery by at most that much.
        const auto elapsed = (double) (k - loud);
        // The window is lopsided because the level envelope can only delay the recovery. For 2400
        // samples at 48 kHz it spans 2398 to 2445; at 96 kHz the allowance doubles to 90 samples.
        EXPECT_GE (elapsed, c.timeConstantSamples - 2.0);
        EXPECT_LE (elapsed, c.timeConstantSamples + 45.0 * c.sampleRate / 48000.0);
    }
}

TEST (DynamicsProcessor, HoldKeepsTheGainWhenReleaseStarts)
{
    struct Case { double sampleRate; float holdMs; int heldSamples; };
    // The hold length drops the fraction: 5 ms at 44.1 kHz is 220.5 samples and must hold for 220.
    // The 0 ms row checks that the release then starts on the first quiet sample.
    const Case cases[] = { { 48000.0, 10.0f, 480 }, { 44100.0, 5.0f, 220 }, { 48000.0, 0.0f, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.holdMs << " ms");
        zov::DynamicsProcessor processor;
        makeLimiter (processor, -20.0f);
        // With attack and release at zero, the configured hold is the only delay before the gain
        // moves.
        makeInstant (processor);
        processor.setHold (c.holdMs);
        processor.prepare (c.sampleRate, 512);

        // A rising level keeps the gain in its attack phase up to the drop (a steady
        // one would let the hold run out while the gain sits on its target).
        const size_t loud = 1000;
        std::vector<float> rising (loud);
        for (size_t i = 0; i < loud; ++i)
            rising[i] = 1.0f + 1.0e-4f * (float) i;

        const auto gains = runGains (processor, concat (rising, constant (0.0f, 2000)));

        // Counting starts at the first quiet sample and compares with the last loud gain. The next
        // line then requires the very next sample to be higher, so the hold is neither short nor
        // long.
        EXPECT_EQ (countHeld (gains, loud, gains[loud - 1]), c.heldSamples);
        EXPECT_GT (gains[loud + (size_t) c.heldSamples], gains[loud - 1]);
    }
}

TEST (DynamicsProcessor, PunchKeepsTheGainWhenAttackStarts)
{
    struct Case
    {
        const char* name;
        double sampleRate;
        float punchMs;
        bool punchEnabled;
        size_t quietBefore;
        int heldSamples;
    };

    // Hold is set in every case: it must not delay an attack.
    const Case cases[] = {
        { "5 ms at 48 kHz", 48000.0, 5.0f, true, 1000, 240 },
        { "first hit after preparation", 48000.0, 5.0f, true, 0, 240 },
        { "2 ms at 44.1 kHz", 44100.0, 2.0f, true, 700, 88 },
        { "switched off", 48000.0, 5.0f, false, 1000, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        zov::DynamicsProcessor processor;
        makeLimiter (processor, -20.0f);
        makeInstant (processor);
        processor.setHold (10.0f);
        processor.setPunch (c.punchMs);
        processor.setPunchEnabled (c.punchEnabled);
        processor.prepare (c.sampleRate, 512);

        // The quiet part already has unity gain, so the held stretch joins it without a seam: 1000
        // quiet plus 240 held samples give a run of 1240 ones.
        const auto gains = runGains (processor, concat (constant (0.0f, c.quietBefore), constant (1.0f, 1000)));

        // Held at unity (0 dB), then straight to the target.
        EXPECT_EQ (countHeld (gains, 0, 1.0f), (int) c.quietBefore + c.heldSamples);
        EXPECT_NEAR (toDb (gains[c.quietBefore + (size_t) c.heldSamples]), -20.0, 1.0e-3);
    }
}

TEST (DynamicsProcessor, PreparationStartsAtUnityGain)
{
    zov::DynamicsProcessor processor;
    processor.setAttack (10.0f);
    processor.prepare (48000.0, 512);

    for (auto g : runGains (processor, constant (0.5f, 512)))
        ASSERT_EQ (g, 1.0f);

    // Drive it into reduction, then prepare again: the history is gone.
    makeLimiter (processor, -20.0f);
    // 4800 samples are 100 ms, ten times the 10 ms attack, so the gain is practically at -20 dB by
    // the end. The assertion below proves there is history to forget.
    runGains (processor, constant (1.0f, 4800));
    ASSERT_LT (processor.getBlockExtremeGain(), -19.0);

    // Ratio 1 sets the target to 0 dB, so any value other than 1 afterwards can only come from
    // reduction kept over from the earlier run.
    processor.setRatio (1.0f);
    processor.prepare (48000.0, 512);

    for (auto g : runGains (processor, constant (0.5f, 512)))
        ASSERT_EQ (g, 1.0f);
}

TEST (DynamicsProcessor, RmsWindowLengthIsClampedToOneSecond)
{
    struct Case { double sampleRate; float ms; float expectedMs; int expectedSamples; };
    // Times above one second are cut to 1000 ms and negative ones to 0, and the sample count
    // follows the rate: 5000 ms at 48 kHz gives 48000 samples.
    const Case cases[] = {
        { 48000.0, 10.0f, 10.0f, 480 },
        { 48000.0, 0.5f, 0.5f, 24 },
        { 44100.0, 1000.0f, 1000.0f, 44100 },
        { 48000.0, 5000.0f, 1000.0f, 48000 },
        { 48000.0, -3.0f, 0.0f, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.ms << " ms");

        // Set before and after preparation: both give the same window.
        zov::DynamicsProcessor before;
        before.setRmsWindow (c.ms);
        before.prepare (c.sampleRate, 256);
        EXPECT_EQ (before.getRmsWindowSamples(), c.expectedSamples);
        EXPECT_EQ (before.getRmsWindowMs(), c.expectedMs);

        zov::DynamicsProcessor after;
        after.prepare (c.sampleRate, 256);
        after.setRmsWindow (c.ms);
        EXPECT_EQ (after.getRmsWindowSamples(), c.expectedSamples);

        // The longest window runs without reading outside the ring.
        makeInstant (after);
        makeLimiter (after, -20.0f);
        // Two seconds of signal are twice the longest window, so even a one-second ring is filled
        // and wraps around.
        const auto gains = runGains (after, sine (1.0f, 1000.0, c.sampleRate, (size_t) c.sampleRate * 2));
        EXPECT_TRUE (std::isfinite (toDb (gains.back())));
    }
}

TEST (DynamicsProcessor, TenMillisecondRmsReadsASineThreeDecibelsDown)
{
    zov::DynamicsProcessor processor;
    makeInstant (processor);
    makeLimiter (processor, -20.0f);
    processor.setRmsWindow (10.0f);
    processor.prepare (48000.0, 512);
    // 480 samples are ten whole periods of 1 kHz, so the mean square of a full window stays at 0.5
    // wherever the window starts.
    ASSERT_EQ (processor.getRmsWindowSamples(), 480);

    const auto gains = runGains (processor, sine (1.0f, 1000.0, 48000.0, 9600));

    // Output held at the threshold: gain = -(RMS level - threshold), RMS = -3.0103 dB.
    for (size_t i = 4800; i < gains.size(); i += 7)
        ASSERT_NEAR (toDb (gains[i]), -(20.0 - 3.0103), 0.02) << "sample " << i;
}

TEST (DynamicsProcessor, RmsWindowChangeForgetsTheOldSignal)
{
    // Loud with a long window, then quiet with a short one, then the long one again:
    // stale squares of the loud part must not leak into either reading.
    zov::DynamicsProcessor processor;
    makeInstant (processor);
    makeLimiter (processor, -60.0f);
    processor.setRmsWindow (10.0f);
    processor.prepare (48000.0, 512);

    runGains (processor, sine (1.0f, 1000.0, 48000.0, 4096));

    for (const auto ms : { 2.0f, 10.0f })
    {
        SCOPED_TRACE (testing::Message() << ms << " ms");
        processor.setRmsWindow (ms);

        // A short loud burst right after the change must leave the window again.
        auto signal = sine (0.01f, 1000.0, 48000.0, 8192);
        // The burst adds 16 to the sum of squares, while 480 samples of the quiet sine add only
        // 480 x 0.00005 = 0.024. If any part of it stayed behind, the readings would be far off.
        std::fill (signal.begin(), signal.begin() + 16, 1.0f);
        const auto gains = runGains (processor, signal);

        // Quiet sine: RMS -43.0103 dB, so the gain is -16.9897 dB.
        for (size_t i = 4096; i < gains.size(); i += 5)
            ASSERT_NEAR (toDb (gains[i]), -16.9897, 0.06) << "sample " << i;
    }
}

TEST (DynamicsProcessor, RmsSumStaysExactAfterLongLoudPassages)
{
    // Seconds of loud noise leave rounding residue in a float running sum that is far
    // larger than the squares of a -60 dB signal.
    zov::DynamicsProcessor processor;
    makeInstant (processor);
    makeLimiter (processor, -80.0f);
    processor.setRmsWindow (10.0f);
    processor.prepare (48000.0, 512);

    // The fixed seed makes each run feed the same noise.
    juce::Random random (42);
    std::vector<float> noise (48000 * 5);
    for (auto& x : noise)
        x = (random.nextFloat() * 2.0f - 1.0f) * 150.0f;

    // The mean square of this noise is about 7500, so a 480-sample sum is near 3.6 million, where
    // neighbouring floats are 0.25 apart. The quiet sine sums to just 0.00024 and would vanish in
    // that residue.
    runGains (processor, noise);
    const auto gains = runGains (processor, sine (0.001f, 1000.0, 48000.0, 48000));

    // RMS -63.0103 dB against -80 dB: gain -16.9897 dB.
    for (size_t i = 24000; i < gains.size(); i += 11)
        ASSERT_NEAR (toDb (gains[i]), -16.9897, 0.05) << "sample " << i;
}

TEST (DynamicsProcessor, BlocksLongerThanPreparedAreProcessedInPieces)
{
    auto detector = sine (0.8f, 220.0, 48000.0, 3000);

    zov::DynamicsProcessor small, large;
    for (auto* p : { &small, &large })
    {
        p->setThreshold (-18.0f);
        p->setRatio (3.0f);
        p->setAttack (2.0f);
        p->setRelease (30.0f);
        p->setRmsWindow (3.0f);
    }

    // Both processors get blocks of 1000, but this one is prepared for 64 and the other for 4096.
    // Equality is exact, so attack, release and RMS state must carry over any internal split
    // unchanged.
    small.prepare (48000.0, 64);
    large.prepare (48000.0, 4096);

    const auto a = runGains (small, detector, 1000);
    const auto b = runGains (large, detector, 1000);

    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (a[i], b[i]) << "sample " << i;
}

TEST (DynamicsProcessor, ProcessingAllocatesNothing)
{
    zov::DynamicsProcessor processor;
    processor.prepare (48000.0, 512);

    std::vector<float> band (512, 1.0f);
    const auto detector = sine (0.9f, 100.0, 48000.0, 512);
    float* b = band.data();
    float* d = const_cast<float*> (detector.data());

    // Created after prepare and after the test's own vectors, so it counts only what the setters
    // and process allocate in the loop.
    zov_test::AllocationCounter counter;

    for (int block = 0; block < 64; ++block)
    {
        processor.setThreshold (-10.0f - (float) block);
        processor.setRatio (block % 3 == 0 ? 0.5f : 4.0f);
        processor.setDownwardExpander (block % 5 == 0);
        processor.setAttack ((float) block);
        processor.setRelease ((float) block * 2.0f);
        processor.setHold ((float) (block % 4));
        processor.setPunch ((float) (block % 7));
        processor.setPunchEnabled (block % 2 == 0);
        // The window moves between 0 and 819 ms while audio runs. Changing its length must
        // therefore make do with memory obtained before the loop.
        processor.setRmsWindow ((float) (block * 13 % 1100));
        processor.process (juce::dsp::AudioBlock<float> (&b, 1, 512), juce::dsp::AudioBlock<float> (&d, 1, 512));
    }

    EXPECT_EQ (counter.count(), 0u);
}
