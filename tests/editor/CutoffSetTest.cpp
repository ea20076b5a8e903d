/*
 * Checks the two rules that keep the four cutoff frequencies in ascending order: clamping a single
 * cutoff between its neighbours, and choosing the order in which to write a whole set. Each result
 * is also written to the real parameters, to see that the DSP filters take it immediately.
 */
#include "EditorFixture.h"

namespace
{
using quillon_test::EditorFixture;
using Frequencies = CutoffSet::Frequencies;

struct CutoffSetTest : EditorFixture
{
    // Initialised from the fixture's processor, which must therefore exist once the base class is
    // constructed.
    CutoffSet cutoffs { processor->parameters };

    /** Writes cutoff k as the editor does and reports whether the DSP took it at once. */
    bool writeIsAccepted (int k, float hz)
    {
        auto& p = cutoffs.parameter (k);
        p.setValueNotifyingHost (p.convertTo0to1 (hz));
        // Compares exactly, so hz must be a value the parameter can hold without rounding.
        return dspCutoff (k) == hz && get (cutoffNames[(size_t) k]) == hz;
    }
};

TEST_F (CutoffSetTest, ClampsStrictlyBetweenNeighboursOnTheLegalGrid)
{
    const Frequencies defaults { 60, 350, 1500, 7000 };

    // The expected values follow the parameter's steps. Below the neighbour at 1500 the next legal
    // value is 1490, above 60 it is 61, and above 3000 it is 3100. Between 5000 and 5100 no step
    // is left, so the result is empty.
    const struct
    {
        const char* what;
        Frequencies stored;
        int k;
        float wanted;
        std::optional<float> expected;
    } cases[] {
        { "inside", defaults, 2, 1000, 1000.0f },
        { "snapped to the grid", defaults, 2, 1234.4f, 1230.0f },
        { "past the upper neighbour", defaults, 1, 10000, 1490.0f },
        { "onto the upper neighbour", defaults, 1, 1500, 1490.0f },
        { "past the lower neighbour", defaults, 1, 30, 61.0f },
        { "the lowest stays above 20 Hz", defaults, 0, 5, 21.0f },
        { "the lowest onto 20 Hz", defaults, 0, 20, 21.0f },
        { "the highest may reach the range end", defaults, 3, 30000, 20000.0f },
        { "the highest stays above its neighbour", defaults, 3, 1505, 1510.0f },
        { "100 Hz grid above 3 kHz", { 60, 350, 3000, 7000 }, 3, 3000, 3100.0f },
        { "neighbours one step apart leave nothing", { 60, 5000, 5000, 5100 }, 2, 5050, std::nullopt },
        { "neighbours out of order leave nothing", { 2000, 350, 1500, 7000 }, 1, 1000, std::nullopt },
        { "equal neighbours leave nothing", { 60, 350, 350, 7000 }, 1, 350, 349.0f },
        { "equal neighbours around k leave nothing", { 350, 500, 350, 7000 }, 1, 400, std::nullopt },
    };

    for (const auto& c : cases)
    {
        // Overwrites all four cutoffs, so no case depends on what the previous one wrote.
        setCutoffs (c.stored);
        const auto result = cutoffs.clampBetweenNeighbours (c.k, c.wanted);
        EXPECT_EQ (result.has_value(), c.expected.has_value()) << c.what;

        if (result.has_value() && c.expected.has_value())
        {
            EXPECT_EQ (*result, *c.expected) << c.what;

            // Where the neighbours are in order the DSP follows the parameters, so a
            // clamped write must be taken at once.
            if (c.stored[0] < c.stored[1] && c.stored[1] < c.stored[2] && c.stored[2] < c.stored[3])
            {
                EXPECT_TRUE (writeIsAccepted (c.k, *result)) << c.what;
            }
        }
    }
}

TEST_F (CutoffSetTest, WriteOrderKeepsEveryWriteBetweenItsNeighbours)
{
    const Frequencies defaults { 60, 350, 1500, 7000 };

    // For "mixed", cutoff 1 goes last: 0 drops to 60, 2 to 1500 and 3 rises to 7000 before 1 rises
    // from 200 to 350. Cutoffs already at their target are left out of the order.
    const struct { const char* what; Frequencies from; std::vector<int> expectedOrder; } cases[] {
        { "all below the defaults", { 25, 30, 40, 50 }, { 3, 2, 1, 0 } },
        { "all above the defaults", { 10000, 12000, 15000, 19000 }, { 0, 1, 2, 3 } },
        { "mixed", { 100, 200, 5000, 6000 }, { 0, 2, 3, 1 } },
        { "two unchanged", { 60, 200, 1500, 9000 }, { 3, 1 } },
        { "already there", defaults, {} },
    };

    for (const auto& c : cases)
    {
        // Reach the starting set the same way, so the DSP holds it too.
        for (auto k : CutoffSet::writeOrder (cutoffs.frequencies(), c.from))
            set (cutoffNames[(size_t) k], c.from[(size_t) k]);
        // Stops here if the start was not reached, since the order checked below is only
        // meaningful from that set.
        ASSERT_EQ (dspCutoffs(), c.from) << c.what;

        const auto order = CutoffSet::writeOrder (c.from, defaults);
        EXPECT_EQ (order, c.expectedOrder) << c.what;

        // Checks after every single write, so an order that breaks the ascending sequence midway
        // fails even if the final set is right.
        for (auto k : order)
            EXPECT_TRUE (writeIsAccepted (k, defaults[(size_t) k])) << c.what << ": cutoff " << k;

        // Also leaves the defaults in place as the starting point for the next case.
        EXPECT_EQ (dspCutoffs(), defaults) << c.what;
    }
}
} // namespace
