/*
 * Validates a text as one small XML document by walking a single cursor from its start to its end.
 * Each grammar rule is a method that advances the cursor over what it accepts and returns false on
 * the first violation, which ends the whole check. The element loop calls the attribute and
 * content rules, and these share the rules for characters, references and comments. Nothing is
 * built or copied: tag and attribute names are kept as views into the text, in fixed arrays.
 */
#include "StateTextGuard.h"

#include <array>
#include <cstdint>

namespace
{
bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isLetter (char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit (char c) { return c >= '0' && c <= '9'; }
bool isNameStart (char c) { return isLetter (c) || c == '_' || c == ':'; }

// A subset of the characters JUCE reads as part of a name, so both end a name at the same place.
bool isNameChar (char c) { return isNameStart (c) || isDigit (c) || c == '-' || c == '.'; }

// The -1 for a non-digit doubles as the end-of-number test in Reader::reference.
int hexValue (char c)
{
    if (isDigit (c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isXmlChar (uint32_t c)
{
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff)
        || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
}

// JUCE's writer escapes control characters as numeric references, so those are allowed here.
bool isReferableChar (uint32_t c) { return c != 0 && c <= 0x10ffff && (c < 0xd800 || c > 0xdfff); }

// How JUCE's tree reader names the property an attribute becomes.
std::string_view propertyName (std::string_view attribute)
{
    // "gain" and "base64:gain" both give "gain", so attributeList sees them as duplicates. A bare
    // "base64:" gives an empty name, which is refused there.
    constexpr std::string_view binaryPrefix = "base64:";
    return attribute.substr (0, binaryPrefix.size()) == binaryPrefix ? attribute.substr (binaryPrefix.size()) : attribute;
}

// Does not own the text, which must outlive it. The cursor is not put back after a failure or at
// the end, so one Reader checks one document once.
class Reader
{
public:
    explicit Reader (std::string_view text) : p (text.data()), end (text.data() + text.size()) {}

    bool document()
    {
        skipSpace();

        if (startsWith ("<?xml") && ! declaration())
            return false;

        // The order matters, as each call continues where the last one stopped. The final
        // comparison refuses anything left after the root element and its trailing comments, such
        // as a second root.
        return misc() && elements() && misc() && p == end;
    }

private:
    const char* p;
    const char* const end;
    // Entries below the current depth are live; the rest are stale or empty.
    std::array<std::string_view, StateTextGuard::maxDepth> openTags;
    // Reused by every start tag: attributeList overwrites it from slot 0 and compares only the
    // slots filled for the current tag.
    std::array<std::string_view, StateTextGuard::maxAttributes> properties;

    // The length is compared first, so the view never reaches past end.
    bool startsWith (std::string_view s) const { return (size_t) (end - p) >= s.size() && std::string_view (p, s.size()) == s; }

    bool consume (std::string_view s)
    {
        if (! startsWith (s))
            return false;

        p += s.size();
        return true;
    }

    bool skipSpace()
    {
        const auto start = p;

        while (p != end && isSpace (*p))
            ++p;

        return p != start;
    }

    // Returns an empty view and leaves the cursor in place when no name starts here; callers treat
    // that as an error.
    std::string_view name()
    {
        const auto start = p;

        if (p != end && isNameStart (*p))
            while (++p != end && isNameChar (*p)) {}

        return { start, (size_t) (p - start) };
    }

    // One UTF-8 encoded character that XML allows.
    bool character()
    {
        // The caller must have checked that p is not at end.
        const auto lead = (unsigned char) *p;

        if (lead < 0x80)
        {
            ++p;
            return isXmlChar (lead);
        }

        // The lead byte gives the sequence length and the top bits; smallest is the lowest code
        // point that needs that length. Bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, which passes. C0
        // AF gives 0x2F, below 0x80, so it is refused as overlong.
        int extra;
        uint32_t c, smallest;

        if ((lead & 0xe0) == 0xc0)      { extra = 1; c = lead & 0x1fu; smallest = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; c = lead & 0x0fu; smallest = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; c = lead & 0x07u; smallest = 0x10000; }
        else return false;

        // The lead byte plus extra more must remain; this keeps the loop below from reading past
        // end.
        if (end - p <= extra)
            return false;

        for (int i = 1; i <= extra; ++i)
        {
            const auto b = (unsigned char) p[i];

            if ((b & 0xc0) != 0x80)
                return false;

            c = (c << 6) | (b & 0x3fu);
        }

        p += extra + 1;
        return c >= smallest && isXmlChar (c);
    }

    // At '&'.
    bool reference()
    {
        ++p;

        if (consume ("#"))
        {
            const bool hex = consume ("x");
            uint32_t value = 0;
            int digits = 0;

            for (; p != end && (hex ? hexValue (*p) >= 0 : isDigit (*p)); ++p)
            {
                // The digit limits, which count leading zeros too, keep value far from overflowing
                // 32 bits: at most 0xFFFFFF in hex or 9999999 in decimal. The code point range is
                // tested afterwards.
                if (++digits > (hex ? 6 : 7))
                    return false;

                value = value * (hex ? 16u : 10u) + (uint32_t) hexValue (*p);
            }

            return digits > 0 && consume (";") && isReferableChar (value);
        }

        for (auto entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            if (consume (entity))
                return true;

        return false;
    }

    // At "<!--". The content may not hold "--", so the first "-->" ends it, as it does for JUCE.
    bool comment()
    {
        p += 4;

        while (p != end)
        {
            if (startsWith ("--"))
                return consume ("-->");

            if (! character())
                return false;
        }

        return false;
    }

    bool declaration()
    {
        p += 5;

        if (! skipSpace())
            return false;

        // Bounds the declaration to 256 characters. "?>" is tried before the character test, which
        // would otherwise refuse its '>'.
        for (int length = 0; p != end && length < 256; ++p, ++length)
        {
            if (consume ("?>"))
                return true;

            const auto c = (unsigned char) *p;

            if (c < 0x20 ? ! isSpace (*p) : (c > 0x7e || c == '<' || c == '>'))
                return false;
        }

        return false;
    }

    bool misc()
    {
        for (;;)
        {
            skipSpace();

            // Anything but a comment, including the end of the text, is left for the caller to
            // judge.
            if (! startsWith ("<!--"))
                return true;

            if (! comment())
                return false;
        }
    }

    bool quotedValue()
    {
        if (p == end || (*p != '"' && *p != '\''))
            return false;

        const auto quote = *p++;

        while (p != end)
        {
            if (*p == quote)
            {
                ++p;
                return true;
            }

            // The other kind of quote is ordinary content here, but a raw '<' is refused and '&'
            // must begin a valid reference.
            if (*p == '<' || ! (*p == '&' ? reference() : character()))
                return false;
        }

        return false;
    }

    // Up to the '>' or "/>" that closes a start tag.
    bool attributeList()
    {
        for (int count = 0;; ++count)
        {
            const bool spaced = skipSpace();

            // The closing characters stay unread, because elements() must tell "/>" from ">".
            if (p == end || *p == '>' || *p == '/')
                return p != end;

            const auto attribute = name();

            // The count test runs before slot count is written, so 128 attributes fill slots 0 to
            // 127 and a 129th is refused. Requiring space refuses a="1"b="2".
            if (! spaced || attribute.empty() || count == StateTextGuard::maxAttributes)
                return false;

            const auto property = propertyName (attribute);

            if (property.empty())
                return false;

            for (int i = 0; i < count; ++i)
                if (properties[(size_t) i] == property)
                    return false;

            properties[(size_t) count] = property;
            skipSpace();

            if (! consume ("="))
                return false;

            skipSpace();

            if (! quotedValue())
                return false;
        }
    }

    // Text, references and comments, up to the next tag or the end.
    bool content()
    {
        while (p != end)
        {
            // Tested before the plain '<' case, since a comment also starts with '<'.
            if (startsWith ("<!--"))
            {
                if (! comment())
                    return false;
            }
            else if (*p == '<')
            {
                return true;
            }
            else if (! (*p == '&' ? reference() : character()))
            {
                return false;
            }
        }

        return true;
    }

    // The root element and everything inside it, with an explicit stack of open tags.
    bool elements()
    {
        // Number of elements still open. For <a><b/></a>, a is pushed, b closes itself, then </a>
        // brings the depth back to 0 and ends the loop. A root of <a/> never raises it.
        size_t depth = 0;

        do
        {
            // With 64 tags open, even a self-closing child is refused.
            if (! consume ("<") || depth == openTags.size())
                return false;

            const auto tag = name();

            // No name can start with '!' or '?', so DOCTYPE, CDATA and processing instructions
            // fail here.
            if (tag.empty() || ! attributeList())
                return false;

            if (! consume ("/>"))
            {
                if (! consume (">"))
                    return false;

                openTags[depth++] = tag;
            }

            // Takes all the end tags that follow one another, then leaves at the next start tag.
            // The loop condition also keeps depth - 1 a valid index.
            while (depth > 0)
            {
                if (! content() || p == end)
                    return false;

                if (! consume ("</"))
                    break;

                const auto closing = name();
                skipSpace();

                if (closing != openTags[depth - 1] || ! consume (">"))
                    return false;

                --depth;
            }
        } while (depth > 0);

        return true;
    }
};
} // namespace

bool StateTextGuard::isWellFormed (std::string_view text)
{
    // The cheap size tests come first, so oversized text is refused without being scanned.
    return ! text.empty() && text.size() <= maxTextBytes && Reader (text).document();
}
