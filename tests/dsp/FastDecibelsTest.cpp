/*
 * Compares the block conversions between linear level and decibels with the double-precision log10
 * and pow of the standard library. Both work in place on a float array and take a floor in dB:
 * levels below it read as the floor, and decibels at or below it become a gain of zero. Sweeps
 * measure the worst error, and single values pin the edges.
 */
#include <zov_tools/include_zov_tools.h>

#include <gtest/gtest.h>

TEST (FastDecibels, LevelsToDecibelsMatchesLog10AcrossTheRange)
{
    // 1e-6 .. 200, every ratio of 1.0007 (odd steps hit every mantissa region).
    std::vector<float> levels;
    for (double x = 1.0e-6; x <= 200.0; x *= 1.0007)
        levels.push_back ((float) x);

    auto dB = levels;
    // The lowest level is -120 dB, so a floor of -130 dB leaves the whole sweep unclamped.
    zov::FastDecibels::levelsToDecibels (dB.data(), (int) dB.size(), -130.0f);

    double worst = 0.0;
    for (size_t i = 0; i < levels.size(); ++i)
        worst = std::max (worst, std::abs ((double) dB[i] - 20.0 * std::log10 ((double) levels[i])));

    EXPECT_LT (worst, 2.0e-5);
}

TEST (FastDecibels, DecibelsToGainsMatchesPowAcrossTheRange)
{
    std::vector<float> dB;
    // Starts just above the -100 dB floor, where the gain would be 0 and the relative error 100 %.
    // At 750 dB the gain is about 3.2e37, still within float range.
    for (double d = -99.99; d <= 750.0; d += 0.0137)
        dB.push_back ((float) d);

    auto gains = dB;
    zov::FastDecibels::decibelsToGains (gains.data(), (int) gains.size(), -100.0f);

    double worst = 0.0;
    for (size_t i = 0; i < dB.size(); ++i)
    {
        const auto expected = std::pow (10.0, (double) dB[i] / 20.0);
        worst = std::max (worst, std::abs ((double) gains[i] / expected - 1.0));
    }

    // Float rounding of dB x log2 (10) / 20 alone costs up to ~4e-6 near +750 dB.
    EXPECT_LT (worst, 5.0e-6);
}

TEST (FastDecibels, ExactPointsAndFloors)
{
    struct Case { float level; float expectedDb; };
    const Case levelCases[] = { { 1.0f, 0.0f }, { 2.0f, 6.02059991f }, { 0.0f, -100.0f }, { 1.0e-30f, -100.0f }, { 1.0e-5f, -100.0f } };

    for (const auto& c : levelCases)
    {
        auto value = c.level;
        zov::FastDecibels::levelsToDecibels (&value, 1, -100.0f);
        EXPECT_NEAR (value, c.expectedDb, 1.0e-4) << "level " << c.level;
    }

    struct GainCase { float dB; float expectedGain; };
    // The floor itself already gives exactly 0, although 10^(-100/20) would be 0.00001.
    const GainCase gainCases[] = { { 0.0f, 1.0f }, { -100.0f, 0.0f }, { -70000.0f, 0.0f }, { -1.0e6f, 0.0f }, { 6.02059991f, 2.0f } };

    for (const auto& c : gainCases)
    {
        auto value = c.dB;
        zov::FastDecibels::decibelsToGains (&value, 1, -100.0f);
        EXPECT_FLOAT_EQ (value, c.expectedGain) << "dB " << c.dB;
    }

    // Unity must be exact: a band at rest must not colour the signal.
    auto zero = 0.0f;
    zov::FastDecibels::decibelsToGains (&zero, 1, -100.0f);
    EXPECT_EQ (zero, 1.0f);
}
