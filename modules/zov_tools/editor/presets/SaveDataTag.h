#pragma once

namespace zov
{
/** The root tag of saved plug-in state, as XML text or in JUCE's binary XML form
    (AudioProcessor::copyXmlToBinary), found without parsing the document: preset
    files come from anywhere, and JUCE's XML parser is not safe on arbitrary text.
    Whether the rest of the document is a valid state is for the processor to judge
    when it is applied. */
class SaveDataTag
{
public:
    /** The tag of the document's root element; empty when the data holds no XML
        document: no start tag after the prolog, or no matching end tag at the end. */
    static juce::String read (const void* data, size_t sizeInBytes);

    /** The accepted tags of the settings, split at every comma, nothing trimmed: a
        trailing comma adds an empty tag, which matches nothing. */
    static juce::StringArray splitAcceptedTags (const juce::String& tags);

    /** True when the data's root tag equals one of the accepted tags exactly. */
    static bool isAccepted (const juce::String& tags, const juce::MemoryBlock& data);
};

/** True when the file is readable within PresetFileIO's size limit and its root tag
    is one of the comma-separated tags, compared exactly. */
bool checkSaveDataForValidTag (const juce::String& tags, const juce::File& file);
} // namespace zov
