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

juce::ValueTree createPresetTree()
{
    juce::ValueTree tree (presetTreeIdt);
    tree.setProperty (zov::currentPresetNameIdt, juce::String(), nullptr);
    tree.setProperty (zov::currentPresetFileLocationIdt, juce::String(), nullptr);
    return tree;
}

bool namesAPreset (const juce::XmlElement& presetXml)
{
    return presetXml.getStringAttribute (zov::currentPresetNameIdt).isNotEmpty()
        || presetXml.getStringAttribute (zov::currentPresetFileLocationIdt).isNotEmpty();
}
} // namespace

PluginState::PluginState (juce::AudioProcessorValueTreeState& parametersToUse, juce::ValueTree tree)
    : parameters (parametersToUse),
      rootTree (std::move (tree)),
      presetTree (createPresetTree())
{
}

void PluginState::save (juce::MemoryBlock& destination) const
{
    juce::XmlElement state (saveStateTitle);

    if (const auto parameterState = parameters.copyState(); parameterState.isValid())
        state.addChildElement (parameterState.createXml().release());

    if (const auto tree = rootTreeSnapshot.get())
        state.addChildElement (new juce::XmlElement (*tree));

    // Left out while no preset is current, so such a save is what older versions wrote.
    if (const auto preset = presetTreeSnapshot.get(); preset != nullptr && namesAPreset (*preset))
        state.addChildElement (new juce::XmlElement (*preset));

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
    const auto* storedTreeXml = findChild (*xml, rootTree.getType().toString());

    if (storedParameterXml == nullptr || storedTreeXml == nullptr)
        return false;

    auto storedParameters = juce::ValueTree::fromXml (*storedParameterXml);
    auto storedTree = juce::ValueTree::fromXml (*storedTreeXml);

    if (! sanitiseRestoredParameters (storedParameters) || ! sanitiseRestoredTree (storedTree))
        return false;

    juce::String presetName, presetFile;

    if (const auto* storedPreset = findChild (*xml, presetTreeIdt.toString()))
    {
        presetName = storedPreset->getStringAttribute (zov::currentPresetNameIdt);
        presetFile = storedPreset->getStringAttribute (zov::currentPresetFileLocationIdt);
    }

    // Everything is checked: from here on the document is applied whole.
    zov::ValueTreeHelpers::copyOnlyExistingPropertiesAndChildren (storedParameters, parameterState, true);
    parameters.replaceState (parameterState);
    zov::ValueTreeHelpers::copyOnlyExistingPropertiesAndChildren (storedTree, rootTree, false);
    presetTree.setProperty (zov::currentPresetNameIdt, presetName, nullptr);
    presetTree.setProperty (zov::currentPresetFileLocationIdt, presetFile, nullptr);
    return true;
}
