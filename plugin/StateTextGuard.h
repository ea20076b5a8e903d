#pragma once

#include <cstddef>
#include <string_view>

/** Decides whether restored text may reach JUCE's XML parser.

    JUCE 7's parser reads past the end of its text after a malformed character
    reference or invalid UTF-8, never finishes on a processing instruction followed
    by text, and recurses once per nesting level. So restore hands it only one
    complete document of the small XML subset that our saves and JUCE's writer
    produce, checked here in one pass, without recursion or allocation:

    - UTF-8 without overlong forms or surrogates, and only characters XML allows;
    - optional white space and XML declaration, then exactly one root element
      with only white space and comments around it;
    - elements with ASCII names and matching end tags, nested at most maxDepth deep;
    - at most maxAttributes quoted attributes per element, their names distinct
      as JUCE's tree reader sees them (it drops a leading "base64:"), so a second
      copy cannot slip past the checks made on the first;
    - text and attribute values whose only references are the five predefined
      entities and numeric character references to allowed characters;
    - comments; no DOCTYPE, entity declarations, CDATA or processing instructions.

    The size limit keeps hostile input from making the parser and the tree reader
    allocate much: a save is a few kilobytes. */
class StateTextGuard
{
public:
    static constexpr size_t maxTextBytes = 256 * 1024;
    static constexpr int maxDepth = 64;
    static constexpr int maxAttributes = 128;

    static bool isWellFormed (std::string_view text);
};
