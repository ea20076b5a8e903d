#include "PluginState.h"

#include "SharedConstants.h"
#include "StateSanitiser.h"

namespace
{
std::unique_ptr<juce::XmlElement> parseState (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return {};

    // JUCE's UTF-8 decoding may read a few bytes past a truncated multi-byte
    // character: give it a zero-padded copy instead of the caller's bytes.
    juce::MemoryBlock bytes ((size_t) sizeInBytes + 4, true);
    bytes.copyFrom (data, 0, (size_t) sizeInBytes);

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), sizeInBytes))
        return xml;

    auto* text = static_cast<const char*> (bytes.getData());

    if (! juce::CharPointer_UTF8::isValidString (text, sizeInBytes))
        return {};

    return juce::XmlDocument::parse (juce::String::fromUTF8 (text, sizeInBytes));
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
