#pragma once

namespace zov
{
/** What a typed value may look like besides a plain decimal number. */
struct TypedNumberFormat
{
    struct Unit
    {
        juce::String text;      // compared without case: "Hz", "kHz", "k"
        double scale = 1.0;     // "2k" is 2 * 1000
    };

    std::vector<Unit> units;
    bool negativeInfinity = false;    // "-inf" stands for a value
    bool positiveInfinity = false;    // "inf" and "+inf" stand for a value
};

/** Reads a value typed by a user or sent by a host as text: surrounding spaces, an
    optional sign, decimal digits with at most one point (or "inf" where the format
    allows it), then optionally one of the format's units, in any case. Anything else
    (empty text, letters, "1..2", "nan", exponents, an out-of-range number, a number
    followed by other text) is refused, and a refusal reads as NaN, so a caller never
    mistakes junk for 0. */
double readTypedNumber (const juce::String& text, const TypedNumberFormat& format);

/** True for what readTypedNumber returns for a refused text. */
inline bool isRefusedText (double reading) noexcept { return std::isnan (reading); }
} // namespace zov
