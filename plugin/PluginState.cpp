#include "PluginState.h"

#include "SharedConstants.h"
#include "StateSanitiser.h"
#include "StateTextGuard.h"

#include <limits>

namespace
{
// AudioProcessor::copyXmlToBinary's header: this number, then the text's length.
constexpr juce::uint32 binaryXmlMagic = 0x21324356;

// The XML text in restored bytes: the bytes themselves or the text inside JUCE's
// binary XML form. Empty when the binary form's length is unusable.
std::string_view stateText (const void* data, int sizeInBytes)
{
    const auto* bytes = static_cast<const char*> (data);
    auto size = (size_t) sizeInBytes;

    if (size >= 8 && juce::ByteOrder::littleEndianInt (bytes) == binaryXmlMagic)
    {
        const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);

        if (length == 0 || length > (juce::uint32) std::numeric_limits<int>::max())
            return {};

        bytes += 8;
        size = std::min (size - 8, (size_t) length);
    }

    // Writers of C strings may leave their terminating zero in the block.
    while (size > 0 && bytes[size - 1] == 0)
        --size;

    return { bytes, size };
}

std::unique_ptr<juce::XmlElement> parseState (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return {};

    const auto text = stateText (data, sizeInBytes);

    // JUCE's parser is not safe on arbitrary text.
    if (! StateTextGuard::isWellFormed (text))
        return {};

    return juce::XmlDocument::parse (juce::String::fromUTF8 (text.data(), (int) text.size()));
}

// The first child whose tag matches, ignoring letter case as JUCE's lookup does.
const juce::XmlElement* findChild (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}
} // namespace

PluginState::PluginState (juce::AudioProcessorValueTreeState& parametersToUse, juce::ValueTree tree)
    : parameters (parametersToUse),
      rootTree (std::move (tree))
{
}

void PluginState::save (juce::MemoryBlock& destination) const
{
    juce::XmlElement state (saveStateTitle);

    if (const auto parameterState = parameters.copyState(); parameterState.isValid())
        state.addChildElement (parameterState.createXml().release());

    if (const auto tree = rootTreeSnapshot.get())
        state.addChildElement (new juce::XmlElement (*tree));

    state.setAttribute (zov::saveDataVersionNumberIdt, JucePlugin_VersionString);

    juce::MemoryOutputStream stream (destination, false);
    state.writeTo (stream);
}

bool PluginState::restore (const void* data, int sizeInBytes)
{
    // Without a message manager the lock below would wait forever.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;

    const juce::MessageManagerLock lock (juce::Thread::getCurrentThread());

    if (! lock.lockWasGained())
        return false;

    const auto xml = parseState (data, sizeInBytes);

    if (xml == nullptr || xml->getTagName() != saveStateTitle)
        return false;

    auto parameterState = parameters.copyState();
    const auto* storedParameterXml = findChild (*xml, parameterState.getType().toString());

    if (storedParameterXml != nullptr)
    {
        auto storedParameters = juce::ValueTree::fromXml (*storedParameterXml);
        sanitiseRestoredParameters (storedParameters);
        zov::ValueTreeHelpers::copyOnlyExistingPropertiesAndChildren (storedParameters, parameterState, true);
        parameters.replaceState (parameterState);
    }

    if (const auto* stored = findChild (*xml, rootTree.getType().toString()))
    {
        auto storedTree = juce::ValueTree::fromXml (*stored);
        sanitiseRestoredTree (storedTree);
        zov::ValueTreeHelpers::copyOnlyExistingPropertiesAndChildren (storedTree, rootTree, false);
    }

    return storedParameterXml != nullptr;
}
