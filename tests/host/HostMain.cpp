#include "PrivateSettingsFolders.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>
#include <optional>

namespace
{
struct SkipEverything : ::testing::Environment
{
    explicit SkipEverything (juce::String why) : reason (std::move (why)) {}
    void SetUp() override { GTEST_SKIP() << "the real /var cannot be kept out of reach: " << reason; }
    juce::String reason;
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Every loaded instance writes its settings files; a listing of the tests loads none.
    std::optional<quillon_host::PrivateSettingsFolders> settings;

    if (! ::testing::GTEST_FLAG (list_tests))
    {
        settings.emplace();

        if (settings->getError().isNotEmpty())
        {
            std::cerr << "cannot keep the plug-in's settings files private: " << settings->getError() << "\n";
            return 1;
        }

        // Every test here loads an instance, which writes the all-users settings file.
        if (settings->getAllUsersWarning().isNotEmpty())
        {
            std::cerr << "skipping every test: the all-users settings file would go to the real /var: "
                      << settings->getAllUsersWarning() << "\n";
            ::testing::AddGlobalTestEnvironment (new SkipEverything (settings->getAllUsersWarning()));
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
