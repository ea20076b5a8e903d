#include "StandInWindow.h"
#include "FrameAllocationProbe.h"
#include <gtest/gtest.h>

using zov_test::StandInWindow;

namespace
{
// Waits for the render thread without running the message loop, so that no frame
// can take the message-manager lock meanwhile.
bool waitWithoutMessages (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}

float brightestAround (const juce::Image& screen, juce::Component& c, juce::Point<int> local)
{
    float best = 0;

    for (int d = -1; d <= 1; ++d)
    {
        const auto p = c.getScreenPosition() + local + juce::Point<int> (0, d);
        best = juce::jmax (best, screen.getPixelAt (p.x, p.y).getBrightness());
    }

    return best;
}
} // namespace

TEST (SteadyFrames, ALateComponentWaitsForTheLockWithoutAllocating)
{
    REQUIRE_DISPLAY();

    zov_test::FrameAllocationProbe probe;
    StandInWindow w (120, 60);
    probe.watch (w.windowContext);
    auto& first = w.add (std::make_unique<zov::PaintedPanel> (juce::Colours::green, juce::Colours::white, 1.0f), { 0, 0, 120, 60 });
    w.open();
    w.settle ([&] { return first.openGLContextLive.load(); });

    // Frames that nobody asked for: JUCE draws them without the message-manager lock.
    // Whatever the opening left for JUCE to paint is drawn first, while messages run: a
    // frame that paints components waits for the message thread, which stops below.
    w.stopFramePulse();
    ASSERT_TRUE (zov_test::waitForRest (w.windowContext));
    w.windowContext.context.setContinuousRepainting (true);
    const auto asked = probe.frames.load();
    ASSERT_TRUE (zov_test::pumpMessagesUntil ([&] { return probe.frames.load() > asked + 3; }, 5000));

    // Joining hidden asks JUCE for no repaint, so the frames stay unlocked.
    auto& late = w.add (std::make_unique<zov::PaintedPanel> (juce::Colours::red, juce::Colours::white, 1.0f), { 10, 10, 40, 40 }, nullptr, false);

    // Its first frame makes its texture holder, once.
    const auto joined = probe.frames.load();
    ASSERT_TRUE (waitWithoutMessages ([&] { return probe.frames.load() > joined + 2; }, 5000));

    probe.start();
    ASSERT_TRUE (waitWithoutMessages ([&] { return probe.countedFrames.load() >= 30; }, 5000));
    probe.stop();

    EXPECT_FALSE (late.openGLContextLive.load()) << "switched in a frame without the lock";
    EXPECT_EQ (probe.allocations.load(), 0u)
        << "over " << probe.countedFrames.load() << " frames; the worst frame made " << probe.worstFrame.load();

    // A frame that paints components holds the lock: the late component switches then.
    w.windowContext.context.triggerRepaint();
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return late.openGLContextLive.load(); }, 5000));
    w.windowContext.context.setContinuousRepainting (false);
}

TEST (SteadyFrames, TheLineDrawerUploadsItsVerticesOnlyWhenTheyChange)
{
    REQUIRE_DISPLAY();

    StandInWindow w (250, 120);
    w.add (std::make_unique<zov::PaintedPanel> (juce::Colours::black, juce::Colours::transparentBlack, 1.0f), { 0, 0, 250, 120 });
    auto& drawer = w.add (std::make_unique<zov::OpenGLLineDrawer>(), { 0, 0, 250, 120 });
    w.open();
    w.settle ([] { return true; });

    // Two paths of different lengths share the drawer's one vertex buffer.
    const auto publish = [&drawer]
    {
        drawer.clearPaths();

        for (const auto y : { 30.0f, 90.0f })
        {
            juce::Path p;
            p.startNewSubPath (20, y);

            for (float x = 40; x <= (y < 50 ? 230.0f : 130.0f); x += 10)
                p.lineTo (x, y);

            drawer.pushPath (zov::RenderedPath (p, 3, 0, juce::Colours::white, 0.004f, 0.01f));
        }

        drawer.publishPaths();
    };

    const auto expectLines = [&] (bool shown, const char* when)
    {
        ASSERT_TRUE (w.waitForFrames (6));
        const auto screen = zov_test::grabScreen();
        ASSERT_TRUE (screen.isValid());

        for (const auto at : { juce::Point<int> (60, 30), juce::Point<int> (200, 30), juce::Point<int> (60, 90) })
        {
            const auto brightness = brightestAround (screen, w, at);

            if (shown)
                EXPECT_GT (brightness, 0.4f) << when << ", line at " << at.toString();
            else
                EXPECT_LT (brightness, 0.1f) << when << ", line at " << at.toString();
        }
    };

    publish();
    expectLines (true, "published");

    // Zeroes the uploaded vertices behind the drawer's back: a frame that uploads
    // again would bring the lines back, a steady frame draws what the buffer holds.
    std::atomic<bool> overwritten { false };
    w.windowContext.addGLJob ([&] (juce::OpenGLContext&)
    {
        using namespace juce::gl;
        GLint size = 0;
        glBindBuffer (GL_ARRAY_BUFFER, drawer.vertexBuffer);
        glGetBufferParameteriv (GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        const std::vector<char> zeros ((size_t) juce::jmax (size, 0));
        glBufferSubData (GL_ARRAY_BUFFER, 0, size, zeros.data());
        glBindBuffer (GL_ARRAY_BUFFER, 0);
        overwritten = true;
    });
    ASSERT_TRUE (zov_test::pumpMessagesUntil ([&] { return overwritten.load(); }, 5000));
    expectLines (false, "steady frames after the overwrite");

    publish();
    expectLines (true, "published again");
}
