#include "PrivateSettingsFolders.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>
#include <optional>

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

        if (settings->getAllUsersWarning().isNotEmpty())
            std::cerr << "warning: the all-users settings file goes to the real /var: "
                      << settings->getAllUsersWarning() << "\n";
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
