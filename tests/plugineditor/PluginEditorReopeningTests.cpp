#include "PluginEditorFixture.h"
#include "../rendering/StandInWindow.h"

#include "../support/ResidentMemory.h"

namespace
{
using quillon_test::PluginEditorFixture;
using zov_test::residentBytesInUse;

// The editor's window drawn through OpenGL, opened and closed again and again (the
// host tests see the window the display's renderer chooses, which under Xvfb draws
// in software).
using PluginEditorReopening = PluginEditorFixture;

TEST_F (PluginEditorReopening, AnOpenGLWindowOpenedFiftyTimesKeepsNoMemory)
{
    if (! zov_test::haveDisplay())
        GTEST_SKIP() << "needs an X display";

    zov_test::useOneHeapThatReturnsLargeBlocks();
    prepare();

    juce::int64 afterFirst = 0;

    for (int i = 0; i < 50; ++i)
    {
        auto& e = openEditorOnDesktop();
        ASSERT_FALSE (e.windowContext.drawsInSoftware());
        EXPECT_TRUE (zov_test::pumpMessagesUntil ([&e] { return e.windowContext.getFramesRendered() > 0; }, 20000))
            << "opening " << i << " never drew";
        zov_test::pumpMessages (100);
        editor.reset();
        zov_test::pumpMessages (50);

        if (i == 0)
            afterFirst = residentBytesInUse();
    }

    zov_test::pumpMessages (300);
    const auto growthMiB = (double) (residentBytesInUse() - afterFirst) / (1024.0 * 1024.0);
    EXPECT_LT (growthMiB, 16.0) << "memory kept by 49 more openings";
}
} // namespace
