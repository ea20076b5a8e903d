/*
 * Encodes and decodes names one whole code point at a time. The encoder looks at a character's
 * position and at what follows it to decide whether it can stay; the decoder turns back only
 * complete escapes and copies everything else unchanged.
 */
namespace zov::Debug
{
namespace
{
    constexpr int minEscapeDigits = 4;
    constexpr int maxEscapeDigits = 6; // enough for every Unicode code point

    std::vector<juce::juce_wchar> toCodePoints (const juce::String& text)
    {
        std::vector<juce::juce_wchar> codePoints;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            codePoints.push_back (p.getAndAdvance());

        return codePoints;
    }

    bool isHexDigit (juce::juce_wchar c) noexcept
    {
        return juce::CharacterFunctions::getHexDigitValue (c) >= 0;
    }

    bool isAsciiLetter (juce::juce_wchar c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    // "_x" and four hex digits at i: the start of what decoding would read as an escape.
    bool looksLikeEscape (const std::vector<juce::juce_wchar>& s, size_t i) noexcept
    {
        // The size check comes first, so the reads below stay in range. No closing underscore is
        // required: in "_x0041" followed by a space, the space's own escape would supply it, and
        // decoding would wrongly read "_x0041_" as "A".
        if (i + 2 + minEscapeDigits > s.size() || s[i] != '_' || s[i + 1] != 'x')
            return false;

        for (size_t k = i + 2; k < i + 2 + minEscapeDigits; ++k)
            if (! isHexDigit (s[k]))
                return false;

        return true;
    }

    bool keepsItself (const std::vector<juce::juce_wchar>& s, size_t i) noexcept
    {
        const auto c = s[i];

        if (isAsciiLetter (c))
            return true;

        if (c == '_')
            return ! looksLikeEscape (s, i);

        // XML names must not start with a digit, '-' or '.', so these are escaped at index 0.
        return i > 0 && ((c >= '0' && c <= '9') || c == '-' || c == '.');
    }
} // namespace

juce::String encodeXmlName (const juce::String& text)
{
    const auto s = toCodePoints (text);
    juce::String name;

    for (size_t i = 0; i < s.size(); ++i)
    {
        if (keepsItself (s, i))
            name << juce::String::charToString (s[i]);
        else
            name << "_x" << juce::String::toHexString ((int) s[i]).toUpperCase().paddedLeft ('0', minEscapeDigits) << "_";
    }

    return name;
}

juce::String decodeXmlName (const juce::String& name)
{
    const auto s = toCodePoints (name);
    juce::String text;

    for (size_t i = 0; i < s.size();)
    {
        if (s[i] == '_' && i + 1 < s.size() && s[i + 1] == 'x')
        {
            auto end = i + 2;

            while (end < s.size() && isHexDigit (s[end]))
                ++end;

            const auto digits = (int) (end - (i + 2));

            // A run of three or seven digits, or one without the closing underscore, is ordinary
            // text: only the '_' is copied and scanning resumes right after it.
            if (digits >= minEscapeDigits && digits <= maxEscapeDigits && end < s.size() && s[end] == '_')
            {
                juce::String hex;

                for (auto k = i + 2; k < end; ++k)
                    hex << juce::String::charToString (s[k]);

                text << juce::String::charToString ((juce::juce_wchar) hex.getHexValue32());
                i = end + 1;
                continue;
            }
        }

        text << juce::String::charToString (s[i]);
        ++i;
    }

    return text;
}
} // namespace zov::Debug
