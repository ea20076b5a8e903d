#pragma once

#include "TemporaryFolder.h"

#include <cstdlib>

namespace zov_test
{
/** Points HOME and the XDG user folders of the test process at a fresh temporary
    folder for its lifetime, so nothing a test starts (the plug-in's settings file,
    Mesa's shader cache, dconf through gsettings) writes into the real ones. The X
    authority file stays the real one, so windows still reach a desktop's display.
    Make it before any thread starts: it changes the environment. */
class PrivateUserFolders
{
public:
    explicit PrivateUserFolders (const juce::String& prefix)
        : temporary (prefix), home (temporary.get().getChildFile ("home"))
    {
        if (std::getenv ("XAUTHORITY") == nullptr)
            if (const auto* realHome = std::getenv ("HOME"))
                ::setenv ("XAUTHORITY", (juce::String (realHome) + "/.Xauthority").toRawUTF8(), 1);

        for (const auto& [variable, path] : { std::pair { "XDG_CONFIG_HOME", ".config" },
                                              std::pair { "XDG_CACHE_HOME", ".cache" },
                                              std::pair { "XDG_DATA_HOME", ".local/share" } })
        {
            const auto folder = home.getChildFile (path);
            valid = folder.createDirectory() && valid;
            ::setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
        }

        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    /** False when the folders could not be made. */
    bool isValid() const noexcept { return valid; }

    /** The temporary folder, the home folder inside it. */
    const juce::File& get() const noexcept { return temporary.get(); }
    const juce::File& getHome() const noexcept { return home; }

private:
    TemporaryFolder temporary;
    juce::File home;
    bool valid = true;

    JUCE_DECLARE_NON_COPYABLE (PrivateUserFolders)
};
} // namespace zov_test
