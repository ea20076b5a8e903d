/*
 * Prepares what an instance will start from: a zoom kept in its settings file, or a host state
 * edited to listen to one band. The edit unwraps the host's container, changes the XML inside and
 * wraps it again; the instance itself is only read.
 */
#include "EditorHostSupport.h"

#include "HostSupport.h"

namespace quillon_host
{
void storeEditorScale (const juce::var& percent)
{
    // Where the plug-in keeps its per-user settings: ~/corvane/Quillon/Quillon.config.
    juce::PropertiesFile::Options options;
    options.applicationName = "Quillon";
    options.folderName = "corvane/Quillon";
    options.filenameSuffix = ".config";
    options.storageFormat = juce::PropertiesFile::storeAsXML;

    juce::PropertiesFile file (options);

    if (percent.isVoid())
        file.removeValue ("SCALE");
    else
        file.setValue ("SCALE", percent);

    file.saveIfNeeded();
}

juce::MemoryBlock stateKeyListeningBand (juce::AudioPluginInstance& instance, int band)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);

    const auto pluginState = pluginStateOf (hostState);
    auto xml = juce::parseXML (pluginState.toString());

    // An empty inner state ends here too, so callers see an empty block.
    if (xml == nullptr)
        return {};

    auto* root = xml->getChildByName ("ROOT_TREE");

    if (root == nullptr)
        return {};

    root->setAttribute ("CURRENT_BAND_INDEX", band);
    root->setAttribute ("KEY_LISTEN_BAND", band);

    // Keeps the string alive while its UTF-8 bytes are copied; the count leaves out the
    // terminating null.
    const auto text = xml->toString();
    return hostStateFor (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}
} // namespace quillon_host
