#include "ParameterTexts.h"

juce::String cutoffValueToText (float value, int)
{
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

float textToNumber (const juce::String& text)
{
    return (float) text.initialSectionContainingOnly ("0123456789.,-").getDoubleValue();
}

float ioGainTextToValue (const juce::String& text)
{
    const auto trimmed = text.trimStart();

    if (trimmed.startsWithIgnoreCase ("-inf"))
        return ioGainMinimumDb;

    return textToNumber (trimmed.startsWithChar ('+') ? trimmed.substring (1) : trimmed);
}

float ratioTextToValue (const juce::String& text)
{
    const auto trimmed = text.trimStart();
    return trimmed.startsWithIgnoreCase ("inf") ? ratioMaximum : trimmed.getFloatValue();
}
