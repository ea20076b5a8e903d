/*
 * Drives the stereo compressor with constant signals, so that each expected gain can be worked out
 * from threshold and ratio. The detector block supplies the level and the band block receives the
 * gain, in place. Fixture holds both buffers and the compressor, and run() refills them and
 * processes one block. Changes to linking, enabling or mode are taken up by the next processed
 * block, so tests of the settled state run one block before they measure.
 */
#include <zov_tools/include_zov_tools.h>

#include "../support/AllocationCounter.h"
#include "../support/Signals.h"

#include <gtest/gtest.h>

namespace
{
using Compressor = zov::StereoCompressor<true>;

constexpr int blockSize = 256;

using zov_test::fromDb;
using zov_test::toDb;

/** A compressor at -20 dB threshold and 4:1 with instant ballistics, prepared for
    48 kHz with a detector of the given channel count. */
struct Fixture
{
    explicit Fixture (int detectorChannels = 2)
    {
        // With the same curve in all processors, the expected gains hold whichever one serves a
        // channel.
        for (int i = 0; i < Compressor::numProcessors; ++i)
        {
            auto& p = compressor.getProcessor (i);
            p.setThreshold (-20.0f);
            p.setRatio (4.0f);
            // Zero attack and release let the gain reach its final value at once, so sample 0 can
            // be checked like any other.
            p.setAttack (0.0f);
            p.setRelease (0.0f);
        }

        // The channel count given here is the detector's; the band may have a different one, as in
        // the mono detector case.
        compressor.prepare (juce::dsp::ProcessSpec { 48000.0, (juce::uint32) blockSize, (juce::uint32) detectorChannels });
        detector.setSize (detectorChannels, blockSize);
    }

    /** Band channels hold `bandLevels`, detector channels constant `detectorLevels`. */
    juce::AudioBuffer<float>& run (std::initializer_list<float> bandLevels, std::initializer_list<float> detectorLevels)
    {
        // Asking for the size the buffer already has does not reallocate, which the allocation
        // test relies on after its first run.
        band.setSize ((int) bandLevels.size(), blockSize);
        fill (band, bandLevels);
        fill (detector, detectorLevels);

        // The blocks are views of the buffers, so the result is in `band`. The returned reference
        // shows new contents after the next run.
        juce::dsp::AudioBlock<float> bandBlock (band), detectorBlock (detector);
        compressor.process (bandBlock, detectorBlock);
        return band;
    }

    // Writes one channel per level, so the list must not be longer than the channel count.
    // Channels beyond the list keep their old samples.
    static void fill (juce::AudioBuffer<float>& buffer, std::initializer_list<float> levels)
    {
        int ch = 0;
        for (auto level : levels)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch++), level, buffer.getNumSamples());
    }

    Compressor compressor;
    juce::AudioBuffer<float> band, detector;
};
} // namespace

// A detector at -8 dB is 12 dB over the -20 dB threshold. At 4:1, 3 dB of that remain, so the gain
// is -9 dB on both band channels, whichever detector channel was louder.
TEST (StereoCompressor, LinkedAppliesOneGainFromTheLouderDetectorChannel)
{
    struct Case
    {
        const char* name;
        float left, right; // detector levels
        double expectedDb;
    };

    const Case cases[] = {
        { "left loud", fromDb (-8.0), 0.0f, -9.0 },
        { "right loud", 0.0f, fromDb (-8.0), -9.0 },
        { "right louder", fromDb (-16.0), fromDb (-8.0), -9.0 },
        { "both below threshold", fromDb (-30.0), fromDb (-25.0), 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f;
        const auto& out = f.run ({ 1.0f, 0.5f }, { c.left, c.right });

        for (int i = 0; i < blockSize; i += 31)
        {
            EXPECT_NEAR (toDb (out.getSample (0, i)), c.expectedDb, 1.0e-3);
            // The right band channel starts at 0.5; doubling it leaves the gain alone.
            EXPECT_NEAR (toDb (out.getSample (1, i) * 2.0f), c.expectedDb, 1.0e-3);
        }

        EXPECT_NEAR (f.compressor.getGainReduction(), c.expectedDb, 1.0e-3);
    }
}

// A level of -4 dB is 16 dB over, of which 4 remain: -12 dB for that channel, while the silent one
// stays at 0. With a mono detector its single channel sets the gain of both band channels.
TEST (StereoCompressor, UnlinkedGivesEachChannelItsOwnGain)
{
    struct Case
    {
        const char* name;
        int detectorChannels;
        std::initializer_list<float> detectorLevels;
        double expectedLeftDb, expectedRightDb;
    };

    const Case cases[] = {
        { "stereo detector", 2, { fromDb (-8.0), fromDb (-30.0) }, -9.0, 0.0 },
        { "stereo detector, right loud", 2, { 0.0f, fromDb (-4.0) }, 0.0, -12.0 },
        { "mono detector drives both", 1, { fromDb (-8.0) }, -9.0, -9.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f (c.detectorChannels);
        f.compressor.setLinked (false);
        f.run ({ 1.0f, 1.0f }, c.detectorLevels); // the switching block
        ASSERT_FALSE (f.compressor.isLinked());

        const auto& out = f.run ({ 1.0f, 1.0f }, c.detectorLevels);
        EXPECT_NEAR (toDb (out.getSample (0, 100)), c.expectedLeftDb, 1.0e-3);
        EXPECT_NEAR (toDb (out.getSample (1, 100)), c.expectedRightDb, 1.0e-3);
        // Reductions are negative, so the minimum is the deeper of the two.
        EXPECT_NEAR (f.compressor.getGainReduction(), std::min (c.expectedLeftDb, c.expectedRightDb), 1.0e-3);
    }
}

TEST (StereoCompressor, DisablingCrossfadesToTheDrySignalOverOneBlock)
{
    Fixture f;
    f.run ({ 1.0f, 1.0f }, { 1.0f, 1.0f }); // 20 dB over at 4:1: -15 dB

    f.compressor.setEnabled (false);
    const auto& out = f.run ({ 1.0f, 1.0f }, { 1.0f, 1.0f });

    // Old run faded out, new (dry) run with its input and output faded in.
    const auto compressed = (double) fromDb (-15.0);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; i += 17)
        {
            // The dry run is weighted by x twice, at its input and at its output, hence x * x.
            // Halfway, the sum is 0.5 * 0.1778 + 0.25 = 0.339, lower than either a plain crossfade
            // or the dry signal.
            const auto x = (double) i / blockSize;
            EXPECT_NEAR (out.getSample (ch, i), (1.0 - x) * compressed + x * x, 1.0e-5) << "sample " << i;
        }

    const auto& after = f.run ({ 0.7f, 0.7f }, { 1.0f, 1.0f });
    // Exact equality, with the detector still at full level, shows that no gain is applied once
    // the fade is over.
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (after.getSample (0, i), 0.7f);
}

TEST (StereoCompressor, CompressorModeChangeRestartsFromUnityGain)
{
    Fixture f;
    for (int i = 0; i < Compressor::numProcessors; ++i)
    {
        f.compressor.getProcessor (i).setRelease (1000.0f);
        f.compressor.getProcessor (i).setRmsWindow (5.0f);
    }

    f.run ({ 1.0f, 1.0f }, { 1.0f, 1.0f });

    // Below the threshold for a while: the level has gone, but a one-second release
    // still holds most of the reduction.
    for (int block = 0; block < 8; ++block)
        f.run ({ 1.0f, 1.0f }, { 0.0f, 0.0f });
    // The eight silent blocks last 2048 samples, about 43 ms at 48 kHz, a small part of the
    // release, so the gain is still close to -15 dB.
    ASSERT_LT (toDb (f.band.getSample (0, blockSize - 1)), -14.0);

    // The mode change forgets the reduction instead.
    f.compressor.setCompressorMode (0);
    // This block takes up the new mode and holds the crossfade, so its samples are not checked.
    f.run ({ 1.0f, 1.0f }, { 0.0f, 0.0f });

    for (int i = 0; i < Compressor::numProcessors; ++i)
        EXPECT_EQ (f.compressor.getProcessor (i).getDetectorTopology(), 0);

    // One block is about 5 ms. A reduction carried over the mode change could not have decayed to
    // exactly unity by now.
    const auto& out = f.run ({ 1.0f, 1.0f }, { 0.0f, 0.0f });
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (out.getSample (0, i), 1.0f) << "sample " << i;
}

TEST (StereoCompressor, ShortBlocksAndRepeatedPreparation)
{
    Fixture f;
    // Local buffers are needed because run() works with full 256-sample blocks. A length of 37 is
    // far below the prepared maximum and not a multiple of four or eight.
    juce::AudioBuffer<float> band (2, 37), detector (2, 37);
    for (int ch = 0; ch < 2; ++ch)
    {
        juce::FloatVectorOperations::fill (band.getWritePointer (ch), 1.0f, 37);
        juce::FloatVectorOperations::fill (detector.getWritePointer (ch), fromDb (-8.0), 37);
    }

    // Preparing for a smaller block size and again for a larger one keeps working.
    f.compressor.prepare (juce::dsp::ProcessSpec { 44100.0, 64, 2 });
    f.compressor.prepare (juce::dsp::ProcessSpec { 44100.0, 1024, 2 });

    juce::dsp::AudioBlock<float> bandBlock (band), detectorBlock (detector);
    f.compressor.process (bandBlock, detectorBlock);

    EXPECT_NEAR (toDb (band.getSample (1, 36)), -9.0, 1.0e-3);
    // The rate must have reached the inner processors too, not just the outer object.
    EXPECT_EQ (f.compressor.getProcessor (0).getSampleRate(), 44100.0f);
}

TEST (StereoCompressor, ProcessingAndCrossfadesAllocateNothing)
{
    Fixture f;
    // Sizes the band buffer before counting begins; that allocation belongs to the fixture, not to
    // the compressor.
    f.run ({ 1.0f, 1.0f }, { 0.5f, 0.5f });

    zov_test::AllocationCounter counter;

    for (int block = 0; block < 32; ++block)
    {
        // The settings change on different periods, so most crossfades start alone but some
        // coincide: block 13 both unlinks and disables. Linking turns on at blocks 1, 9, 17 and 25
        // and off at 5, 13, 21 and 29.
        if (block % 4 == 1)
            f.compressor.setLinked (block % 8 == 1);
        if (block % 6 == 2)
            f.compressor.setCompressorMode (0);
        if (block % 10 == 3)
            f.compressor.setEnabled (block % 20 == 3);

        // The threshold moves before each block, so plain parameter updates are covered together
        // with the switches.
        f.compressor.getProcessor (0).setThreshold (-30.0f + (float) block);
        f.run ({ 1.0f, 1.0f }, { 0.5f, 0.3f });
    }

    EXPECT_EQ (counter.count(), 0u);
}
