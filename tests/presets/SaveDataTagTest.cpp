/*
 * Checks how the root tag of saved plugin data is found and compared with a list of accepted tags.
 * The tests feed text, JUCE's binary XML form and random bytes to the reader, where an empty
 * result means that no tag was recognised. The file tests then combine that reader with the
 * splitting of the comma-separated list, which is where blanks and empty entries could lead to
 * false matches.
 */
#include "PresetTestSupport.h"

#include <cstring>

namespace
{
using preset_test::bytesOf;
using SaveDataTagFile = preset_test::PresetFolderFixture;

// The text has to be well-formed, because parseXML returns null for anything else and the result
// is dereferenced without a check.
juce::MemoryBlock binaryXml (const juce::String& xmlText)
{
    const auto xml = juce::parseXML (xmlText);
    juce::MemoryBlock data;
    juce::AudioProcessor::copyXmlToBinary (*xml, data);
    return data;
}

juce::String tagOf (const juce::MemoryBlock& data) { return zov::SaveDataTag::read (data.getData(), data.getSize()); }
} // namespace

TEST (SaveDataTag, ReadsTheRootTagOfWellFramedDocumentsOnly)
{
    // The tag counts only if the document also ends properly. "</QuillonState >" may have a blank
    // before the bracket, but "</XQuillonState>" must not pass just because it ends in the right
    // name. A byte order mark, comments and processing instructions may come before the root, a
    // DOCTYPE may not.
    struct Case { const char* text; const char* tag; };
    for (const auto& c : { Case { "<QuillonState a=\"1\"><P/></QuillonState>", "QuillonState" },
                           Case { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QuillonState>\r\n</QuillonState>\r\n", "QuillonState" },
                           Case { "\xef\xbb\xbf<!-- saved --> <?pi x?>\n<My-State.v2/>", "My-State.v2" },
                           Case { "<QuillonState></QuillonState >", "QuillonState" },
                           Case { "<Other></Other>", "Other" },
                           Case { "<QuillonState><P/>", "" },                        // cut short
                           Case { "<QuillonState></Other>", "" },
                           Case { "<QuillonState></XQuillonState>", "" },
                           Case { "<!-- never closed <QuillonState/>", "" },
                           Case { "<?xml version=\"1.0\" <QuillonState/>", "" },
                           Case { "<!DOCTYPE x><QuillonState/>", "" },
                           Case { "QuillonState", "" },
                           Case { "<>", "" },
                           Case { "< QuillonState/>", "" },
                           Case { "", "" } })
        EXPECT_EQ (tagOf (juce::MemoryBlock (c.text, std::strlen (c.text))), c.tag) << c.text;
}

TEST (SaveDataTag, ReadsJucesBinaryFormAndRefusesABadLength)
{
    auto data = binaryXml ("<QuillonState><P v=\"1\"/></QuillonState>");
    EXPECT_EQ (tagOf (data), "QuillonState");

    // The second 32-bit word of the binary form is the length of the text, stored little-endian.
    // Setting it to the size of the whole block claims more bytes than follow the eight-byte
    // header.
    static_cast<juce::uint32*> (data.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) data.getSize());
    EXPECT_EQ (tagOf (data), "");

    // This is a header alone, with the largest possible length and no text behind it. Adding the 8
    // header bytes in 32 bits would wrap round to 7 and make the length look as if it fitted.
    EXPECT_EQ (tagOf (juce::MemoryBlock ("\x56\x43\x32\x21\xff\xff\xff\xff", 8)), "");
}

TEST (SaveDataTag, ForeignBytesHaveNoTag)
{
    // The fixed seed gives the same 50 blocks on each run, so a failure can be repeated. The range
    // excludes its end, which makes the sizes 1 to 399 bytes.
    juce::Random random (7);
    for (int n = 0; n < 50; ++n)
    {
        juce::MemoryBlock data ((size_t) random.nextInt ({ 1, 400 }));
        random.fillBitsRandomly (data.getData(), data.getSize());
        EXPECT_EQ (tagOf (data), "");
    }
}

TEST (SaveDataTag, SplitsAcceptedTagsAtEveryCommaWithoutTrimming)
{
    // Empty parts are kept: "A," gives "A" and "", and an empty text gives one empty entry, not an
    // empty list. The blank in "A, B" stays with the second tag.
    struct Case { const char* tags; std::vector<const char*> split; };
    for (const auto& c : { Case { "QuillonState", { "QuillonState" } }, Case { "A,B", { "A", "B" } },
                           Case { "A, B", { "A", " B" } }, Case { "A,", { "A", "" } }, Case { "", { "" } },
                           Case { ",,A", { "", "", "A" } } })
    {
        juce::StringArray expected;
        for (auto* s : c.split)
            expected.add (s);
        EXPECT_EQ (zov::SaveDataTag::splitAcceptedTags (c.tags), expected) << c.tags;
    }
}

TEST_F (SaveDataTagFile, CheckComparesTheFilesRootTagExactlyWithEachAcceptedTag)
{
    const auto state = write ("A.quillonpatch", "<QuillonState></QuillonState>");
    const auto other = write ("B.quillonpatch", "<OtherState/>");
    const auto blankLed = write ("C.quillonpatch", "< OtherState/>");
    const auto binary = write ("D.quillonpatch", binaryXml ("<OtherState/>"));
    const auto empty = write ("E.quillonpatch", "");

    // Two cases guard against false matches. The list "QuillonState," contains an empty entry, and
    // an empty file also reads as an empty tag, yet the two must not count as equal. In
    // "QuillonState, OtherState" the second entry starts with a blank, so it matches neither
    // <OtherState/> nor the malformed "< OtherState/>".
    struct Case { juce::File file; const char* tags; bool valid; };
    for (const auto& c : { Case { state, "QuillonState", true }, Case { state, "quillonstate", false },
                           Case { other, "QuillonState", false }, Case { other, "QuillonState,OtherState", true },
                           Case { other, "QuillonState, OtherState", false }, Case { blankLed, "QuillonState, OtherState", false },
                           Case { binary, "OtherState", true }, Case { empty, "QuillonState,", false },
                           Case { at ("missing.quillonpatch"), "QuillonState", false } })
        EXPECT_EQ (zov::checkSaveDataForValidTag (c.tags, c.file), c.valid) << c.file.getFileName() << " " << c.tags;
}
