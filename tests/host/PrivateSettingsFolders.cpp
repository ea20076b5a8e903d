/*
 * Redirects the settings writes of one test process: the userFolders member supplies the private
 * home, and a root process also gets an overlay mounted over /var. The constructor registers the
 * object in current, through which the two free functions reach it, so they may be called only
 * while it lives. The mounting steps build on each other and stop at the first that fails.
 */
#include "PrivateSettingsFolders.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace quillon_host
{
namespace
{
const char* const allUsersRoot = "/var";
const PrivateSettingsFolders* current = nullptr;
} // namespace

PrivateSettingsFolders::PrivateSettingsFolders()
{
    jassert (current == nullptr);
    current = this;

    // overlayAllUsersFolder() leaves its message in error, as every failure does; the swap moves
    // it to allUsersWarning and leaves error empty.
    if (! userFolders.isValid())
        fail ("cannot create the private home in " + getFolder().getFullPathName());
    else if (::geteuid() == 0 && ! overlayAllUsersFolder())
        std::swap (error, allUsersWarning); // the tests can still run; only /var is not private
}

bool PrivateSettingsFolders::overlayAllUsersFolder()
{
    // The overlay's own folders sit on a tmpfs: an overlay cannot keep its changes on
    // every file system (not on another overlay, as in many containers).
    const auto changes = getFolder().getChildFile ("all-users");

    if (! changes.createDirectory())
        return fail ("cannot create " + changes.getFullPathName());

    // Only the calling thread enters the new namespace. Threads started later inherit it, but one
    // already running would keep seeing the real /var.
    if (::unshare (CLONE_NEWNS) != 0)
        return fail ("running as root needs a private mount namespace", errno);

    // A new namespace can still share mount events with its parent; without this the mounts below
    // could spread to the rest of the system.
    if (::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return fail ("cannot make the mounts private", errno);

    if (::mount ("tmpfs", changes.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=64m") != 0)
        return fail ("cannot mount a tmpfs on " + changes.getFullPathName(), errno);

    // Recorded before the overlay is tried, so the destructor unmounts the tmpfs even if a later
    // step fails.
    changesMount = changes.getFullPathName();
    const auto upper = changes.getChildFile ("changes"), work = changes.getChildFile ("work");
    upper.createDirectory();
    work.createDirectory();

    const auto options = "lowerdir=" + juce::String (allUsersRoot) + ",upperdir=" + upper.getFullPathName()
                       + ",workdir=" + work.getFullPathName();

    if (::mount ("overlay", allUsersRoot, "overlay", 0, options.toRawUTF8()) != 0)
        return fail ("cannot overlay " + juce::String (allUsersRoot), errno);

    allUsersRootOverlaid = true;
    return true;
}

bool PrivateSettingsFolders::fail (const juce::String& what, int errorNumber)
{
    error = what;

    if (errorNumber != 0)
        error << ": " << std::strerror (errorNumber);

    return false;
}

PrivateSettingsFolders::~PrivateSettingsFolders()
{
    // The overlay goes first because its changes live on the tmpfs. A detaching unmount works even
    // while files are still open.
    if (allUsersRootOverlaid)
        ::umount2 (allUsersRoot, MNT_DETACH);

    if (changesMount.isNotEmpty())
        ::umount2 (changesMount.toRawUTF8(), MNT_DETACH);

    current = nullptr;
}

const juce::File& privateSettingsFolder()
{
    jassert (current != nullptr);
    return current->getFolder();
}

bool allUsersRootIsPrivate()
{
    jassert (current != nullptr);
    return current->getAllUsersWarning().isEmpty();
}
} // namespace quillon_host
