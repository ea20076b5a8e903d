#pragma once

#include "../support/PrivateUserFolders.h"

namespace quillon_host
{
/** Keeps every settings file that a loaded plug-in writes inside one temporary folder
    for the life of the test process. HOME and the XDG user folders point into it; a
    process running as root, for whom JUCE's all-users settings root /var is writable,
    also gets a private mount namespace in which /var is a copy-on-write overlay whose
    changes live in that folder (where mounting is not allowed, /var stays shared and
    getAllUsersWarning() says so). Make it before any thread starts. */
class PrivateSettingsFolders
{
public:
    PrivateSettingsFolders();
    ~PrivateSettingsFolders();

    /** Empty once the private home exists; otherwise what failed. */
    const juce::String& getError() const noexcept { return error; }

    /** Empty unless running as root without the overlay (a container without the
        right to mount): then an instance would write the all-users file to the real
        /var, so the tests must not load one. */
    const juce::String& getAllUsersWarning() const noexcept { return allUsersWarning; }

    /** The temporary folder; nothing of the plug-in's is written outside it. */
    const juce::File& getFolder() const noexcept { return userFolders.get(); }

private:
    bool overlayAllUsersFolder();
    bool fail (const juce::String& what, int errorNumber = 0);

    zov_test::PrivateUserFolders userFolders { "quillon_host" };
    juce::String changesMount, error, allUsersWarning;
    bool allUsersRootOverlaid = false;

    JUCE_DECLARE_NON_COPYABLE (PrivateSettingsFolders)
};

/** The running test process's private settings folder. */
const juce::File& privateSettingsFolder();

/** False when running as root without a private all-users root. */
bool allUsersRootIsPrivate();
} // namespace quillon_host
