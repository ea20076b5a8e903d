#include "EditorHostSupport.h"

#include "HostSupport.h"
#include "../support/BuildFolder.h"

#include <malloc.h>
#include <unistd.h>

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

    if (xml == nullptr)
        return {};

    auto* root = xml->getChildByName ("ROOT_TREE");

    if (root == nullptr)
        return {};

    root->setAttribute ("CURRENT_BAND_INDEX", band);
    root->setAttribute ("KEY_LISTEN_BAND", band);

    const auto text = xml->toString();
    return hostStateFor (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

juce::Image grabScreenArea (juce::Rectangle<int> area)
{
    const juce::TemporaryFile file (".png");
    juce::ChildProcess p;
    const auto geometry = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight())
                        + "+" + juce::String (area.getX()) + "+" + juce::String (area.getY());

    if (! juce::File ("/usr/bin/import").existsAsFile()
        || ! p.start (juce::StringArray { "import", "-window", "root", "-crop", geometry, file.getFile().getFullPathName() }))
        return {};

    p.waitForProcessToFinish (15000);
    return juce::ImageFileFormat::loadFrom (file.getFile());
}

juce::File saveScreenshot (const juce::String& name, const juce::Image& image)
{
    const auto folder = zov_test::buildFolder().getChildFile ("screenshots");
    folder.createDirectory();
    auto file = folder.getChildFile (name);
    file.deleteFile();

    if (image.isValid())
    {
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    return file;
}

juce::int64 residentBytesInUse()
{
    malloc_trim (0);

    // statm: size resident shared ... in pages.
    const auto fields = juce::StringArray::fromTokens (juce::File ("/proc/self/statm").loadFileAsString(), false);
    return fields.size() > 1 ? fields[1].getLargeIntValue() * (juce::int64) sysconf (_SC_PAGESIZE) : 0;
}
} // namespace quillon_host
