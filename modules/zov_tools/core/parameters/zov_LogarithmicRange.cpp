/*
 * Builds a range from three functions: two inverse mappings between proportion and value, and a
 * snap to legal values.
 */
namespace zov
{
juce::NormalisableRange<float> makeLogarithmicRange (float start, float end)
{
    // Ten octaves: 2^10 - 1 = 1023 spans the range.
    auto from0To1 = [] (float rangeStart, float rangeEnd, float proportion)
    {
        // For 20 to 20000, proportion 0.5 gives 20 + 19980 * 31 / 1023, about 625.
        return rangeStart + (rangeEnd - rangeStart) * (std::exp2 (10.0f * proportion) - 1.0f) / 1023.0f;
    };

    auto to0To1 = [] (float rangeStart, float rangeEnd, float value)
    {
        return std::log2 (1.0f + 1023.0f * (value - rangeStart) / (rangeEnd - rangeStart)) / 10.0f;
    };

    auto snap = [] (float rangeStart, float rangeEnd, float value)
    {
        // Exclusive bounds: 3000 still snaps to 10 Hz and 1000 to 1 Hz.
        const auto step = value > 3000.0f ? 100.0f : (value > 1000.0f ? 10.0f : 1.0f);
        const auto snapped = std::round (value / step) * step;
        // Rounding can overshoot the range: with an end of 3060, the value 3060 rounds to 3100 and
        // is brought back.
        return snapped < rangeStart ? rangeStart : (snapped > rangeEnd ? rangeEnd : snapped);
    };

    return { start, end, from0To1, to0To1, snap };
}
} // namespace zov
