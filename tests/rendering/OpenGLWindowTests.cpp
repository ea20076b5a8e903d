#include "StandInWindow.h"
#include <gtest/gtest.h>
#include <malloc.h>

using zov_test::StandInWindow;

// ctest runs these tests in parallel on one display: each window keeps to its own
// part of the screen so that screenshots see only their own window.
namespace
{
const auto backgroundColour = juce::Colour (0xff404040);

// Paints straight into every frame: fills what it is given.
struct LiveDisplay : zov::CachedImageComponent<juce::Component, false, int>
{
    LiveDisplay() { setContinuousRendering (true); }
    ~LiveDisplay() override { leaveRenderer(); }

    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area) override
    {
        g.setColour (juce::Colours::yellow);
        g.fillRect (area);
    }
};

// Background, a red panel and an image whose top half is green, bottom half blue.
void addScene (StandInWindow& w)
{
    w.add (std::make_unique<zov::PaintedPanel> (backgroundColour, juce::Colours::transparentWhite, 1.0f), { 0, 0, 300, 200 });
    w.add (std::make_unique<zov::PaintedPanel> (juce::Colours::red, juce::Colours::transparentWhite, 1.0f), { 20, 20, 100, 60 });

    juce::Image image (juce::Image::ARGB, 10, 10, true);
    image.clear ({ 0, 0, 10, 5 }, juce::Colours::lime);
    image.clear ({ 0, 5, 10, 5 }, juce::Colours::blue);
    w.add (std::make_unique<zov::CachedImage>(), { 150, 20, 100, 100 }).setImage (image, juce::RectanglePlacement::stretchToFit);

    w.add (std::make_unique<LiveDisplay>(), { 20, 130, 100, 40 });

    // A live display that its parent hides completely paints nothing.
    auto& box = w.add (std::make_unique<zov::CachedImageDummyComponent> (w.content), { 150, 150, 100, 40 });
    w.add (std::make_unique<LiveDisplay>(), { 100, 0, 100, 40 }, &box);
}

bool allLive (StandInWindow& w)
{
    for (auto& c : w.owned)
        if (auto* sub = dynamic_cast<zov::CachedImageComponent<juce::Component, false, int>*> (c.get()))
            if (! sub->openGLContextLive.load())
                return false;

    return true;
}

// Waits until every cached-image component of the window is in OpenGL mode.
void settle (StandInWindow& w)
{
    w.settle ([&] { return allLive (w); });
}

void openScene (StandInWindow& w)
{
    addScene (w);
    w.open();
    settle (w);
}

juce::Colour pixelAt (const juce::Image& screen, StandInWindow& w, juce::Point<float> local)
{
    const auto p = w.getScreenPosition() + local.roundToInt();
    return screen.getPixelAt (p.x, p.y);
}

void expectScene (StandInWindow& w, float zoom)
{
    // Under a loaded machine the first capture can precede the settled frame:
    // the scene must show within a few captures.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (attempt > 0)
            w.waitForFrames (10);

        bool ok = true;
        const auto screen = zov_test::grabScreen();

        if (! screen.isValid())
            continue;

        for (const auto& [at, colour] : std::initializer_list<std::pair<juce::Point<float>, juce::Colour>> {
                 { { 70, 50 }, juce::Colours::red }, { { 200, 40 }, juce::Colours::lime }, { { 22, 132 }, juce::Colours::yellow } })
            ok = ok && zov_test::looksLike (pixelAt (screen, w, at * zoom), colour);

        if (ok)
            break;
    }

    const auto screen = zov_test::grabScreen();
    ASSERT_TRUE (screen.isValid());

    struct Probe { juce::Point<float> at; juce::Colour colour; const char* what; };
    const Probe probes[] = {
        { { 10, 10 }, backgroundColour, "background" },
        { { 70, 50 }, juce::Colours::red, "panel centre" },
        { { 22, 22 }, juce::Colours::red, "panel corner" },
        { { 200, 40 }, juce::Colours::lime, "image top half" },
        { { 200, 100 }, juce::Colours::blue, "image bottom half" },
        { { 130, 110 }, backgroundColour, "between panel and live display" },
        { { 22, 132 }, juce::Colours::yellow, "live display, top-left" },
        { { 117, 167 }, juce::Colours::yellow, "live display, bottom-right" },
        { { 260, 170 }, backgroundColour, "hidden live display" },
    };

    for (const auto& p : probes)
    {
        const auto actual = pixelAt (screen, w, p.at * zoom);
        EXPECT_TRUE (zov_test::looksLike (actual, p.colour))
            << p.what << " at zoom " << zoom << ": " << actual.toDisplayString (true) << " instead of " << p.colour.toDisplayString (true);
    }
}
} // namespace

TEST (OpenGLWindow, DrawsCachedImagesAtEachZoom)
{
    REQUIRE_DISPLAY();

    for (const float zoom : { 1.0f, 1.5f })
    {
        StandInWindow w (300, 200);
        addScene (w);
        w.open();
        w.setScaleFactor (zoom);
        settle (w);

        const auto& panel = dynamic_cast<zov::PaintedPanel&> (*w.owned[1]);
        // Drawn at the component's own size; the GPU scales it.
        EXPECT_EQ (panel.painter.image.getBounds(), juce::Rectangle<int> (0, 0, 100, 60)) << zoom;
        EXPECT_EQ (panel.getClipperBounds(),
                   juce::Rectangle<int> (0, 0, 100, 60).withPosition (20, 120) * zoom) << zoom;
        expectScene (w, zoom);
    }
}

// Copies pixel for pixel are drawn without filtering (a software rasteriser pays for it
// per pixel); a picture stretched by the zoom must still be filtered.
TEST (OpenGLWindow, PicturesCopiedPixelForPixelStayExactAndStretchedOnesStaySmooth)
{
    REQUIRE_DISPLAY();

    if (! zov_test::canGrabScreen())
        GTEST_SKIP() << "needs ImageMagick's import to read the screen";

    // One-pixel columns, black and white by turns.
    juce::Image stripes (juce::Image::ARGB, 100, 100, true);

    for (int x = 0; x < stripes.getWidth(); ++x)
        stripes.clear ({ x, 0, 1, 100 }, x % 2 == 0 ? juce::Colours::black : juce::Colours::white);

    for (const float zoom : { 1.0f, 1.5f })
    {
        StandInWindow w (300, 200);
        w.add (std::make_unique<zov::PaintedPanel> (backgroundColour, juce::Colours::transparentWhite, 1.0f), { 0, 0, 300, 200 });
        w.add (std::make_unique<zov::CachedImage>(), { 20, 20, 100, 100 }).setImage (stripes, juce::RectanglePlacement::stretchToFit);
        w.open();
        w.setScaleFactor (zoom);
        settle (w);
        ASSERT_TRUE (w.waitForFrames (5));

        const auto screen = zov_test::grabScreen();
        ASSERT_TRUE (screen.isValid());

        int black = 0, white = 0, between = 0;

        for (int x = (int) (30 * zoom); x < (int) (110 * zoom); ++x)
        {
            const auto c = pixelAt (screen, w, { (float) x, 70.0f * zoom });
            (zov_test::looksLike (c, juce::Colours::black, 2) ? black
                : zov_test::looksLike (c, juce::Colours::white, 2) ? white : between)++;
        }

        if (zoom == 1.0f)
        {
            EXPECT_EQ (between, 0) << "a 1:1 copy changed pixels";
            EXPECT_EQ (black, white);
        }
        else
        {
            EXPECT_GT (between, 20) << "a stretched copy was not filtered";
        }
    }
}

// A software rasteriser shades every sample on the CPU: its windows are drawn with
// one sample per pixel. The probe, asked before any context exists, must name the
// renderer the window's context then gets.
TEST (OpenGLWindow, ASoftwareRasterisersWindowIsNotMultisampled)
{
    REQUIRE_DISPLAY();

    StandInWindow w (100, 80);
    w.add (std::make_unique<zov::PaintedPanel> (juce::Colours::red, juce::Colours::white, 1.0f), { 0, 0, 100, 80 });
    w.open();
    settle (w);

    std::atomic<bool> asked { false };
    juce::String rendererName;
    GLint sampleBuffers = -1;

    w.windowContext.addGLJob ([&] (juce::OpenGLContext&)
    {
        using namespace juce::gl;
        rendererName = reinterpret_cast<const char*> (glGetString (GL_RENDERER));
        glGetIntegerv (GL_SAMPLE_BUFFERS, &sampleBuffers);
        asked = true;
    });
    ASSERT_TRUE (zov_test::pumpMessagesUntil ([&] { return asked.load(); }, 5000));

    const auto software = rendererName.containsIgnoreCase ("llvmpipe") || rendererName.containsIgnoreCase ("softpipe");
    const auto probed = zov::RendererProbe::defaultDisplayRenderer();

    if (software)
    {
        EXPECT_EQ (probed, zov::RendererProbe::Renderer::software) << rendererName;
        EXPECT_EQ (sampleBuffers, 0) << rendererName;
    }
    else
    {
        EXPECT_NE (probed, zov::RendererProbe::Renderer::software) << rendererName;
    }
}

TEST (OpenGLWindow, FramesStayBlackUntilAQuarterSecondAfterTheLastResize)
{
    REQUIRE_DISPLAY();

    // The blank time runs on a clock the test moves, so a loaded machine that
    // pumps for longer than asked cannot end it early.
    juce::int64 now = 1000000;
    StandInWindow w (300, 200);
    openScene (w);
    w.resizeEndActions.setTimeSource ([&now] { return now; });
    const auto advanceTo = [&] (juce::int64 sinceResize, juce::int64 resizeTime)
    {
        now = resizeTime + sinceResize;
        w.resizeEndActions.tick();
    };

    const auto firstResize = now;
    w.setScaleFactor (1.25f);
    EXPECT_TRUE (w.windowContext.blank.load());
    zov_test::pumpMessages (150);
    advanceTo (200, firstResize);
    EXPECT_TRUE (w.windowContext.blank.load());

    // A second resize restarts the wait: past the first resize's quarter second,
    // the frames stay black.
    const auto lastResize = now;
    w.masterRendererResized();
    const auto framesAtResize = w.frames.load();
    zov_test::pumpMessages (120);
    advanceTo (100, lastResize);
    EXPECT_GT (now - firstResize, 250);
    EXPECT_TRUE (w.windowContext.blank.load());
    EXPECT_EQ (w.frames.load(), framesAtResize) << "no target may be drawn while blank";

    const auto blackScreen = zov_test::grabScreen();
    EXPECT_TRUE (zov_test::looksLike (pixelAt (blackScreen, w, juce::Point<float> (70, 50) * 1.25f), juce::Colours::black));

    advanceTo (250, lastResize);
    EXPECT_TRUE (w.windowContext.blank.load()) << "the wait ends only once more than a quarter second has passed";
    EXPECT_TRUE (w.pane.isVisible());

    advanceTo (251, lastResize);
    EXPECT_FALSE (w.windowContext.blank.load());
    EXPECT_FALSE (w.pane.isVisible());

    ASSERT_TRUE (w.waitForFrames (6));
    expectScene (w, 1.25f);
}

TEST (OpenGLWindow, LinePushedFromAnotherThreadAppears)
{
    REQUIRE_DISPLAY();

    StandInWindow w (300, 200);
    w.add (std::make_unique<zov::PaintedPanel> (juce::Colours::black, juce::Colours::transparentBlack, 1.0f), { 0, 0, 300, 200 });
    auto& drawer = w.add (std::make_unique<zov::OpenGLLineDrawer>(), { 50, 50, 200, 100 });

    // A drawer whose parent shows only its left half: the curve is clipped, not squeezed.
    auto& box = w.add (std::make_unique<zov::CachedImageDummyComponent> (w.content), { 50, 160, 100, 40 });
    auto& clipped = w.add (std::make_unique<zov::OpenGLLineDrawer>(), { 0, 0, 200, 40 }, &box);

    w.open();
    settle (w);

    const auto verticalAt = [] (float x, float h)
    {
        juce::Path p;
        p.startNewSubPath (x, 0);
        p.lineTo (x, h);
        return p;
    };

    std::thread producer ([&]
    {
        juce::Path horizontal;
        horizontal.startNewSubPath (0, 40);
        horizontal.lineTo (200, 40);

        drawer.clearPaths();
        drawer.pushPath (zov::RenderedPath (horizontal, 3, 0, juce::Colours::white, 0.004f, 0.01f));
        drawer.publishPaths();

        clipped.clearPaths();
        clipped.pushPath (zov::RenderedPath (verticalAt (50, 40), 3, 0, juce::Colours::white, 0.004f, 0.01f));
        clipped.pushPath (zov::RenderedPath (verticalAt (150, 40), 3, 0, juce::Colours::white, 0.004f, 0.01f));
        clipped.publishPaths();
    });
    producer.join();

    ASSERT_TRUE (w.waitForFrames (6));
    const auto screen = zov_test::grabScreen();
    ASSERT_TRUE (screen.isValid());

    const auto brightestAround = [&] (juce::Point<int> local, bool vertical)
    {
        float best = 0;

        for (int d = -1; d <= 1; ++d)
        {
            const auto p = local + (vertical ? juce::Point<int> (d, 0) : juce::Point<int> (0, d));
            best = juce::jmax (best, pixelAt (screen, w, p.toFloat()).getBrightness());
        }

        return best;
    };

    // A smoothed one-pixel line on a pixel edge lights two rows at half strength.
    for (const int x : { 55, 150, 245 })
        EXPECT_GT (brightestAround ({ x, 90 }, false), 0.4f) << "line at x " << x;

    EXPECT_LT (brightestAround ({ 150, 70 }, false), 0.1f);
    EXPECT_LT (brightestAround ({ 150, 120 }, false), 0.1f);

    EXPECT_GT (brightestAround ({ 100, 180 }, true), 0.4f) << "visible line of the clipped drawer";
    EXPECT_LT (brightestAround ({ 125, 180 }, true), 0.1f) << "a squeezed curve would show here";
}

TEST (OpenGLWindow, RecreatedContextRestoresThePicture)
{
    REQUIRE_DISPLAY();

    StandInWindow w (300, 200);
    openScene (w);
    expectScene (w, 1.0f);

    w.windowContext.detach();
    auto& panel = dynamic_cast<zov::PaintedPanel&> (*w.owned[1]);
    EXPECT_FALSE (panel.openGLContextLive.load());
    EXPECT_TRUE (panel.softwarePainting.load());
    EXPECT_EQ (panel.texture, nullptr);
    EXPECT_EQ (panel.painter.image.getBounds(), juce::Rectangle<int> (0, 0, 100, 60));

    w.windowContext.attachTo (w);
    settle (w);
    EXPECT_NE (panel.texture, nullptr);
    expectScene (w, 1.0f);
}

TEST (OpenGLWindow, OpenAndClose50TimesWhileComponentsComeAndGo)
{
    REQUIRE_DISPLAY();

    std::atomic<bool> finished { false };
    std::thread watchdog ([&]
    {
        for (int i = 0; i < 1800 && ! finished.load(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (100));

        if (! finished.load())
        {
            std::fprintf (stderr, "opening and closing windows hung\n");
            std::abort();
        }
    });

    int drawnWindows = 0;

    for (int i = 0; i < 50; ++i)
    {
        auto w = std::make_unique<StandInWindow> (200, 150);
        w->add (std::make_unique<zov::PaintedPanel> (juce::Colours::black, juce::Colours::white, 1.0f), { 0, 0, 200, 150 });
        std::vector<juce::Component*> panels;

        for (int k = 0; k < 4; ++k)
            panels.push_back (&w->add (std::make_unique<zov::PaintedPanel> (juce::Colours::green, juce::Colours::white, 1.0f), { 10 + 40 * k, 10, 30, 30 }));

        auto& drawer = w->add (std::make_unique<zov::OpenGLLineDrawer>(), { 0, 50, 200, 100 });
        w->open ({ 40 + 10 * (i % 5), 40 });

        switch (i % 3)
        {
            case 0:
                break;   // closed while the context may still be initialising

            case 1:
                if (w->waitForFrames (1, 3000))
                    ++drawnWindows;

                w->remove (*panels[0]);
                w->remove (*panels[2]);
                w->add (std::make_unique<zov::PaintedPanel> (juce::Colours::blue, juce::Colours::white, 1.0f), { 10, 60, 30, 30 });
                w->add (std::make_unique<zov::CachedImage>(), { 60, 60, 30, 30 }).toFrontCached();
                w->waitForFrames (2, 3000);
                break;

            default:
            {
                std::thread producer ([&drawer]
                {
                    for (int n = 0; n < 20; ++n)
                    {
                        juce::Path p;
                        p.startNewSubPath (0, (float) n);
                        p.lineTo (200, (float) (100 - n));
                        drawer.clearPaths();
                        drawer.pushPath (zov::RenderedPath (p, 3, 0, juce::Colours::white, 0.004f, 0.01f));
                        drawer.publishPaths();
                    }
                });

                if (w->waitForFrames (1, 3000))
                    ++drawnWindows;

                w->remove (*panels[1]);
                producer.join();
                break;
            }
        }

        w.reset();
    }

    finished = true;
    watchdog.join();
    EXPECT_GE (drawnWindows, 30);
}

TEST (OpenGLWindow, JobsQueueJobsAndRemovalJobsOutliveTheirTargets)
{
    REQUIRE_DISPLAY();

    StandInWindow w (200, 150);
    auto& panel = w.add (std::make_unique<zov::PaintedPanel> (juce::Colours::green, juce::Colours::white, 1.0f), { 0, 0, 100, 100 });
    auto& other = w.add (std::make_unique<zov::PaintedPanel> (juce::Colours::blue, juce::Colours::white, 1.0f), { 100, 0, 100, 100 });
    w.open();
    settle (w);

    std::atomic<int> firstFrame { -1 }, secondFrame { -1 };
    w.windowContext.addGLJob ([&] (juce::OpenGLContext&)
    {
        firstFrame = w.frames.load();
        w.windowContext.addGLJob ([&] (juce::OpenGLContext&) { secondFrame = w.frames.load(); });
    });

    // A removal whose target is destroyed before its job runs: the job finds nothing.
    w.windowContext.removeRenderingTarget (&other);
    EXPECT_FALSE (w.windowContext.hasRenderingTarget (&other));
    w.remove (other);

    ASSERT_TRUE (zov_test::pumpMessagesUntil ([&] { return secondFrame.load() >= 0; }, 5000));
    EXPECT_GT (secondFrame.load(), firstFrame.load()) << "a job queued by a job runs in a later frame";

    // A removal whose target lives on: it is closed and forgets its master on the render thread.
    w.windowContext.removeRenderingTarget (&panel);
    ASSERT_TRUE (zov_test::pumpMessagesUntil ([&] { return panel.master == nullptr; }, 5000));
    EXPECT_FALSE (panel.openGLContextLive.load());
    EXPECT_TRUE (w.waitForFrames (3));
}

TEST (OpenGLWindow, LineDrawerLeavingAnAttachedContextFreesItsGLObjects)
{
    REQUIRE_DISPLAY();
    using namespace juce::gl;

    StandInWindow w (200, 150);
    auto& drawer = w.add (std::make_unique<zov::OpenGLLineDrawer>(), { 0, 0, 200, 150 });
    w.open();
    settle (w);

    // On the render thread: which of the drawer's GL objects exist.
    const auto existing = [&w] (GLuint program, GLuint vertexArray, GLuint buffer)
    {
        std::atomic<int> found { -1 };
        w.windowContext.addGLJob ([&] (juce::OpenGLContext&)
        {
            found = (glIsProgram (program) ? 1 : 0) + (glIsVertexArray (vertexArray) ? 2 : 0) + (glIsBuffer (buffer) ? 4 : 0);
        });
        EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return found.load() >= 0; }, 5000));
        return found.load();
    };

    std::atomic<bool> read { false };
    GLuint program = 0, vertexArray = 0, buffer = 0;
    w.windowContext.addGLJob ([&] (juce::OpenGLContext&)
    {
        program = drawer.program;
        vertexArray = drawer.vertexArray;
        buffer = drawer.vertexBuffer;
        read = true;
    });
    ASSERT_TRUE (zov_test::pumpMessagesUntil ([&] { return read.load(); }, 5000));
    ASSERT_EQ (existing (program, vertexArray, buffer), 7) << "the drawer drew with its program, vertex array and buffer";

    w.remove (drawer);
    EXPECT_EQ (existing (program, vertexArray, buffer), 0) << "deleted once the drawer is gone, not when the context closes";
    EXPECT_TRUE (w.windowContext.context.isAttached());
    EXPECT_TRUE (w.waitForFrames (3));
}

namespace
{
/** Heap bytes in use by the whole process: every thread's arena and the blocks
    mapped on their own, without what the allocator keeps free. */
double heapMiBInUse()
{
    const auto info = mallinfo2();
    return (double) (info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}
} // namespace

TEST (OpenGLWindow, ContextClosedAsItIsCreatedKeepsNoWindowBuffers)
{
    REQUIRE_DISPLAY();

    // The message thread stays busy until the render thread has created the
    // context, as a host's can be while a window opens, so the first frame cannot
    // take the message-manager lock; then the window closes. Each window's
    // multisampled buffers and its context take a few MiB in the GL driver.
    const auto openAndCloseAtCreation = []
    {
        StandInWindow w (200, 150);
        const auto generation = w.windowContext.contextGeneration.load();
        w.open ({ 1640, 240 });

        const auto deadline = juce::Time::getMillisecondCounter() + 10000;

        while (w.windowContext.contextGeneration.load() == generation && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (1);

        EXPECT_NE (w.windowContext.contextGeneration.load(), generation) << "the context was created";
        w.close();
    };

    // The first window loads the driver and fills its caches.
    openAndCloseAtCreation();
    const auto before = heapMiBInUse();

    for (int i = 0; i < 10; ++i)
        openAndCloseAtCreation();

    EXPECT_LT (heapMiBInUse() - before, 2.0) << "memory kept by 10 windows";
}

TEST (RendererProbe, WindowsDrawInSoftwareOnlyOnASoftwareRasteriserUnlessAFixedWayIsChosen)
{
    using zov::RendererProbe::Renderer;
    using zov::RendererProbe::WindowDrawing;

    struct Case { Renderer renderer; WindowDrawing drawing; bool openGL; };
    const Case cases[] = {
        { Renderer::accelerated, WindowDrawing::byRenderer, true },
        { Renderer::unknown,     WindowDrawing::byRenderer, true },
        { Renderer::software,    WindowDrawing::byRenderer, false },
        { Renderer::software,    WindowDrawing::openGL,     true },
        { Renderer::accelerated, WindowDrawing::software,   false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zov::RendererProbe::windowsUseOpenGL (c.renderer, c.drawing), c.openGL)
            << (int) c.renderer << " " << (int) c.drawing;
}
