namespace zov
{
namespace
{
    // Where JUCE puts a settings file for these options, or the same place under
    // baseFolder's stand-in roots.
    juce::File settingsFileFor (const juce::PropertiesFile::Options& options, const juce::File& baseFolder)
    {
        if (baseFolder == juce::File())
            return options.getDefaultFile();

        return baseFolder.getChildFile (options.commonToAllUsers ? "common" : "user")
            .getChildFile (options.folderName)
            .getChildFile (options.applicationName)
            .withFileExtension (options.filenameSuffix);
    }

    // Copies through a temporary file and replaces the target in one rename, and deletes
    // the old file only after that: a failure at any step leaves the old file where it is.
    bool moveSettingsFile (const juce::File& oldFile, const juce::File& newFolder)
    {
        const auto newFile = newFolder.getChildFile (oldFile.getFileName());

        if (newFile.getFullPathName().equalsIgnoreCase (oldFile.getFullPathName()))
            return false;

        if (! newFolder.createDirectory())
            return false;

        juce::TemporaryFile copy (newFile, juce::TemporaryFile::useHiddenFile);

        if (! oldFile.copyFileTo (copy.getFile()) || ! copy.overwriteTargetFileWithTemporary())
            return false;

        oldFile.deleteFile();
        return true;
    }

    // Older versions kept <name>.config directly in the maker's folder. Both the all-users
    // and the per-user file are moved into the user's maker/<name> folder, the per-user
    // one last so that it wins. An older file that could not be deleted after an earlier
    // move must not overwrite settings saved since, so one older than the current file stays.
    void migrateOlderSettingsFiles (juce::PropertiesFile::Options& options, const juce::File& baseFolder)
    {
        auto userOptions = options;
        userOptions.commonToAllUsers = false;
        const auto oldUserFile = settingsFileFor (userOptions, baseFolder);
        const auto newFolder = oldUserFile.getParentDirectory().getChildFile (options.applicationName);
        const auto currentFile = newFolder.getChildFile (oldUserFile.getFileName());
        const auto currentSaveTime = currentFile.existsAsFile() ? currentFile.getLastModificationTime()
                                                                : juce::Time();

        for (const bool common : { true, false })
        {
            auto oldOptions = options;
            oldOptions.commonToAllUsers = common;
            const auto oldFile = settingsFileFor (oldOptions, baseFolder);

            if (! oldFile.existsAsFile())
                continue;

            options.commonToAllUsers = false;

            if (oldFile.getLastModificationTime() >= currentSaveTime)
                moveSettingsFile (oldFile, newFolder);
        }
    }

    juce::String productFolderName (const juce::String& name)
    {
        return juce::String (ZOVApplicationProperties::makerFolderName) + juce::File::getSeparatorString() + name;
    }
} // namespace

juce::PropertiesFile::Options ZOVApplicationProperties::createOptions (const juce::String& name)
{
    juce::PropertiesFile::Options options;
    options.applicationName = name;
    options.filenameSuffix = fileSuffix;
    options.folderName = productFolderName (name);
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = true;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = millisecondsBeforeSaving;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

ZOVApplicationProperties::ZOVApplicationProperties (const juce::String& name)
    : ZOVApplicationProperties (name, juce::File())
{
}

ZOVApplicationProperties::ZOVApplicationProperties (const juce::String& name, const juce::File& baseFolder)
{
    auto options = createOptions (name);
    options.folderName = makerFolderName;

    migrateOlderSettingsFiles (options, baseFolder);

    options.folderName = productFolderName (name);

    if (baseFolder != juce::File())
        options.folderName = baseFolder.getChildFile ("user").getChildFile (options.folderName).getFullPathName();

    setStorageParameters (options);
}
} // namespace zov
