#pragma once

#include "../ValueSets.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The band interface's geometry: the four cutoffs as x positions across a width,
    the five band regions between them, what lies under the mouse and where a drag
    may go. Plain functions of positions, so they are tested without a component. */
struct BandLayout
{
    static constexpr float hitTolerance = 12.0f;

    using CutoffPositions = std::array<float, (size_t) Bands::numCutoffs>;

    struct Hover
    {
        enum class Kind { nothing, cutoff, band };

        Kind kind = Kind::nothing;
        int index = -1;

        bool isCutoff() const noexcept { return kind == Kind::cutoff; }
        bool isBand() const noexcept { return kind == Kind::band; }
        bool operator== (const Hover& other) const noexcept { return kind == other.kind && index == other.index; }
    };

    /** What the mouse at x hovers. Only x decides; within the tolerance (inclusive) a
        cutoff wins over the band beside it, and of two close cutoffs the nearer one
        (the upper one when the lowest pair is close, the lower one on a tie). */
    static Hover hitTest (float mouseX, const CutoffPositions& cutoffX);

    /** The left and right edge of band i in a width w. */
    static juce::Range<float> bandEdges (int band, const CutoffPositions& cutoffX, float width);

    /** Band i's region: whole pixels, full height. */
    static juce::Rectangle<int> bandRegion (int band, const CutoffPositions& cutoffX, float width, int height);

    /** Where cutoff k goes when dragged to x: not past its neighbours' positions nor
        the edges; as a proportion of the width. */
    static float cutoffDragProportion (int k, float x, const CutoffPositions& cutoffX, float width);

    /** A band gain dragged to y, as the parameter's normalised value. */
    static float gainDragProportion (float y, float height);
};
