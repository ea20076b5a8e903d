/*
 * Pins down a gain stage that moves in a straight line from its previous gain to a new target
 * within one block and lands on the target at the last sample. Most tests feed it ones, so the
 * output reads directly as the gain per sample. A test first settles the stage with one block,
 * then sets a target and processes the block it examines. The later tests read the peak taps,
 * which show a new value after tick, and count allocations during processing.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "../support/AllocationCounter.h"

#include <cmath>
#include <vector>

namespace
{
using Gain = zov::GainProcessor<float, true>;

juce::AudioBuffer<float> constant (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, samples);
    return buffer;
}

// The block refers to the buffer's own memory, so the gain is applied to the caller's buffer in
// place.
void run (Gain& gain, juce::AudioBuffer<float>& buffer)
{
    juce::dsp::AudioBlock<float> block (buffer);
    gain.process (block);
}

// Brings the stage to a settled gain.
void settle (Gain& gain, float linear)
{
    // One block is enough to finish a ramp, so these eight samples leave the stage exactly on the
    // gain the test wants to start from.
    gain.setTargetGain (linear);
    auto b = constant (2, 8, 1.0f);
    run (gain, b);
    ASSERT_EQ (gain.getCurrentGain(), linear);
}

TEST (GainProcessor, RampsToANewTargetWithinOneBlock)
{
    struct Case
    {
        float from, to;
        std::vector<float> ramp; // gains applied to a constant 1.0
    };

    // Sample i of n gets from + (to - from) * (i + 1) / n. From 1.0 to 0.5 over four samples the
    // step is -0.125, so the first sample is already 0.875 and the starting gain itself is not
    // repeated.
    const Case cases[] = {
        { 1.0f, 0.5f, { 0.875f, 0.75f, 0.625f, 0.5f } },
        { 0.5f, 0.0f, { 0.375f, 0.25f, 0.125f, 0.0f } }, // -100 dB and below: exact silence
        { 0.25f, 1.0f, { 0.5f, 0.75f, 1.0f } },
        { 0.0f, 2.0f, { 0.4f, 0.8f, 1.2f, 1.6f, 2.0f } },
    };

    for (const auto& c : cases)
    {
        Gain gain;
        settle (gain, c.from);
        gain.setTargetGain (c.to);

        // The length of the expected ramp also sets the block length, since the ramp spans exactly
        // one block.
        const auto n = (int) c.ramp.size();
        auto ramped = constant (2, n, 1.0f);
        run (gain, ramped);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                EXPECT_NEAR (ramped.getSample (ch, i), c.ramp[(size_t) i], 1.0e-6f) << c.from << " -> " << c.to << " ch " << ch << " at " << i;

        EXPECT_EQ (ramped.getSample (0, n - 1), c.to) << "the last sample uses the target itself";

        // No new target is set before this second block, so any ramp left over would show as a
        // sample that differs from the target.
        auto steady = constant (2, n, 1.0f);
        run (gain, steady);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ (steady.getSample (1, i), c.to);
    }
}

TEST (GainProcessor, NearlyEqualTargetScalesByThePreviousGainWithoutRamp)
{
    Gain gain;
    settle (gain, 0.5f);
    // The next float above 0.5 is about 6e-8 higher. On an input of 0.3 that moves the product by
    // about 1.8e-8, more than the spacing of floats near 0.15, so the exact comparison below can
    // tell the old gain from the new one.
    const auto nearlyHalf = std::nextafter (0.5f, 1.0f);
    gain.setTargetGain (nearlyHalf);

    auto b = constant (1, 4, 0.3f);
    run (gain, b);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (b.getSample (0, i), 0.3f * 0.5f);
    EXPECT_EQ (gain.getCurrentGain(), nearlyHalf);
}

TEST (GainProcessor, EmptyBlockTakesTheTargetWithoutRamp)
{
    Gain gain;
    gain.setTargetGain (0.25f);

    juce::AudioBuffer<float> empty (2, 0);
    // There is no sample to ramp over, yet the target still has to become the current gain.
    run (gain, empty);
    EXPECT_EQ (gain.getCurrentGain(), 0.25f);

    auto b = constant (2, 4, 1.0f);
    run (gain, b);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (b.getSample (0, i), 0.25f) << "no ramp left for the next block";
}

TEST (GainProcessor, SubBlockIsRampedFromItsOwnStart)
{
    Gain gain;
    gain.setTargetGain (0.5f);

    auto b = constant (3, 8, 1.0f);
    juce::dsp::AudioBlock<float> whole (b);
    // Offset 2, length 4: the ramp must count from the start of the sub-block, and the two samples
    // on either side must stay at 1.0. Each channel gets the same ramp.
    gain.process (whole.getSubBlock (2, 4));

    const float expected[] = { 1.0f, 1.0f, 0.875f, 0.75f, 0.625f, 0.5f, 1.0f, 1.0f };
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (b.getSample (c, i), expected[i]) << "ch " << c << " at " << i;
}

TEST (GainProcessor, TapsReadEachLeadingChannelsPeakAfterTheGain)
{
    // Channel c holds +-(c + 1) / 10 once, the rest smaller; the gain settles at 0.5.
    struct Case
    {
        juce::uint32 preparedChannels;
        int blockChannels;
        int expectedTaps;
        std::vector<float> peaks; // per tap after one tick
    };
    // Peaks are taken after the gain: channel 1 holds 0.2, which the gain of 0.5 turns into 0.1.
    const Case cases[] = {
        { 2, 2, 2, { 0.05f, 0.1f } },
        { 1, 2, 2, { 0.05f, 0.0f } },                // only the prepared channel feeds a tap
        { 4, 3, 4, { 0.05f, 0.1f, 0.15f, 0.0f } },   // preparation adds taps; a narrower block leaves the rest
        { 2, 0, 2, { 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preparedChannels);
        SCOPED_TRACE (c.blockChannels);
        Gain gain;
        gain.prepare ({ 48000.0, 16, c.preparedChannels });
        ASSERT_EQ (gain.getTaps().getNumTaps(), c.expectedTaps);
        gain.setTargetGain (0.5f);
        juce::AudioBuffer<float> silence (4, 16);
        silence.clear();
        // The silent block uses up the ramp to 0.5, so the next block is scaled by a constant gain
        // and the expected peaks are exact halves.
        run (gain, silence);
        for (int t = 0; t < c.expectedTaps; ++t)
        {
            gain.getTaps().getTap (t).tick();
            ASSERT_EQ (gain.getTaps().getTap (t).getDisplayValue(), 0.0f);
        }

        juce::AudioBuffer<float> b (c.blockChannels, 16);
        b.clear();
        for (int ch = 0; ch < c.blockChannels; ++ch)
        {
            // The smaller value must not win over the later peak. Even channels carry a negative
            // peak, so the tap has to measure the absolute value.
            b.setSample (ch, 3, 0.05f);
            b.setSample (ch, 7 + ch, (ch % 2 == 0 ? -0.1f : 0.1f) * (float) (ch + 1));
        }
        run (gain, b);

        for (int t = 0; t < c.expectedTaps; ++t)
        {
            auto& tap = gain.getTaps().getTap (t);
            tap.tick();
            EXPECT_FLOAT_EQ (tap.getDisplayValue(), c.peaks[(size_t) t]) << "tap " << t;
        }
    }
}

TEST (GainProcessor, ProcessingAllocatesNothingAfterPreparation)
{
    Gain gain;
    gain.prepare ({ 48000.0, 64, 2 });
    auto b = constant (2, 64, 0.5f);
    juce::dsp::AudioBlock<float> block (b);

    // Created after preparation and after the buffer, so only setting targets and processing are
    // counted. The repeated 0.5 covers a block with a ramp and one without.
    zov_test::AllocationCounter counter;
    for (float target : { 0.5f, 0.5f, 2.0f, 0.0f })
    {
        gain.setTargetGain (target);
        gain.process (block);
    }
    EXPECT_EQ (counter.count(), 0u);
}
} // namespace
