#include "PluginEditorFixture.h"
#include "../rendering/StandInWindow.h"

#include <malloc.h>
#include <unistd.h>

namespace
{
using quillon_test::PluginEditorFixture;

/** Resident memory once the allocator has handed freed pages back. */
juce::int64 residentBytesInUse()
{
    malloc_trim (0);

    // statm: size resident shared ... in pages.
    const auto fields = juce::StringArray::fromTokens (juce::File ("/proc/self/statm").loadFileAsString(), false);
    return fields.size() > 1 ? fields[1].getLargeIntValue() * (juce::int64) sysconf (_SC_PAGESIZE) : 0;
}

// The editor's window drawn through OpenGL, opened and closed again and again (the
// host tests see the window the display's renderer chooses, which under Xvfb draws
// in software).
using PluginEditorReopening = PluginEditorFixture;

TEST_F (PluginEditorReopening, AnOpenGLWindowOpenedFiftyTimesKeepsNoMemory)
{
    if (! zov_test::haveDisplay())
        GTEST_SKIP() << "needs an X display";

    // One heap for all threads, and pictures mapped on their own, so that what is
    // freed leaves the process and only memory in use is compared.
    mallopt (M_ARENA_MAX, 1);
    mallopt (M_MMAP_THRESHOLD, 128 * 1024);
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
