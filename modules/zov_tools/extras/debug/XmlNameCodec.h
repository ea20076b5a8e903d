#pragma once

namespace zov::Debug
{
/** Turns any text into a name that XML accepts as a tag or attribute name and that
    juce::XmlDocument reads back: ASCII letters, digits, '_', '-' and '.' stay as they
    are (a digit, '-' or '.' not at the start); every other character becomes
    _xHHHH_ (its code point in upper-case hex, at least four digits). An underscore
    that would start such a sequence is itself encoded, so decoding is exact. */
juce::String encodeXmlName (const juce::String& text);

/** The text that encodeXmlName turned into name. */
juce::String decodeXmlName (const juce::String& name);
} // namespace zov::Debug
