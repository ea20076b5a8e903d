/*
 * Pins which texts StateTextGuard::isWellFormed() lets through: a narrow subset of XML that still
 * covers what the plugin saves and what JUCE's writer produces. Accepted texts are also given to
 * juce::parseXML(), because the guard must not pass anything JUCE cannot read. Rejected ones are
 * judged by the guard alone, since some of them make the parser itself misbehave. The small
 * helpers build texts that sit exactly on or just over the guard's limits for depth, attributes
 * and size.
 */
#include <gtest/gtest.h>

#include "ParameterHost.h"

#include <PluginState.h>
#include <RootTree.h>
#include <StateTextGuard.h>

#include <string>

namespace
{
using namespace std::string_literals;

// Returns the writer's bytes as UTF-8 in a std::string, the form the guard is given in the other
// tests too.
std::string written (const juce::XmlElement& xml, const juce::XmlElement::TextFormat& format = {})
{
    juce::MemoryOutputStream out;
    xml.writeTo (out, format);
    return out.toString().toStdString();
}

std::string repeated (const std::string& s, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += s;
    return result;
}

// An element nested `levels` deep, the root included.
std::string nested (int levels)
{
    // The innermost element closes itself, so it needs one pair of tags less than there are
    // levels: 3 gives <a><a><a/></a></a>. levels has to be at least 1.
    return repeated ("<a>", levels - 1) + "<a/>" + repeated ("</a>", levels - 1);
}

// The names differ (n0, n1 and so on), so a rejection can only come from the count and not from a
// duplicate.
std::string withAttributes (int count)
{
    std::string text = "<a";
    for (int i = 0; i < count; ++i)
        text += " n" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";
    return text + "/>";
}

//==============================================================================
TEST (StateTextGuard, AcceptsEverythingOurSaveAndJucesWriterProduce)
{
    quillon_test::ParameterHost host;
    auto rootTree = createRootTree();
    PluginState state { host.parameters, rootTree };

    // The fixed seed gives the same parameter values on each run, so a failure can be repeated.
    juce::Random random (5);
    for (auto* p : host.getParameters())
        p->setValueNotifyingHost (random.nextFloat());
    // Differs from the default of 6.0 and has an exact binary form, so the saved text contains a
    // changed property.
    rootTree.setProperty ("EXPANDER_MAX_GAIN", 7.25, nullptr);

    juce::MemoryBlock saved;
    state.save (saved);
    // Built from pointer and size, so the guard sees exactly the saved bytes, including any that a
    // terminated string would hide.
    const std::string savedText ((const char*) saved.getData(), saved.getSize());
    EXPECT_TRUE (StateTextGuard::isWellFormed (savedText));

    // Values with every kind of character the writer has to escape, in attributes and text.
    juce::XmlElement awkward ("QuillonState");
    awkward.setAttribute ("quotes", "\"it's\" <b> & 'c'");
    // The guard refuses raw control characters, so this passes only if the writer turns them into
    // numeric references.
    awkward.setAttribute ("controls", juce::String::charToString (1) + "\t\r\n" + juce::String::charToString (0x1f));
    // UTF-8 sequences of two, three and four bytes.
    awkward.setAttribute ("nonAscii", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb8")));
    awkward.setAttribute ("base64:blob", "AAEC");
    awkward.setAttribute ("empty", "");
    auto* child = awkward.createNewChildElement ("ROOT_TREE");
    child->setAttribute ("x", 1);
    auto* deep = child;
    // The root is level 1 and ROOT_TREE level 2, so maxDepth - 2 further elements bring the
    // deepest one exactly to the limit.
    for (int i = 0; i < StateTextGuard::maxDepth - 2; ++i)
        deep = deep->createNewChildElement ("LEVEL_" + juce::String (i));
    // Last in its parent: JUCE's single-line writer fails on an element after a text.
    deep->addTextElement ("text with < & > and \xc3\xa9");

    // Covers the default layout with header and line breaks, the single-line one, and the one
    // without header.
    for (const auto& text : { written (awkward), written (awkward, juce::XmlElement::TextFormat().singleLine()),
                              written (awkward, juce::XmlElement::TextFormat().withoutHeader()) })
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (StateTextGuard::isWellFormed (text));

        const auto parsed = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
        ASSERT_NE (parsed, nullptr);
        // Passing false makes the order of attributes count as well. The escaped values must
        // therefore come back unchanged, not merely parse.
        EXPECT_TRUE (parsed->isEquivalentTo (&awkward, false));
    }
}

TEST (StateTextGuard, AcceptsHandWrittenDocumentsOfTheSubset)
{
    // Many entries sit on the edge of a rule. The numeric references include the highest code
    // point in hex and in decimal (1114111 is 0x10FFFF) and the neighbours of the surrogate range,
    // 0xD7FF and 0xE000. The last two reach the depth and attribute limits without exceeding them;
    // the rejected list goes one further.
    const std::vector<std::string> accepted {
        "<a/>",
        "<a></a>",
        "\r\n <a/>\r\n",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>",
        "<?xml version='1.0' standalone='yes'?>\n\n<a/>\n",
        "<!-- before --><a><!-- inside -->text<!----></a><!-- after -->",
        "<a b = 'single \"quoted\"' c=\"double 'quoted'\" ></a >",
        "<a:b c.d-e_f=\"1\"><_x/></a:b>",
        "<a b=\"&amp;&lt;&gt;&quot;&apos;&#9;&#x10FFFF;&#1114111;&#xd7ff;&#xE000;\">&#1;&#65;</a>",
        "<a>\xc3\xa9\xe2\x82\xac\xef\xbf\xbd\xf0\x9f\x8e\xb8\xf4\x8f\xbf\xbf \x7f</a>",
        "<a base64:b=\"AAEC\" c=\"2\"/>",
        nested (StateTextGuard::maxDepth),
        withAttributes (StateTextGuard::maxAttributes),
    };

    for (const auto& text : accepted)
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (StateTextGuard::isWellFormed (text));
        EXPECT_NE (juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size())), nullptr)
            << "everything accepted is something JUCE reads";
    }
}

TEST (StateTextGuard, RejectsMalformedAndUnsafeText)
{
    struct Case
    {
        const char* name;
        // A std::string and not a C string, because one case contains a NUL. Together with the s
        // suffix on its literal this keeps the bytes after it, where a plain literal would end at
        // the NUL.
        std::string text;
    };

    // The names say which rule a text breaks, and most texts break just one. The reference with
    // too many digits, for example, stands for the valid character 65 and is refused for its
    // length alone. In the processing instruction case, \? is an ordinary question mark, written
    // so that the characters cannot form a trigraph.
    const std::vector<Case> rejected {
        { "empty", "" },
        { "only white space", " \r\n" },
        { "only a declaration", "<?xml version=\"1.0\"?>" },
        { "text instead of an element", "hello" },
        { "unterminated start tag", "<a" },
        { "unterminated start tag with attribute", "<a b=\"1\"" },
        { "unterminated attribute value", "<a b=\"1/>" },
        { "attribute value quotes mixed", "<a b=\"1'/>" },
        { "unquoted attribute value", "<a b=1/>" },
        { "attribute without value", "<a b/>" },
        { "attributes not separated", "<a b=\"1\"c=\"2\"/>" },
        { "duplicate attribute", "<a b=\"1\" b=\"2\"/>" },
        { "duplicate through JUCE's binary prefix", "<a b=\"1\" base64:b=\"AAEC\"/>" },
        { "attribute named by JUCE's binary prefix alone", "<a base64:=\"AAEC\"/>" },
        { "'<' in attribute value", "<a b=\"<\"/>" },
        { "missing end tag", "<a><b/>" },
        { "mismatched end tag", "<a><b></a></b>" },
        { "end tag of another name", "<a></b>" },
        { "end tag with a longer name", "<a></ab>" },
        { "end tag without name", "<a></>" },
        { "stray end tag", "</a>" },
        { "two roots", "<a/><b/>" },
        { "text after the root", "<a/>x" },
        { "space before the tag name", "< a/>" },
        { "name starting with a digit", "<1a/>" },
        { "non-ASCII name", "<\xc3\xa9/>" },
        { "broken empty-element end", "<a / >" },
        { "unterminated comment", "<a><!-- x</a>" },
        { "unterminated comment after the root", "<a/><!-- x" },
        { "double hyphen in comment", "<a><!-- x -- y --></a>" },
        { "CDATA", "<a><![CDATA[x]]></a>" },
        { "unterminated CDATA", "<a><![CDATA[x</a>" },
        { "DOCTYPE", "<!DOCTYPE a><a/>" },
        { "entity declaration", "<!DOCTYPE a [<!ENTITY e \"<b/>\">]><a>&e;</a>" },
        { "undeclared entity", "<a>&e;</a>" },
        { "entity in upper case", "<a>&AMP;</a>" },
        { "bare ampersand", "<a>fish & chips</a>" },
        { "entity without semicolon", "<a b=\"&amp\"/>" },
        { "empty numeric reference", "<a>&#;</a>" },
        { "empty hex reference", "<a>&#x;</a>" },
        { "hex reference with upper-case X", "<a>&#X41;</a>" },
        { "reference to zero", "<a>&#0;</a>" },
        { "reference to a surrogate", "<a>&#xD800;</a>" },
        { "reference beyond Unicode", "<a>&#x110000;</a>" },
        { "reference with too many digits", "<a>&#00000065;</a>" },
        { "unterminated reference at the end", "<a>&#x41" },
        { "processing instruction in content", "<a><?p x?></a>" },
        { "processing instruction before the root", "<?p x?><a/>" },
        { "declaration without space", "<?xml?><a/>" },
        { "declaration look-alike", "<?xml-stylesheet href=\"x\"?><a/>" },
        { "unterminated declaration", "<?xml version=\"1.0\" <a/>" },
        { "declaration after a comment", "<!-- x --><?xml version=\"1.0\"?><a/>" },
        { "byte order mark", "\xef\xbb\xbf<a/>" },
        { "NUL inside", "<a>x\0y</a>"s },
        { "raw control character", "<a>\x01</a>" },
        { "raw control character in a value", "<a b=\"\x1b\"/>" },
        { "lone continuation byte", "<a>\x80</a>" },
        { "invalid lead byte", "<a>\xff</a>" },
        { "overlong encoding", "<a>\xc0\xbc</a>" },
        { "overlong three-byte encoding", "<a>\xe0\x80\xbc</a>" },
        { "encoded surrogate", "<a>\xed\xa0\x80</a>" },
        { "encoding beyond Unicode", "<a>\xf4\x90\x80\x80</a>" },
        { "non-character U+FFFE", "<a>\xef\xbf\xbe</a>" },
        { "lead byte without continuation", "<a>\xc3</a>" },
        { "truncated sequence in a value", "<a b=\"\xe2\x82\"/>" },
        // Found by fuzzing: JUCE read past the end of the text of these.
        { "invalid UTF-8 at the end of an element", "<e>\xff" },
        { "invalid UTF-8 at the end of a value", "<e S=\"\xff" },
        // Found by fuzzing: JUCE's parser never returned on this.
        { "processing instruction followed by text", "<i><?\?>R" },
        { "nested one level too deep", nested (StateTextGuard::maxDepth + 1) },
        { "one attribute too many", withAttributes (StateTextGuard::maxAttributes + 1) },
        { "far too deep", repeated ("<a>", 80000) },
    };

    for (const auto& c : rejected)
        EXPECT_FALSE (StateTextGuard::isWellFormed (c.text)) << c.name;
}

TEST (StateTextGuard, RejectsEveryTruncationOfADocument)
{
    // Ends with the root's closing bracket and no white space after it. A trailing line break
    // could be cut off and still leave a complete document, which the loop below would report as a
    // failure.
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                              "<QuillonState v=\"2.0.6\"><!-- c --><P id=\"x&amp;&#233;\" value=\'0.5\'/>"
                              "t\xc3\xa9&lt;<R a=\"1\"\r\n   b=\"2\"></R></QuillonState>";
    ASSERT_TRUE (StateTextGuard::isWellFormed (text));

    // Starts with the empty text and stops one byte short of the whole. The view has no terminator
    // at the cut and the rest of the document follows in memory, so the guard must go by the
    // length it is given.
    for (size_t length = 0; length < text.size(); ++length)
        EXPECT_FALSE (StateTextGuard::isWellFormed (std::string_view (text).substr (0, length))) << length;
}

TEST (StateTextGuard, LimitsTheSize)
{
    // The fixed part around the filler, used for its length of 14 bytes. Filling a comment reaches
    // the size limit without touching the limits on depth or attributes.
    const std::string frame = "<a><!--" "--></a>";
    const auto atLimit = "<a><!--" + std::string (StateTextGuard::maxTextBytes - frame.size(), 'x') + "--></a>";
    ASSERT_EQ (atLimit.size(), StateTextGuard::maxTextBytes);

    EXPECT_TRUE (StateTextGuard::isWellFormed (atLimit));
    // White space after the root is allowed otherwise, so the extra space is refused for the size
    // alone.
    EXPECT_FALSE (StateTextGuard::isWellFormed (atLimit + " "));
}
} // namespace
