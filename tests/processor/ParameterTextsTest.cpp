#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include <ParameterTexts.h>

namespace
{
using ToText = juce::String (*) (float, int);

TEST (ParameterTexts, ValueToTextIgnoresMaximumLength)
{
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
        EXPECT_EQ (c.fn (c.value, 0), c.text) << c.value;
        EXPECT_EQ (c.fn (c.value, 2), c.text) << c.value;
    }
}

TEST (ParameterTexts, TextToValue)
{
    using ToValue = float (*) (const juce::String&);
    struct Case { ToValue fn; const char* text; float value; };
    const Case cases[] = {
        { textToNumber, "1500", 1500.0f },
        { textToNumber, "1500.5 Hz", 1500.5f },
        { textToNumber, "-6.5", -6.5f },
        { textToNumber, "12k", 12.0f },
        { textToNumber, "1,5", 1.0f },     // the comma stops the number reader
        { textToNumber, "abc", 0.0f },
        { textToNumber, "+6.0", 0.0f },    // "+" is outside the accepted characters
        { textToNumber, "", 0.0f },
        { ioGainTextToValue, "+6.0", 6.0f },
        { ioGainTextToValue, " +6.0", 6.0f },
        { ioGainTextToValue, "-6.5", -6.5f },
        { ioGainTextToValue, "-inf", ioGainMinimumDb },
        { ioGainTextToValue, "-Inf dB", ioGainMinimumDb },
        { ioGainTextToValue, "abc", 0.0f },
        { ratioTextToValue, "inf", ratioMaximum },
        { ratioTextToValue, " INF", ratioMaximum },
        { ratioTextToValue, "4.1:1", 4.1f },
        { ratioTextToValue, "abc", 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (c.fn (c.text), c.value) << '"' << c.text << '"';
}
} // namespace
