/*
 * Feeds short hand-made sample arrays to the sample kernels (gain ramp, peak search, hard clip,
 * soft clip and mid/side coding) and compares the results with worked numbers. All but the peak
 * search and fastTanh2 change the caller's samples in place, so the tests build new data before
 * each case. Exact comparison is used where a kernel must return a value bit for bit, a tolerance
 * where rounding or an approximation takes part.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include <cmath>
#include <vector>

namespace
{
// -0.3 dB, the limiter's ceiling.
const float ceiling = std::pow (10.0f, -0.015f);

// Sample i of n gets the factor from + (to - from) * (i + 1) / n, so the first sample has already
// moved one step. From 1.0 to 0.5 over four samples the step is -0.125, which gives 0.875 first
// and 0.5 last.
TEST (GainRampKernel, RampsLinearlyAndEndsOnTarget)
{
    struct Case
    {
        float from, to;
        std::vector<float> expected; // factors applied to a constant 1.0
    };

    const Case cases[] = {
        { 1.0f, 0.5f, { 0.875f, 0.75f, 0.625f, 0.5f } },
        { 0.0f, 1.0f, { 0.25f, 0.5f, 0.75f, 1.0f } },
        { 0.5f, 0.0f, { 0.375f, 0.25f, 0.125f, 0.0f } },
        { 2.0f, 4.0f, { 4.0f } }, // one sample: straight to the target
    };

    for (const auto& c : cases)
    {
        // The expected list also sets the block length, and the unit input makes each output equal
        // to its factor.
        std::vector<float> data (c.expected.size(), 1.0f);
        zov::kernels::applyGainRamp (data.data(), (int) data.size(), c.from, c.to);

        for (size_t i = 0; i < data.size(); ++i)
            EXPECT_FLOAT_EQ (data[i], c.expected[i]) << c.from << " -> " << c.to << " at " << i;
    }
}

TEST (GainRampKernel, LastSampleIsExactlyTheTargetAfterLongAccumulation)
{
    // 1000 float additions of 0.0009 drift away from 0.1; the last sample must not.
    std::vector<float> data (1000, 1.0f);
    zov::kernels::applyGainRamp (data.data(), (int) data.size(), 1.0f, 0.1f);

    // Compared exactly: a following block that starts from the target would otherwise begin with a
    // small jump.
    EXPECT_EQ (data.back(), 0.1f);
    EXPECT_NEAR (data[499], 1.0f - 0.9f * 500.0f / 1000.0f, 5.0e-5f); // float accumulation drift
    // A strict fall up to the end means that landing exactly on the target may not cause a step
    // back up or a flat pair.
    for (size_t i = 1; i < data.size(); ++i)
        ASSERT_LT (data[i], data[i - 1]) << i;
}

TEST (GainRampKernel, EmptyBlockTouchesNothing)
{
    // The sentinel lies where sample 0 would be, so applying even the final factor of 0 would turn
    // 3 into 0.
    float sentinel = 3.0f;
    zov::kernels::applyGainRamp (&sentinel, 0, 1.0f, 0.0f);
    EXPECT_EQ (sentinel, 3.0f);
}

// For 0.1, -0.7, 0.3 the minimum is -0.7 and the maximum 0.3, and the larger magnitude is 0.7. An
// empty channel has peak 0, and its data pointer may be null, so the kernel must not read from it.
TEST (PeakKernel, TakesTheLargerMagnitudeOfMinimumAndMaximum)
{
    struct Case
    {
        std::vector<float> samples;
        float peak;
    };

    const Case cases[] = {
        { { 0.1f, -0.7f, 0.3f }, 0.7f },
        { { 0.1f, -0.2f, 0.9f }, 0.9f },
        { { -0.4f, -0.5f }, 0.5f }, // all negative
        { { 0.2f, 0.3f }, 0.3f },   // all positive
        { {}, 0.0f },
        { { 0.0f, -0.0f }, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zov::kernels::channelPeak (c.samples.data(), (int) c.samples.size()), c.peak);

    // Longer channels go through wide loops and a tail: the peak is found at every
    // position, with either sign, whatever the length.
    for (int length : { 4, 7, 8, 9, 12, 15, 16, 64, 67 })
        for (int at = 0; at < length; ++at)
            for (float sign : { 1.0f, -1.0f })
            {
                std::vector<float> samples ((size_t) length);
                // The background stays within 0.25 * 2 / 3, about 0.167, so the planted 0.875 is
                // the one possible peak. That value is exact in float, which allows the equality
                // check.
                for (int i = 0; i < length; ++i)
                    samples[(size_t) i] = (i % 2 == 0 ? 0.25f : -0.25f) * (float) (i % 3) / 3.0f;
                samples[(size_t) at] = sign * 0.875f;

                EXPECT_EQ (zov::kernels::channelPeak (samples.data(), length), 0.875f) << length << " samples, peak at " << at;
            }
}

// Samples within the limits must come back unchanged to the bit, even 0.966, which lies just under
// the ceiling.
TEST (HardClipKernel, ClampsToTheCeilingOnBothSides)
{
    struct Case
    {
        float in, out;
    };

    const Case cases[] = {
        { 1.5f, ceiling },   { -1.5f, -ceiling }, { 100.0f, ceiling }, { -100.0f, -ceiling },
        { 0.5f, 0.5f },      { -0.5f, -0.5f },    { 0.0f, 0.0f },      { ceiling, ceiling },
        { -ceiling, -ceiling }, { 0.966f, 0.966f },
    };

    for (const auto& c : cases)
    {
        auto x = c.in;
        zov::kernels::hardClip (&x, 1, ceiling);
        EXPECT_EQ (x, c.out) << c.in;
    }

    EXPECT_FLOAT_EQ (ceiling, 0.96605086f);
}

// The curve is not a strict limit: an input of 10 gives 0.96637, slightly over the ceiling of
// 0.96605.
TEST (SoftClipKernel, MatchesKnownPointsAndIsOdd)
{
    struct Case
    {
        float in, out, tolerance;
    };

    // Reference points of ceiling * fasttanh2(x).
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f },
        { 0.5f, 0.446059f, 2.0e-6f },
        { 1.0f, 0.735980f, 2.0e-6f },
        { 10.0f, 0.96637f, 1.0e-5f },
        { 1000.0f, 0.97372f, 1.0e-5f },
        { 1.0e6f, 0.97386f, 1.0e-5f }, // the asymptote, 1.0080820 * ceiling
    };

    for (const auto& c : cases)
    {
        float xs[] = { c.in, -c.in };
        zov::kernels::softClip (xs, 2, ceiling);
        EXPECT_NEAR (xs[0], c.out, c.tolerance) << c.in;
        EXPECT_EQ (xs[1], -xs[0]) << "odd symmetry at " << c.in;
    }
}

TEST (SoftClipKernel, FollowsTanhForModerateInputs)
{
    // The approximation stays within 5e-4 of tanh below |x| = 4, exceeds 1
    // only past 8.57, and stays below its asymptote.
    for (double x = -4.0; x <= 4.0; x += 0.01)
        ASSERT_NEAR (zov::kernels::fastTanh2 (x), std::tanh (x), 5.0e-4) << x;

    EXPECT_LT (zov::kernels::fastTanh2 (8.5), 1.0);
    EXPECT_GT (zov::kernels::fastTanh2 (8.6), 1.0);
    // The quotient, about 1.008082, is the value the approximation tends to for large inputs.
    EXPECT_LT (zov::kernels::fastTanh2 (1.0e9), 0.821226666969744 / 0.814642734961073);
    EXPECT_NEAR (zov::kernels::fastTanh2 (0.5), 0.461735, 1.0e-6);
}

TEST (MidSideKernel, EncodesAndDecodesWithTwoKSquared)
{
    const float k = std::pow (10.0f, -0.15f);
    EXPECT_FLOAT_EQ (k, 0.70794576f);

    struct Case
    {
        float l, r;
    };

    const Case cases[] = { { 1.0f, 0.5f }, { 0.25f, -0.75f }, { 0.0f, 1.0f }, { -0.3f, -0.3f } };

    for (const auto& c : cases)
    {
        float left = c.l, right = c.r;
        zov::kernels::encodeMidSide (&left, &right, 1, k);
        EXPECT_FLOAT_EQ (left, 0.70794576f * (c.l + c.r));
        EXPECT_FLOAT_EQ (right, 0.70794576f * (c.l - c.r));

        zov::kernels::encodeMidSide (&left, &right, 1, k);
        EXPECT_NEAR (left, 1.0023745f * c.l, 1.0e-6f);
        EXPECT_NEAR (right, 1.0023745f * c.r, 1.0e-6f);
    }
}
} // namespace
