#pragma once

namespace zov
{
/** The product's settings files: a per-user and an all-users XML file named
    <name>.config in the folder corvane/<name>, written 3000 ms after the last
    change and on destruction. Construction moves settings files left by older
    versions directly in the corvane folder into the new place. */
class ZOVApplicationProperties : public juce::ApplicationProperties
{
public:
    /** Settings under the system's per-user and all-users application-data folders. */
    explicit ZOVApplicationProperties (const juce::String& name);

    /** Settings under baseFolder instead of the system folders, so tests never touch
        real settings: baseFolder/user and baseFolder/common stand for the per-user
        and all-users roots when older files are migrated. Both settings files then
        resolve to baseFolder/user/corvane/<name>/<name>.config, because JUCE derives
        the all-users root itself from the options. */
    ZOVApplicationProperties (const juce::String& name, const juce::File& baseFolder);

    /** The storage options for the given name, before any migration. */
    static juce::PropertiesFile::Options createOptions (const juce::String& name);

    static constexpr const char* makerFolderName = "corvane";
    static constexpr const char* fileSuffix = ".config";
    static constexpr int millisecondsBeforeSaving = 3000;

private:
    JUCE_DECLARE_NON_COPYABLE (ZOVApplicationProperties)
};
} // namespace zov
