#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test runs on a thread that owns JUCE's message manager, so timers,
// value trees and components behave as on a host's message thread.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
