/*
 * Checks a limiter with pass-through, hard and soft modes, where a changed mode or peak limit
 * fades in over the next block. Fixture owns the limiter and the buffer it is built with, and
 * switchTo plays one block so that a test sees the new mode alone. Most tests feed a short table
 * of inputs whose second channel is the negated first, which also shows that the limiting is
 * symmetric. The last ones read the input peak tap and count allocations.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "../support/AllocationCounter.h"

#include <cmath>
#include <vector>

namespace
{
using Limiter = zov::Limiter<false>;

const float ceiling = 0.96605086f; // -0.3 dB
// The values 0.9 and 0.97 lie just below and just above the ceiling. The peak limit test reads the
// output by index (1 to 3), so the order of the first entries matters.
const std::vector<float> inputs { 0.0f, 0.25f, -0.5f, 0.9f, 0.97f, -1.5f, 10.0f, -1000.0f };

juce::AudioBuffer<float> inputBuffer (int channels = 2)
{
    juce::AudioBuffer<float> buffer (channels, (int) inputs.size());
    for (int c = 0; c < channels; ++c)
        for (size_t i = 0; i < inputs.size(); ++i)
            buffer.setSample (c, (int) i, c == 0 ? inputs[i] : -inputs[i]);
    return buffer;
}

struct Fixture
{
    Fixture() : limiter (crossfade) {}

    void run (juce::AudioBuffer<float>& b)
    {
        juce::dsp::AudioBlock<float> block (b);
        limiter.process (block);
    }

    // Switches and plays the crossfade, so the next block uses the new mode alone.
    void switchTo (int mode)
    {
        // The limiter fades during the first block after a change, so that block is played here
        // and thrown away.
        limiter.setMode (mode);
        auto b = inputBuffer();
        run (b);
        ASSERT_EQ (limiter.getMode(), mode);
    }

    // Must stay declared before the limiter: members are constructed in this order, and the
    // limiter's constructor takes this buffer.
    juce::AudioBuffer<float> crossfade { 2, 64 };
    Limiter limiter;
};

TEST (Limiter, StartsOffAtMinusPointThreeDecibels)
{
    Fixture f;
    EXPECT_EQ (f.limiter.getMode(), Limiter::off);
    EXPECT_FLOAT_EQ (f.limiter.getPeakLimit(), ceiling);
    EXPECT_EQ (Limiter::modeIdt.toString(), "modeParam");
    EXPECT_EQ (Limiter::peakLimitIdt.toString(), "peakLimitParam");
}

TEST (Limiter, EachModeOverATableOfInputs)
{
    struct Case
    {
        int mode;
        std::vector<float> expected; // for `inputs`; channel 1 carries the negated inputs
        float tolerance;
    };

    // Modes -1 and 7 match no named mode and must pass the input through unchanged, just as 0
    // does.
    const Case cases[] = {
        { 0, inputs, 0.0f },
        { -1, inputs, 0.0f }, // the state tree's default, one below "Off"
        { 7, inputs, 0.0f },
        { 2, { 0.0f, 0.25f, -0.5f, 0.9f, ceiling, -ceiling, ceiling, -ceiling }, 0.0f },
        // ceiling * fasttanh2(x), reference values computed in double outside the code;
        // slightly above the ceiling for huge inputs
        { 1, { 0.0f, 0.236864f, -0.446059f, 0.692048f, 0.723481f, -0.874579f, 0.96637f, -0.973723f }, 2.0e-6f },
    };

    for (const auto& c : cases)
    {
        Fixture f;
        f.switchTo (c.mode);

        auto b = inputBuffer();
        f.run (b);

        for (size_t i = 0; i < inputs.size(); ++i)
        {
            const auto left = b.getSample (0, (int) i), right = b.getSample (1, (int) i);
            // A tolerance of zero asks for bit-exact output; only the soft curve is compared with
            // a margin.
            if (c.tolerance == 0.0f)
                EXPECT_EQ (left, c.expected[i]) << "mode " << c.mode << " input " << inputs[i];
            else
                EXPECT_NEAR (left, c.expected[i], c.tolerance) << "mode " << c.mode << " input " << inputs[i];
            // Exact equality, even for the soft curve: negating the input may change nothing but
            // the sign.
            EXPECT_EQ (right, -left) << "odd symmetry, mode " << c.mode << " input " << inputs[i];
        }
    }
}

TEST (Limiter, ModeChangeIsOneCrossfade)
{
    Fixture f;
    f.limiter.setMode (Limiter::hard);

    juce::AudioBuffer<float> b (1, 8);
    juce::FloatVectorOperations::fill (b.getWritePointer (0), 1.5f, 8);
    f.run (b);

    for (int i = 0; i < 8; ++i)
    {
        // The weight acts on the input of the new mode and again on its output. At i = 4, w is
        // 0.5: the new side gets 0.75, under the ceiling, and the sum is 0.75 + 0.375 = 1.125. At
        // i = 6 the new side gets 1.125 and is clipped first.
        const auto w = (float) i / 8.0f;
        const auto newRun = std::min (w * 1.5f, ceiling);
        EXPECT_NEAR (b.getSample (0, i), (1 - w) * 1.5f + w * newRun, 1.0e-6f) << i;
    }

    juce::FloatVectorOperations::fill (b.getWritePointer (0), 1.5f, 8);
    f.run (b);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (b.getSample (0, i), ceiling);
}

TEST (Limiter, ChangesThatKeepTheOutputPassBitIdentical)
{
    // "Off" after the default state, or the same mode again: no crossfade dip.
    struct Case
    {
        int from, to;
    };

    // A fade between two pass-through modes would show: at w = 0.5 it gives 0.5 + 0.25, so 0.75 of
    // the input. Bit-identical output proves that none was played.
    for (const auto& c : { Case { -1, 0 }, Case { 0, -1 }, Case { 2, 2 }, Case { 1, 1 } })
    {
        Fixture f;
        f.switchTo (c.from);
        auto expected = inputBuffer();
        f.run (expected);

        f.limiter.setMode (c.to);
        auto b = inputBuffer();
        f.run (b);
        EXPECT_EQ (f.limiter.getMode(), c.to);

        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ (b.getSample (0, (int) i), expected.getSample (0, (int) i)) << c.from << " -> " << c.to << " at " << i;
    }
}

TEST (Limiter, NewPeakLimitAppliesAfterItsCrossfade)
{
    Fixture f;
    f.switchTo (Limiter::hard);
    // The input 0.9 is under the default ceiling but over 0.5, so its output reveals which limit
    // is in force.
    f.limiter.setPeakLimit (0.5f);

    auto fade = inputBuffer();
    f.run (fade);
    EXPECT_EQ (f.limiter.getPeakLimit(), 0.5f);

    auto b = inputBuffer();
    f.run (b);
    EXPECT_EQ (b.getSample (0, 3), 0.5f);   // 0.9
    EXPECT_EQ (b.getSample (0, 2), -0.5f);  // -0.5 sits on the limit
    EXPECT_EQ (b.getSample (0, 1), 0.25f);
}

TEST (Limiter, InputPeakTapReadsThePeakBeforeClipping)
{
    struct Case
    {
        int mode;
        float inputPeak, outputPeak;
    };
    const Case cases[] = {
        { Limiter::off, 1.5f, 1.5f },
        { -1, 0.5f, 0.5f },
        { Limiter::hard, 1.5f, ceiling },
        { Limiter::soft, 1000.0f, 0.97372f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        Fixture f;
        auto& tap = f.limiter.getInputPeakTap();

        f.limiter.setMode (c.mode);
        juce::AudioBuffer<float> silence (2, 8);
        silence.clear();
        // The silent block uses up the crossfade and the tick brings the tap to zero, so the next
        // reading comes from the test block alone.
        f.run (silence);
        tap.tick();
        ASSERT_EQ (tap.getDisplayValue(), 0.0f);

        juce::AudioBuffer<float> b (2, 8);
        b.clear();
        // A smaller value on the other channel, while the real peak is negative: the tap has to
        // take the largest absolute value across both channels.
        b.setSample (0, 3, 0.25f);
        b.setSample (1, 5, -c.inputPeak);
        f.run (b);
        EXPECT_NEAR (std::abs (b.getSample (1, 5)), c.outputPeak, 1.0e-5f);

        tap.tick();
        EXPECT_EQ (tap.getDisplayValue(), c.inputPeak);
    }
}

TEST (Limiter, ProcessingAllocatesNothing)
{
    Fixture f;
    auto b = inputBuffer();
    juce::dsp::AudioBlock<float> block (b);

    // Created after the fixture and the buffer, so their allocations are not counted. Each mode
    // gets two blocks: the first plays the crossfade, if the change needs one, and the second runs
    // settled.
    zov_test::AllocationCounter counter;
    for (int mode : { 1, 2, 0, -1, 2 })
    {
        f.limiter.setMode (mode);
        f.limiter.process (block);
        f.limiter.process (block);
    }
    EXPECT_EQ (counter.count(), 0u);
}
} // namespace
