/*
 * Checks the conversions between parameter values and the texts a user sees and types. The first
 * test runs values through the writers, the second runs texts through the readers, and the third
 * makes sure that a reader answers NaN for anything it does not take as a value. Each table row
 * carries its own function pointer, so one loop serves all the conversions.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include <ParameterTexts.h>

#include <cmath>
#include <limits>

namespace
{
using ToText = juce::String (*) (float, int);

TEST (ParameterTexts, ValueToTextIgnoresMaximumLength)
{
    // The ends of a range have texts of their own: decibels from -100 down read "-INF dB", a ratio
    // of 12 reads "inf" and an input or output gain of -70 reads "-inf". Otherwise gains keep
    // their sign and one decimal, so 17.96 becomes "+18.0", while a whole ratio drops its
    // decimals.
    struct Case { ToText fn; float value; const char* text; };
    const Case cases[] = {
        { cutoffValueToText, 60.0f, "60" },
        { cutoffValueToText, 60.2f, "60" },
        { cutoffValueToText, 60.3f, "60.5" },     // to the half hertz below
        { cutoffValueToText, 1500.7f, "1500.5" },
        { cutoffValueToText, 1500.9f, "1500.5" },
        { cutoffValueToText, 20000.0f, "20000" },
        { decibelValueToText, 0.0f, "+0.0 dB" },
        { decibelValueToText, -12.5f, "-12.5 dB" },
        { decibelValueToText, -99.9f, "-99.9 dB" },
        { decibelValueToText, -100.0f, "-INF dB" },
        { decibelValueToText, -150.0f, "-INF dB" },
        { ratioValueToText, 4.0f, "4:1" },
        { ratioValueToText, 4.1f, "4.1:1" },
        { ratioValueToText, 11.9f, "11.9:1" },
        { ratioValueToText, 12.0f, "inf" },
        { ioGainValueToText, -70.0f, "-inf" },
        { ioGainValueToText, -69.9f, "-69.9" },
        { ioGainValueToText, 0.0f, "+0.0" },
        { ioGainValueToText, 6.0f, "+6.0" },
        { ioGainValueToText, 17.96f, "+18.0" },
        { lookaheadValueToText, 0.0f, "0 ms" },
        { lookaheadValueToText, 12.3f, "12.3 ms" },
    };

    for (const auto& c : cases)
    {
        // The second argument is a maximum length. Even 0 and 2 must give the whole text, as a cut
        // "20000" would read as another value.
        EXPECT_EQ (c.fn (c.value, 0), c.text) << c.value;
        EXPECT_EQ (c.fn (c.value, 2), c.text) << c.value;
    }
}

using ToValue = float (*) (const juce::String&);

TEST (ParameterTexts, ValuesAreReadWithOrWithoutTheirUnitInAnyCase)
{
    // The readers differ on minus infinity: decibelTextToValue returns a real infinity, while
    // ioGainTextToValue returns the finite end of its range. ratioTextToValue likewise turns "inf"
    // into ratioMaximum.
    constexpr auto minusInfinity = -std::numeric_limits<float>::infinity();
    struct Case { ToValue fn; const char* text; float value; };
    const Case cases[] = {
        { textToNumber, "2000", 2000.0f },
        { textToNumber, "2000 Hz", 2000.0f },
        { textToNumber, " 2000hz ", 2000.0f },
        { textToNumber, "2 kHz", 2000.0f },
        { textToNumber, "2k", 2000.0f },
        { textToNumber, "1.5K", 1500.0f },
        { textToNumber, ".5k", 500.0f },
        { textToNumber, "1500.", 1500.0f },
        { decibelTextToValue, "-6", -6.0f },
        { decibelTextToValue, "-6 dB", -6.0f },
        { decibelTextToValue, "+3.0 dB", 3.0f },
        { decibelTextToValue, "-12.5DB", -12.5f },
        { decibelTextToValue, "-inf", minusInfinity },
        { decibelTextToValue, "-INF dB", minusInfinity },
        { ioGainTextToValue, "+6.0", 6.0f },
        { ioGainTextToValue, " -6.5 ", -6.5f },
        { ioGainTextToValue, "-6 dB", -6.0f },
        { ioGainTextToValue, "-inf", ioGainMinimumDb },
        { ioGainTextToValue, "-Inf dB", ioGainMinimumDb },
        { ratioTextToValue, "4", 4.0f },
        { ratioTextToValue, "4.1:1", 4.1f },
        { ratioTextToValue, "inf", ratioMaximum },
        { ratioTextToValue, " INF", ratioMaximum },
        { millisecondsTextToValue, "30", 30.0f },
        { millisecondsTextToValue, "30 ms", 30.0f },
        { millisecondsTextToValue, "12.3MS", 12.3f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (c.fn (c.text), c.value) << '"' << c.text << '"';
}

TEST (ParameterTexts, TextsThatAreNotValuesAreRefused)
{
    const char* const junk[] = { "", "   ", "abc", "x12", "12abc", "1..2", "1.2.3", "nan", "NaN", "-nan", "1e999", "1e3",
                                 "-", "+", ".", "--6", "+-6", "1,5", "6 d", "Hz", "inf inf", "infinity" };
    // Every reader gets every junk text. "1e3" is among them although C++ would read it as 1000:
    // exponents are not accepted.
    const ToValue readers[] = { textToNumber, decibelTextToValue, ioGainTextToValue, ratioTextToValue, millisecondsTextToValue };

    for (auto* read : readers)
        for (auto* text : junk)
            EXPECT_TRUE (std::isnan (read (text))) << '"' << text << '"';

    // A unit belongs to its own kind of value, and an infinity only where it is one.
    const std::pair<ToValue, const char*> foreign[] = {
        { textToNumber, "2000 dB" }, { textToNumber, "inf" }, { textToNumber, "-inf" }, { decibelTextToValue, "-6 ms" },
        { decibelTextToValue, "inf" }, { decibelTextToValue, "+inf dB" }, { ioGainTextToValue, "inf" },
        { ratioTextToValue, "-inf" }, { ratioTextToValue, "4:2" }, { millisecondsTextToValue, "30 s" },
        { millisecondsTextToValue, "inf" }, { millisecondsTextToValue, "-inf" }, { textToNumber, "2 k Hz" },
    };

    // NaN compares unequal even to itself, so isnan is the only usable check. "4:2" is refused
    // because a ratio may only end in ":1", and "2 k Hz" because its unit is split.
    for (const auto& [read, text] : foreign)
        EXPECT_TRUE (std::isnan (read (text))) << '"' << text << '"';
}
} // namespace
