/*
 * Finds the name of a document's root element by looking at its two ends only. read takes off the
 * binary header, a byte order mark and the prolog in that order, collects the tag name, and then
 * checks that the text ends by closing that tag. The steps pass views into the caller's bytes, so
 * those must stay in place until the name is copied into a String. Whatever does not fit gives an
 * empty name, which isAccepted refuses.
 */
namespace zov
{
namespace
{
    // AudioProcessor::copyXmlToBinary's header: this number, then the text's length.
    constexpr juce::uint32 binaryXmlHeaderMagic = 0x21324356;

    std::string_view xmlTextOf (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const char*> (data);

        // The size is tested first because eight bytes are read: the number and the length.
        if (size >= 8 && juce::ByteOrder::littleEndianInt (bytes) == binaryXmlHeaderMagic)
        {
            const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);

            // As getXmlFromBinary: a length beyond the data means no document.
            if (length > size - 8)
                return {};

            // Bytes after the stated length are left out: 109 bytes with a length of 100 give
            // bytes 8 to 107.
            return { bytes + 8, length };
        }

        return { bytes, size };
    }

    bool isXmlSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // The characters JUCE's XML reader takes into a tag name.
    bool isXmlNameChar (char c) noexcept
    {
        // Bytes from 0x80 up are parts of UTF-8 characters, so a name outside ASCII is taken
        // whole.
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.'
            || (unsigned char) c >= 0x80;
    }

    // Skips white space, comments and processing instructions (the XML declaration);
    // false when one of them does not end.
    bool skipProlog (std::string_view& text)
    {
        // Each round removes white space and at most one comment or instruction; anything else,
        // even an empty text, ends the loop with true and is left for read to judge.
        for (;;)
        {
            while (! text.empty() && isXmlSpace (text.front()))
                text.remove_prefix (1);

            const auto skipPast = [&text] (std::string_view opening, std::string_view closing)
            {
                // The search starts behind the opening, so the dashes of "<!-->" do not count as
                // its own end.
                const auto end = text.find (closing, opening.size());

                if (end == std::string_view::npos)
                    return false;

                text.remove_prefix (end + closing.size());
                return true;
            };

            if (text.substr (0, 4) == "<!--")
            {
                if (! skipPast ("<!--", "-->"))
                    return false;
            }
            else if (text.substr (0, 2) == "<?")
            {
                if (! skipPast ("<?", "?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    // The text without trailing white space and the zero a C-string writer may leave.
    std::string_view trimEnd (std::string_view text)
    {
        while (! text.empty() && (isXmlSpace (text.back()) || text.back() == 0))
            text.remove_suffix (1);

        return text;
    }

    // The document ends with the root's end tag ("</tag>", blanks allowed before '>'),
    // or the root is a single empty-element tag.
    bool endsRoot (std::string_view rest, std::string_view tag)
    {
        rest = trimEnd (rest);

        if (rest.empty() || rest.back() != '>')
            return false;

        auto inner = rest.substr (0, rest.size() - 1);

        while (! inner.empty() && isXmlSpace (inner.back()))
            inner.remove_suffix (1);

        // For the tag "P" the text must end in "</P"; "</MYP" fails because "</" has to stand
        // directly before the name. The size test keeps the substr positions from wrapping below
        // zero.
        if (inner.size() >= tag.size() + 2 && inner.substr (inner.size() - tag.size()) == tag
            && inner.substr (inner.size() - tag.size() - 2, 2) == "</")
            return true;

        // For "<P a='1'/>" only " a='1'/" is left, with no other '>'. "<P><Q/>" still holds the
        // '>' of its start tag and is refused, as P is not closed.
        return inner.find ('>') == std::string_view::npos && ! inner.empty() && inner.back() == '/';
    }
} // namespace

juce::String SaveDataTag::read (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes == 0)
        return {};

    auto text = xmlTextOf (data, sizeInBytes);

    // The mark is no XML white space, so left in place it would hide the '<' that read looks for.
    if (text.substr (0, 3) == "\xef\xbb\xbf")
        text.remove_prefix (3);

    if (! skipProlog (text) || text.size() < 2 || text.front() != '<')
        return {};

    size_t nameEnd = 1;

    while (nameEnd < text.size() && isXmlNameChar (text[nameEnd]))
        ++nameEnd;

    // A nameEnd of 1 means no name follows the '<', as in "<!DOCTYPE"; at the end of the text the
    // tag is cut off.
    if (nameEnd == 1 || nameEnd == text.size())
        return {};

    const auto next = text[nameEnd];

    if (! (isXmlSpace (next) || next == '>' || next == '/'))
        return {};

    const auto tag = text.substr (1, nameEnd - 1);

    // The rest begins with the character that ended the name, so "<P/>" passes on "/>".
    if (! endsRoot (text.substr (nameEnd), tag))
        return {};

    return juce::String::fromUTF8 (tag.data(), (int) tag.size());
}

juce::StringArray SaveDataTag::splitAcceptedTags (const juce::String& tags)
{
    juce::StringArray split;
    int start = 0;

    // "A,B," gives "A", "B" and an empty string; the piece after the last comma is added below the
    // loop.
    for (int comma = tags.indexOfChar (','); comma >= 0; comma = tags.indexOfChar (start, ','))
    {
        split.add (tags.substring (start, comma));
        start = comma + 1;
    }

    split.add (tags.substring (start));
    return split;
}

bool SaveDataTag::isAccepted (const juce::String& tags, const juce::MemoryBlock& data)
{
    const auto tag = read (data.getData(), data.getSize());
    // The list can hold an empty entry, so an empty tag has to be ruled out before the search. The
    // false makes the comparison respect case.
    return tag.isNotEmpty() && splitAcceptedTags (tags).contains (tag, false);
}

bool checkSaveDataForValidTag (const juce::String& tags, const juce::File& file)
{
    juce::MemoryBlock data;
    return PresetFileIO::read (file, data) == PresetFileIO::ReadResult::ok && SaveDataTag::isAccepted (tags, data);
}
} // namespace zov
