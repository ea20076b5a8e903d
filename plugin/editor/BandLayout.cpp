/*
 * Converts between pixels and band or cutoff indices by arithmetic on the cutoff positions passed
 * in, so nothing is remembered between calls. A hit test yields the index to drag, and the two
 * drag functions turn the dragged position back into a proportion from 0 to 1. The edge and drag
 * functions also cope with cutoffs that are out of order and with an empty area.
 */
#include "BandLayout.h"

namespace
{
constexpr int lastCutoff = Bands::numCutoffs - 1;

float at (const BandLayout::CutoffPositions& x, int k) { return x[(size_t) k]; }
} // namespace

BandLayout::Hover BandLayout::hitTest (float mouseX, const CutoffPositions& x)
{
    for (int k = 0; k <= lastCutoff; ++k)
    {
        if (std::abs (mouseX - at (x, k)) <= hitTolerance)
        {
            auto hit = k;

            // With cutoff 1 at 100, cutoff 2 at 108 and the mouse at 105, the loop stops at cutoff
            // 1, but the distances are 5 and 3, so cutoff 2 is hit.
            if (k < lastCutoff && std::abs (at (x, k + 1) - at (x, k)) <= hitTolerance)
            {
                if (k == 0)
                    hit = 1;
                else if (std::abs (mouseX - at (x, k + 1)) < std::abs (mouseX - at (x, k)))
                    hit = k + 1;
            }

            return { Hover::Kind::cutoff, hit };
        }

        // Here the mouse is outside the tolerance of cutoff k and of the next one, so it lies in
        // band k when left of cutoff k and in band k + 1 when right of it.
        if (k < lastCutoff && mouseX < at (x, k + 1) - hitTolerance)
            return { Hover::Kind::band, mouseX > at (x, k) ? k + 1 : k };

        if (k == lastCutoff)
            return { Hover::Kind::band, Bands::count - 1 };
    }

    return {};
}

juce::Range<float> BandLayout::bandEdges (int band, const CutoffPositions& x, float width)
{
    const auto left = band > 0 ? at (x, band - 1) : 0.0f;
    const auto right = band < Bands::count - 1 ? at (x, band) : width;
    // Cutoffs out of order give an empty range at the left edge instead of a negative length.
    return { left, juce::jmax (left, right) };
}

juce::Rectangle<int> BandLayout::bandRegion (int band, const CutoffPositions& x, float width, int height)
{
    const auto edges = bandEdges (band, x, width);
    return { (int) edges.getStart(), 0, (int) edges.getLength(), height };
}

float BandLayout::cutoffDragProportion (int k, float dragX, const CutoffPositions& x, float width)
{
    const auto lower = k > 0 ? at (x, k - 1) : 0.0f;
    const auto upper = k < lastCutoff ? at (x, k + 1) : width;
    // jlimit needs its lower bound not to exceed the upper one, hence the jmax for neighbours out
    // of order.
    const auto limited = juce::jlimit (0.0f, width, juce::jlimit (lower, juce::jmax (lower, upper), dragX));
    return width > 0.0f ? limited / width : 0.0f;
}

float BandLayout::gainDragProportion (float y, float height)
{
    if (height <= 0.0f)
        return 0.0f;

    // y grows downwards while the value grows upwards: a quarter of the way down gives 0.75.
    return juce::jlimit (0.0f, 1.0f, 1.0f - juce::jlimit (0.0f, height, y) / height);
}
