#include "PluginHost.h"
#include "PrivateSettingsFolders.h"

#include <gtest/gtest.h>

namespace
{
// The settings file of a loaded instance lands in the test's private folder: under the
// private home, or among the private changes to the all-users root when run as root.
TEST (HostSettings, TheSettingsFileOfALoadedInstanceStaysInThePrivateFolder)
{
    if (! quillon_host::allUsersRootIsPrivate())
        GTEST_SKIP() << "running as root where /var cannot be overlaid";

    {
        auto instance = quillon_host::createInstance();
        ASSERT_NE (instance, nullptr);
    }

    const auto files = quillon_host::privateSettingsFolder().findChildFiles (juce::File::findFiles, true, "Quillon.config");
    ASSERT_FALSE (files.isEmpty());

    for (const auto& file : files)
        EXPECT_TRUE (file.loadFileAsString().contains ("SaveDataAppTag")) << file.getFullPathName();
}
} // namespace
