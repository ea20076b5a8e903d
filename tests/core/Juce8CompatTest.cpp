/*
 * Checks a comparison of doubles whose tolerance is float-sized: differences up to FLT_MIN count
 * as equal, and larger numbers may differ by a small share of their size. At 1000 a gap of about
 * 0.00006 is equal, one of 0.0005 is not.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include <cfloat>
#include <cmath>

namespace
{
struct Case
{
    double a, b;
    bool equal;
};

TEST (ApproximatelyEqualJuce8, FollowsJuce8Rule)
{
    const auto inf = std::numeric_limits<double>::infinity();
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    const Case cases[] = {
        { 1.0, 1.0, true },
        { 0.0, FLT_MIN, true },                      // absolute floor
        { 0.0, 2.0 * FLT_MIN, false },
        { 1000.0, 1000.0 * (1.0 + 0.5 * FLT_EPSILON), true },
        { 1000.0, 1000.0 * (1.0 + 4.0 * FLT_EPSILON), false },
        { inf, inf, true },
        { inf, 1.0e300, false },
        { nan, nan, false },
        { -inf, inf, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zov::approximatelyEqualJuce8 (c.a, c.b), c.equal) << c.a << " vs " << c.b;
}
} // namespace
