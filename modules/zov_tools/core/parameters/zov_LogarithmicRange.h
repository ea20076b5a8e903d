#pragma once

namespace zov
{
/** A frequency range whose travel covers ten octaves evenly: proportion p maps to
    start + (end - start) * (2^(10p) - 1) / 1023. Snapping rounds to 1 Hz up to
    1000 Hz, to 10 Hz up to 3000 Hz and to 100 Hz above, then clamps to the range. */
juce::NormalisableRange<float> makeLogarithmicRange (float start, float end);
} // namespace zov
