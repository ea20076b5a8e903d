/*
 * Turns parameter values into display text and typed text back into values. The readers share one
 * parsing helper and differ in the units and infinities they accept; where a range end is shown as
 * infinity, the reader maps infinity back to that end.
 */
#include "ParameterTexts.h"

juce::String cutoffValueToText (float value, int)
{
    // A fraction below a quarter is dropped and a larger one becomes a half, never the next whole
    // number: 60.2 gives 60, while 60.3 and 60.9 both give 60.5.
    const auto whole = std::floor (value);
    return juce::String (value - whole < 0.25f ? whole : whole + 0.5f);
}

juce::String decibelValueToText (float value, int)
{
    if (value <= -100.0f)
        return "-INF dB";

    return (value >= 0.0f ? "+" : "") + juce::String (value, 1) + " dB";
}

juce::String ratioValueToText (float value, int)
{
    if (value >= 12.0f)
        return "inf";

    return juce::String (value) + ":1";
}

juce::String ioGainValueToText (float value, int)
{
    if (value <= ioGainMinimumDb)
        return "-inf";

    return (value >= 0.0f ? "+" : "") + juce::String (value, 1);
}

juce::String lookaheadValueToText (float value, int)
{
    return juce::String (value) + " ms";
}

namespace
{
float read (const juce::String& text, const zov::TypedNumberFormat& format)
{
    return (float) zov::readTypedNumber (text, format);
}

// A reading of minus or plus infinity stands for the given end of the range.
float infinityAs (float reading, float end)
{
    // NaN is not infinite and passes through, so unreadable text stays recognisable to the caller.
    return std::isinf (reading) ? end : reading;
}
} // namespace

float textToNumber (const juce::String& text)
{
    // The factor scales the typed number to hertz: "1.5k" becomes 1500.
    static const zov::TypedNumberFormat hertz { { { "Hz", 1.0 }, { "kHz", 1000.0 }, { "k", 1000.0 } } };
    return read (text, hertz);
}

float decibelTextToValue (const juce::String& text)
{
    static const zov::TypedNumberFormat decibels { { { "dB", 1.0 } }, true, false };
    return read (text, decibels);
}

float ioGainTextToValue (const juce::String& text)
{
    return infinityAs (decibelTextToValue (text), ioGainMinimumDb);
}

float ratioTextToValue (const juce::String& text)
{
    static const zov::TypedNumberFormat ratio { { { ":1", 1.0 } }, false, true };
    return infinityAs (read (text, ratio), ratioMaximum);
}

float millisecondsTextToValue (const juce::String& text)
{
    static const zov::TypedNumberFormat milliseconds { { { "ms", 1.0 } } };
    return read (text, milliseconds);
}
