namespace zov
{
namespace
{
    bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

    // The length of the unsigned number at the start of text, 0 when there is none.
    int numberLength (const juce::String& text)
    {
        int i = 0, digits = 0;
        const auto length = text.length();

        while (i < length && isDigit (text[i]))
            ++i, ++digits;

        if (i < length && text[i] == '.')
            for (++i; i < length && isDigit (text[i]); ++i)
                ++digits;

        return digits > 0 ? i : 0;
    }

    // The unit's scale for what follows the number, or nothing for foreign text.
    std::optional<double> unitScale (const juce::String& rest, const TypedNumberFormat& format)
    {
        if (rest.isEmpty())
            return 1.0;

        for (const auto& unit : format.units)
            if (rest.equalsIgnoreCase (unit.text))
                return unit.scale;

        return std::nullopt;
    }
} // namespace

double readTypedNumber (const juce::String& text, const TypedNumberFormat& format)
{
    constexpr auto refused = std::numeric_limits<double>::quiet_NaN();
    auto rest = text.trim();
    auto negative = false;

    if (rest.startsWithChar ('-') || rest.startsWithChar ('+'))
    {
        negative = rest.startsWithChar ('-');
        rest = rest.substring (1);
    }

    double magnitude = 0.0;

    if (rest.startsWithIgnoreCase ("inf"))
    {
        if (! (negative ? format.negativeInfinity : format.positiveInfinity))
            return refused;

        magnitude = std::numeric_limits<double>::infinity();
        rest = rest.substring (3);
    }
    else
    {
        const auto length = numberLength (rest);

        if (length == 0)
            return refused;

        magnitude = rest.substring (0, length).getDoubleValue();
        rest = rest.substring (length);

        // So many digits that the number has no finite value.
        if (! std::isfinite (magnitude))
            return refused;
    }

    const auto scale = unitScale (rest.trimStart(), format);

    if (! scale.has_value())
        return refused;

    const auto value = (negative ? -magnitude : magnitude) * *scale;
    return std::isfinite (value) || std::isinf (magnitude) ? value : refused;
}
} // namespace zov
