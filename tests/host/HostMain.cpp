#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <unistd.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;

    // Every loaded instance writes its settings file; keep it out of the real folders.
    const auto settings = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("quillon-host-settings-" + juce::String ((int) getpid()));
    settings.createDirectory();
    setenv ("QUILLON_SETTINGS_FOLDER", settings.getFullPathName().toRawUTF8(), 1);

    const auto result = RUN_ALL_TESTS();
    settings.deleteRecursively();
    return result;
}
