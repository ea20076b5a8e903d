/*
 * Turns the stored folder text into folders and keeps that setting usable. foldersOf is the one
 * parser, and a text from which it gets no folder counts as unset: settle then stores the default
 * in its place, and store refuses it.
 */
namespace zov
{
juce::String PresetFolder::defaultFolderText (const juce::String& pluginName)
{
   #if JUCE_MAC
    const juce::String sharedDocuments ("/Users/Shared");
   #elif JUCE_WINDOWS
    const auto sharedDocuments = juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory).getFullPathName();
   #else
    const auto sharedDocuments = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName();
   #endif

    const auto separator = juce::File::getSeparatorString();
    return sharedDocuments + separator + ZOVApplicationProperties::makerFolderName + separator + pluginName + separator;
}

juce::Array<juce::File> PresetFolder::foldersOf (const juce::String& folderText)
{
    juce::Array<juce::File> folders;

    for (auto path : juce::StringArray::fromTokens (folderText, ";", {}))
    {
        path = path.trim();

        // The path is tested before a juce::File is made from it, because JUCE asserts on relative
        // paths. " /a ; b;/a" gives the single folder /a.
        if (path.isNotEmpty() && juce::File::isAbsolutePath (path))
            folders.addIfNotAlreadyThere (juce::File (path));
    }

    return folders;
}

juce::File PresetFolder::firstFolderOf (const juce::String& folderText)
{
    const auto folders = foldersOf (folderText);
    return folders.isEmpty() ? juce::File() : folders.getFirst();
}

juce::File PresetFolder::chooserStart (const juce::String& folderText)
{
    auto folder = firstFolderOf (folderText);

    // The parent of a root is the root itself, so the last test ends the climb there. With only /a
    // existing, /a/b/c gives /a.
    while (folder != juce::File() && ! folder.isDirectory() && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();

    return folder;
}

juce::String PresetFolder::settle (juce::ApplicationProperties& properties, const juce::String& pluginName)
{
    auto* user = properties.getUserSettings();

    if (user == nullptr)
        return {};

    const auto stored = user->getValue (settingsKey);

    if (! foldersOf (stored).isEmpty())
        return stored;

    const auto fallback = defaultFolderText (pluginName);
    user->setValue (settingsKey, fallback);
    return fallback;
}

bool PresetFolder::store (juce::ApplicationProperties& properties, const juce::String& folderText)
{
    auto* user = properties.getUserSettings();

    // The same test as in settle, so a text stored here is not replaced by the default later.
    if (user == nullptr || foldersOf (folderText).isEmpty())
        return false;

    user->setValue (settingsKey, folderText);
    return true;
}
} // namespace zov
