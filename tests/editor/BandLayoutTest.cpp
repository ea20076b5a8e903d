/*
 * Feeds fixed cutoff positions, in pixels, to the static functions of BandLayout and compares the
 * results with tables of expected values. Hit tests come first, then the rectangle of each band,
 * then the proportions that drags produce. No editor, processor or display is involved, so every
 * result depends only on the arguments in the table row.
 */
#include <editor/BandLayout.h>

#include <gtest/gtest.h>

namespace
{
using Hover = BandLayout::Hover;
using Kind = Hover::Kind;

Hover cutoff (int k) { return { Kind::cutoff, k }; }
Hover band (int b) { return { Kind::band, b }; }

// Puts kind and index into one text, so a single comparison checks both and a failure reads like
// "cutoff 1" against "band 2".
std::string describe (const Hover& h)
{
    return (h.isCutoff() ? "cutoff " : h.isBand() ? "band " : "nothing ") + std::to_string (h.index);
}

TEST (BandLayout, HitTestTable)
{
    const BandLayout::CutoffPositions spread { 100, 300, 500, 700 };
    // These two lie 10 px apart, inside each other's 12 px reach. The table expects cutoff 1
    // everywhere near them, even exactly on cutoff 0.
    const BandLayout::CutoffPositions lowPairClose { 100, 110, 500, 700 };
    const BandLayout::CutoffPositions midPairClose { 100, 300, 310, 700 };
    const BandLayout::CutoffPositions twentyApart { 100, 300, 320, 700 };
    // At 307 the upper cutoff is 6 px away and the lower 7 px, yet the lower is expected. With the
    // pair 10 px apart, the nearer one wins instead.
    const BandLayout::CutoffPositions thirteenApart { 100, 300, 313, 700 };

    const struct
    {
        const char* what;
        const BandLayout::CutoffPositions& cutoffs;
        float mouseX;
        Hover expected;
    } cases[] {
        { "left edge", spread, 0, band (0) },
        { "inside band 0", spread, 50, band (0) },
        { "12 px left of cutoff 0", spread, 88, cutoff (0) },
        { "12.5 px left of cutoff 0", spread, 87.5f, band (0) },
        { "on cutoff 0", spread, 100, cutoff (0) },
        { "12 px right of cutoff 0", spread, 112, cutoff (0) },
        { "12.5 px right of cutoff 0", spread, 112.5f, band (1) },
        { "inside band 1", spread, 200, band (1) },
        { "12 px left of cutoff 1", spread, 288, cutoff (1) },
        { "12.5 px left of cutoff 1", spread, 287.5f, band (1) },
        { "inside band 2", spread, 400, band (2) },
        { "inside band 3", spread, 600, band (3) },
        { "12 px right of cutoff 3", spread, 712, cutoff (3) },
        { "12.5 px right of cutoff 3", spread, 712.5f, band (4) },
        { "right edge", spread, 1000, band (4) },
        { "close lowest pair, left of both", lowPairClose, 90, cutoff (1) },
        { "close lowest pair, on cutoff 0", lowPairClose, 100, cutoff (1) },
        { "close lowest pair, between", lowPairClose, 104, cutoff (1) },
        { "close lowest pair, right of both", lowPairClose, 115, cutoff (1) },
        { "close pair, exactly between", midPairClose, 305, cutoff (1) },
        { "close pair, nearer the upper", midPairClose, 306, cutoff (2) },
        { "close pair, nearer the lower", midPairClose, 304, cutoff (1) },
        { "close pair, right of both", midPairClose, 318, cutoff (2) },
        { "20 px apart, halfway", twentyApart, 310, cutoff (1) },
        { "13 px apart: the lower wins though the upper is nearer", thirteenApart, 307, cutoff (1) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (describe (BandLayout::hitTest (c.mouseX, c.cutoffs)), describe (c.expected)) << c.what;
}

TEST (BandLayout, EveryPositionHitsSomethingWithOrderedCutoffs)
{
    const BandLayout::CutoffPositions cutoffs { 40, 45, 47, 990 };

    // Half-pixel steps are exact in a float, so the counter gathers no rounding error over the
    // sweep.
    for (float x = -5.0f; x <= 1005.0f; x += 0.5f)
    {
        const auto h = BandLayout::hitTest (x, cutoffs);
        ASSERT_NE (h.kind, Kind::nothing) << x;
        ASSERT_GE (h.index, 0) << x;
        ASSERT_LE (h.index, h.isCutoff() ? 3 : 4) << x;
    }
}

TEST (BandLayout, BandRegionsTileTheWidth)
{
    // The fractions show how edges become whole pixels: left edge and width each drop theirs. Band
    // 1 starts at 100.7, giving 100, and is 300.2 - 100.7 = 199.5 wide, giving 199.
    const BandLayout::CutoffPositions cutoffs { 100.7f, 300.2f, 500.9f, 700.5f };
    const int expectedLeft[] { 0, 100, 300, 500, 700 };
    const int expectedWidth[] { 100, 199, 200, 199, 299 };

    for (int b = 0; b < 5; ++b)
    {
        const auto r = BandLayout::bandRegion (b, cutoffs, 1000.0f, 400);
        EXPECT_EQ (r, juce::Rectangle<int> (expectedLeft[b], 0, expectedWidth[b], 400)) << b;
    }
}

TEST (BandLayout, DragsStopAtNeighboursAndEdges)
{
    const BandLayout::CutoffPositions cutoffs { 100, 300, 500, 700 };

    // Cutoff 1 may move only between its neighbours at 100 and 500, so 900 gives 500 / 1000 = 0.5.
    // The outermost cutoffs stop at 0 and 1 on their free side.
    const struct { int k; float x; float expected; } cutoffCases[] {
        { 1, -50, 0.1f }, { 1, 250, 0.25f }, { 1, 400, 0.4f }, { 1, 900, 0.5f },
        { 0, -5, 0.0f }, { 0, 350, 0.3f }, { 3, 2000, 1.0f }, { 3, 450, 0.5f },
    };

    for (const auto& c : cutoffCases)
        EXPECT_FLOAT_EQ (BandLayout::cutoffDragProportion (c.k, c.x, cutoffs, 1000.0f), c.expected) << c.k << " to " << c.x;

    // Pixels count downwards while gain grows upwards: y 100 of 400 gives 1 - 100 / 400 = 0.75.
    // Positions outside the height stop at the ends.
    const struct { float y; float expected; } gainCases[] {
        { -10, 1.0f }, { 0, 1.0f }, { 100, 0.75f }, { 200, 0.5f }, { 400, 0.0f }, { 800, 0.0f },
    };

    for (const auto& c : gainCases)
        EXPECT_FLOAT_EQ (BandLayout::gainDragProportion (c.y, 400.0f), c.expected) << c.y;
}
} // namespace
