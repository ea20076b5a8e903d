/*
 * Reads the cutoffs live from the parameter store and works out which values may be written to
 * them. Clamping steps one legal value inwards from both neighbours and limits the wanted value to
 * what remains. The write order serves the case where several cutoffs change together.
 */
#include "CutoffSet.h"

namespace
{
// The legal grid never spaces values further apart than the largest of these steps,
// so snapping a value moved by each of them finds the next legal value on each side.
constexpr float gridSteps[] { 1.0f, 10.0f, 100.0f };
} // namespace

CutoffSet::CutoffSet (juce::AudioProcessorValueTreeState& store)
{
    for (int k = 0; k < count; ++k)
    {
        parameters[(size_t) k] = store.getParameter (cutoffNames[(size_t) k]);
        jassert (parameters[(size_t) k] != nullptr);
    }
}

float CutoffSet::frequency (int k) const
{
    auto& p = parameter (k);
    return p.convertFrom0to1 (p.getValue());
}

CutoffSet::Frequencies CutoffSet::frequencies() const
{
    Frequencies f {};

    for (int k = 0; k < count; ++k)
        f[(size_t) k] = frequency (k);

    return f;
}

float CutoffSet::lowerNeighbour (int k) const
{
    return k > 0 ? frequency (k - 1) : Cutoffs::lowestLimit;
}

float CutoffSet::upperNeighbour (int k) const
{
    return k < count - 1 ? frequency (k + 1) : Cutoffs::highestLimit;
}

float CutoffSet::nextLegalAbove (int k, float hz) const
{
    const auto& range = parameter (k).getNormalisableRange();
    auto best = std::numeric_limits<float>::infinity();

    // From 2000 Hz, 2001 snaps back to 2000 and is rejected, while 2010 and 2100 pass, so 2010 is
    // the result. At the top of the range no step passes and infinity is returned, which
    // clampBetweenNeighbours turns into no value.
    for (auto step : gridSteps)
        if (const auto v = range.snapToLegalValue (hz + step); v > hz)
            best = juce::jmin (best, v);

    return best;
}

float CutoffSet::nextLegalBelow (int k, float hz) const
{
    const auto& range = parameter (k).getNormalisableRange();
    auto best = -std::numeric_limits<float>::infinity();

    // Mirrors nextLegalAbove: the largest passing candidate is the closest one, and minus infinity
    // means there is none.
    for (auto step : gridSteps)
        if (const auto v = range.snapToLegalValue (hz - step); v < hz)
            best = juce::jmax (best, v);

    return best;
}

std::optional<float> CutoffSet::clampBetweenNeighbours (int k, float wantedHz) const
{
    const auto lowest = nextLegalAbove (k, lowerNeighbour (k));
    const auto highest = nextLegalBelow (k, upperNeighbour (k));

    // Neighbours at 200 and 201 give lowest 201 and highest 200, so nothing fits; at 200 and 202
    // both are 201. The negated comparison also refuses a NaN.
    if (! (lowest <= highest) || ! std::isfinite (wantedHz))
        return std::nullopt;

    const auto snapped = parameter (k).getNormalisableRange().snapToLegalValue (wantedHz);
    return juce::jlimit (lowest, highest, snapped);
}

std::vector<int> CutoffSet::writeOrder (const Frequencies& from, const Frequencies& to)
{
    std::vector<int> order;

    // Moving 100, 200, 300, 400 up to 250, 350, 450, 550 gives the order 3, 2, 1, 0. Starting with
    // cutoff 0 would put 250 above its neighbour, still at 200. Unchanged cutoffs are left out.
    for (int k = 0; k < count; ++k)
        if (to[(size_t) k] < from[(size_t) k])
            order.push_back (k);

    for (int k = count; --k >= 0;)
        if (to[(size_t) k] > from[(size_t) k])
            order.push_back (k);

    return order;
}
