#pragma once

#include <zov_tools/include_zov_tools.h>

// Value-to-text and text-to-value functions of the parameters. All are pure, may be
// called from any thread, and ignore the host's maximum text length.

/** Cutoff in Hz, shown to the half hertz below it: 60.3 reads "60.5". */
juce::String cutoffValueToText (float value, int maximumLength);

/** Threshold and band gain: "+0.0 dB", "-12.5 dB". */
juce::String decibelValueToText (float value, int maximumLength);

/** Ratio: "4:1", "4.1:1"; 12 and above read "inf". */
juce::String ratioValueToText (float value, int maximumLength);

/** Input and output gain: "+6.0", "-6.5"; the bottom of the range reads "-inf". */
juce::String ioGainValueToText (float value, int maximumLength);

/** Lookahead: "12.3 ms". */
juce::String lookaheadValueToText (float value, int maximumLength);

/** The leading run of "0123456789.,-" read as a number; any other start reads 0. */
float textToNumber (const juce::String& text);

/** Reads back what ioGainValueToText shows: a leading "+" is accepted and "-inf"
    is the range minimum, instead of both reading as 0 dB. */
float ioGainTextToValue (const juce::String& text);

/** Reads back what ratioValueToText shows: "inf" is the top of the range instead
    of 1:1; other texts read as the framework's float reader does ("4:1" is 4). */
float ratioTextToValue (const juce::String& text);

/** The bottom of the input and output gain range, in dB. */
constexpr float ioGainMinimumDb = -70.0f;

/** The top of the ratio range; 12 and above read "inf". */
constexpr float ratioMaximum = 12.1f;
