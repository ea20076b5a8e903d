#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <zov_tools/include_zov_tools.h>

#include "PrivateUserFolders.h"

#include <iostream>

// Every test runs on a thread that owns JUCE's message manager, so timers,
// value trees and components behave as on a host's message thread.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const zov_test::PrivateUserFolders userFolders ("quillon_tests");

    if (! userFolders.isValid())
    {
        std::cerr << "cannot make private user folders in " << userFolders.get().getFullPathName() << "\n";
        return 1;
    }

    // Windows draw through OpenGL here whatever the display's renderer (under Xvfb
    // a software rasteriser, where an editor would otherwise draw in software):
    // a test of software drawing asks for it (zov_test::WindowDrawingScope).
    zov::RendererProbe::setWindowDrawing (zov::RendererProbe::WindowDrawing::openGL);

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
