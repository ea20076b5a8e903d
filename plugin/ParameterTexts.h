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

// Text-to-value functions: each reads a typed or host-sent text with or without its
// unit, in any case and with surrounding spaces, and returns NaN for a text that is
// not a value (see zov::readTypedNumber), so that junk never reads as 0.

/** Frequencies in Hz (cutoffs, source cutoffs): "2000", "2000 Hz", "2 kHz", "2k", "1.5K". */
float textToNumber (const juce::String& text);

/** Threshold and band gain: "-6", "-6 dB", "+3.0 dB"; "-inf" is minus infinity,
    which the parameter takes as the bottom of its range. */
float decibelTextToValue (const juce::String& text);

/** Reads back what ioGainValueToText shows: "+6.0", "-6.5", "-6 dB"; "-inf" is
    the range minimum. */
float ioGainTextToValue (const juce::String& text);

/** Reads back what ratioValueToText shows: "4", "4:1"; "inf" is the top of the range. */
float ratioTextToValue (const juce::String& text);

/** Times in ms (attack, hold, release, lookahead, RMS window): "30", "30 ms". */
float millisecondsTextToValue (const juce::String& text);

/** The bottom of the input and output gain range, in dB. */
constexpr float ioGainMinimumDb = -70.0f;

/** The top of the ratio range; 12 and above read "inf". */
constexpr float ratioMaximum = 12.1f;
