/*
 * Tests the frequency range made by zov::makeLogarithmicRange: its curve from travel to Hz and
 * back, its snapping and its limits. The expected curve is computed separately in double, so float
 * errors in the range show up against it. A last test uses another upper bound, to prove that the
 * limits come from the arguments.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include <cmath>

namespace
{
// Reference mapping in double: ten octaves spread over 20..20000 Hz.
double referenceFrequency (double proportion)
{
    // Dividing by 2^10 - 1 = 1023 makes the ends exact: 0 gives 20 and 1 gives 20000. Half travel
    // gives 20 + 19980 * 31 / 1023 = 625.45.
    return 20.0 + 19980.0 * (std::pow (2.0, 10.0 * proportion) - 1.0) / 1023.0;
}

TEST (LogarithmicRange, MapsProportionToFrequencyAndBack)
{
    const auto range = zov::makeLogarithmicRange (20.0f, 20000.0f);

    struct Case { float proportion; double frequency; };
    const Case cases[] = {
        { 0.0f, 20.0 },
        { 0.1f, referenceFrequency (0.1) },       // one octave up: 20 + 19980 / 1023
        { 0.5f, 625.4545 },
        { 0.9f, referenceFrequency (0.9) },
        { 1.0f, 20000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.proportion);
        // The tolerance is relative, as float error grows with the value: 0.2 Hz at 20000 Hz.
        EXPECT_NEAR (range.convertFrom0to1 (c.proportion), c.frequency, c.frequency * 1.0e-5);
        EXPECT_NEAR (range.convertTo0to1 ((float) c.frequency), c.proportion, 1.0e-5);
    }
}

TEST (LogarithmicRange, DefaultCutoffsSitAtTheirTravelPositions)
{
    const auto range = zov::makeLogarithmicRange (20.0f, 20000.0f);

    struct Case { float frequency; float proportion; };
    for (const auto& c : { Case { 60.0f, 0.161f }, Case { 350.0f, 0.416f }, Case { 1500.0f, 0.626f }, Case { 7000.0f, 0.849f } })
        EXPECT_NEAR (range.convertTo0to1 (c.frequency), c.proportion, 0.0006) << c.frequency;
}

TEST (LogarithmicRange, SnapsToCoarserStepsHigherUpAndClamps)
{
    const auto range = zov::makeLogarithmicRange (20.0f, 20000.0f);

    struct Case { float value; float snapped; };
    const Case cases[] = {
        { 3456.0f, 3500.0f },   // step 100 above 3000
        { 3050.0f, 3100.0f },
        { 3001.0f, 3000.0f },
        { 3000.0f, 3000.0f },   // 3000 itself uses step 10
        { 2995.0f, 3000.0f },
        { 2950.0f, 2950.0f },
        { 2904.0f, 2900.0f },
        { 1234.0f, 1230.0f },   // step 10 above 1000
        { 1005.0f, 1010.0f },
        { 1004.0f, 1000.0f },
        { 1000.4f, 1000.0f },
        { 999.6f, 1000.0f },    // step 1 up to 1000
        { 625.4545f, 625.0f },
        { 60.3f, 60.0f },
        { 19.4f, 20.0f },       // clamped to the range
        { -5.0f, 20.0f },
        { 19990.0f, 20000.0f },
        { 25000.0f, 20000.0f },
    };

    // The unsnapped value picks the step, and halves go up: 1005 becomes 1010.
    for (const auto& c : cases)
        EXPECT_EQ (range.snapToLegalValue (c.value), c.snapped) << c.value;
}

TEST (LogarithmicRange, UsesItsOwnBounds)
{
    // The response plot's axis: the same curve over 20..22000 Hz.
    const auto range = zov::makeLogarithmicRange (20.0f, 22000.0f);

    EXPECT_FLOAT_EQ (range.convertFrom0to1 (1.0f), 22000.0f);
    // Half travel is 2^5 - 1 = 31 parts of 1023, here about 686.06 Hz.
    EXPECT_NEAR (range.convertFrom0to1 (0.5f), 20.0 + 21980.0 * 31.0 / 1023.0, 1.0e-3);
    EXPECT_EQ (range.snapToLegalValue (21990.0f), 22000.0f);
    EXPECT_EQ (range.snapToLegalValue (23000.0f), 22000.0f);
}
} // namespace
