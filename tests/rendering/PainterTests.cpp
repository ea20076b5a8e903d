/*
 * Checks the sizes, clipping and reuse of cached images, then the flags behind timed repaints,
 * without a window or an OpenGL context. The geometry tests run tables of cases through static
 * functions. The cached-image tests call the painter directly and inspect the image it holds,
 * while the owning component records calls of the paint function. The timed tests set the
 * painter's atomic flags by hand and then drive the shared manager with tick(), so they do not
 * wait for a real timer; a flag has to be set before the tick that should see it.
 */
#include <zov_tools/include_zov_tools.h>
#include <gtest/gtest.h>

namespace
{
// A component drawn through a painter whose paint function records its calls.
struct PaintedThing : juce::Component
{
    PaintedThing()
    {
        // The constructor body runs after the painter, the counter and the area are initialised,
        // so bounds handling set off by the new size finds them ready.
        setSize (40, 30);
    }

    // The lambda captures this, so paint calls land in this component's own counters. A test that
    // assigns another paintFunction stops the counting.
    zov::CachedImagePainter painter { *this, [this] (juce::Graphics& g, juce::Rectangle<int> area)
    {
        ++paints;
        lastArea = area;
        g.fillAll (juce::Colours::red);
    } };

    int paints = 0;
    juce::Rectangle<int> lastArea;
};

// A timed painter that counts the JUCE repaints it causes.
struct CountingPainter : zov::TimedPainter<juce::Component>
{
    CountingPainter() { setSize (20, 20); }
    void paint (juce::Graphics&) override {}
    int repaints = 0;

    // Counts from the flags: a tick is a repaint when a request was waiting and software painting
    // is on.
    void handlePaint() override
    {
        // Read before the base call, because serving a request clears the flag. Read afterwards,
        // it would be false and no repaint would be counted.
        const auto before = repaintRequested.load();
        zov::TimedPainter<juce::Component>::handlePaint();

        if (softwarePainting.load() && before)
            ++repaints;
    }
};
} // namespace

TEST (ImageGeometry, NeededImageSizes)
{
    struct Case { juce::Rectangle<int> bounds; bool gl; float scale; juce::Point<int> expected; };
    // With OpenGL each side is divided by the scale; in software the scale is ignored. An empty
    // side counts as 10 before the division, so in the last case width 0 gives 10 / 0.5 = 20 while
    // height 40 gives 40 / 0.5 = 80.
    const Case cases[] = {
        { { 0, 0, 0, 0 }, false, 1.0f, { 10, 10 } },
        { { 0, 0, 0, 0 }, true, 1.0f, { 10, 10 } },
        { { 5, 5, 300, 100 }, true, 2.0f, { 150, 50 } },
        { { 0, 0, 101, 10 }, true, 1.5f, { 67, 7 } },   // 67.33 and 6.67
        { { 0, 0, 5, 3 }, true, 2.0f, { 2, 2 } },       // 2.5 -> 2 and 1.5 -> 2: halves to even
        { { 0, 0, 300, 100 }, false, 2.0f, { 300, 100 } },
        { { 0, 0, 0, 40 }, true, 0.5f, { 20, 80 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zov::ImageGeometry::neededImageSize (c.bounds, c.gl, c.scale), c.expected)
            << c.bounds.toString() << " gl " << c.gl << " scale " << c.scale;

    // Here one empty side replaces both sides: the height of 40 is dropped and the result is 25 by
    // 25, unlike neededImageSize, which treats each side separately.
    EXPECT_EQ (zov::ImageGeometry::contextImageSize ({ 0, 0, 0, 40 }), juce::Point<int> (25, 25));
    EXPECT_EQ (zov::ImageGeometry::contextImageSize ({ 3, 4, 60, 40 }), juce::Point<int> (60, 40));
}

TEST (ImageGeometry, ClipExclusions)
{
    using R = juce::Rectangle<int>;
    struct Case { R bounds, clip; float scale; std::vector<R> expected; };
    // Bounds and clip have y pointing up, while the resulting rectangles are in image pixels with
    // row 0 at the top. In the last case the bounds reach 20 below the clip and 40 above it; at
    // scale 2 the 50-row image loses rows from 50 - 10 = 40 down and the first 40 / 2 = 20 rows.
    // Results are expected in the order left, right, bottom, top.
    const Case cases[] = {
        // Empty clips exclude nothing.
        { { 0, 0, 100, 100 }, { 0, 0, 0, 50 }, 1.0f, {} },
        { { 0, 0, 100, 100 }, { 0, 0, 50, 0 }, 1.0f, {} },
        // Wholly inside.
        { { 10, 10, 20, 20 }, { 0, 0, 100, 100 }, 1.0f, {} },
        // Starts left of the clip: columns 0..9 of a half-size image.
        { { 10, 0, 100, 50 }, { 30, 0, 200, 50 }, 2.0f, { { 0, 0, 10, 99999 } } },
        // Ends right of the clip.
        { { 0, 0, 100, 50 }, { 0, 0, 60, 50 }, 1.0f, { { 60, 0, 99999, 99999 } } },
        // Lowest 20 pixels lie below the clip: rows from 80 down.
        { { 0, 0, 100, 100 }, { 0, 20, 100, 100 }, 1.0f, { { 0, 80, 99999, 99999 } } },
        // Top 30 pixels lie above the clip.
        { { 0, 50, 100, 100 }, { 0, 0, 100, 120 }, 1.0f, { { 0, 0, 99999, 30 } } },
        // Sticking out everywhere, scale 2.
        { { 0, 0, 100, 100 }, { 20, 20, 40, 40 }, 2.0f,
          { { 0, 0, 10, 99999 }, { 30, 0, 99999, 99999 }, { 0, 40, 99999, 99999 }, { 0, 0, 99999, 20 } } },
    };

    for (const auto& c : cases)
    {
        const auto result = zov::ImageGeometry::clipExclusions (c.bounds, c.clip, c.scale);
        // ASSERT leaves the test on a wrong count, so the loop below does not index rectangles
        // that the result does not have.
        ASSERT_EQ ((size_t) result.count, c.expected.size()) << c.bounds.toString() << " in " << c.clip.toString();

        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (result.rects[i], c.expected[i]) << c.bounds.toString() << " in " << c.clip.toString();
    }
}

TEST (CachedImagePainter, SoftwarePathReusesAndRepaintsTheOwnersImage)
{
    PaintedThing thing;
    auto& p = thing.painter;
    // The image is 20 by 20 although the component is 40 by 30. The paint area and the corner
    // pixel checked below rest on this size.
    EXPECT_EQ (p.image.getWidth(), 20);
    EXPECT_EQ (p.image.getHeight(), 20);
    EXPECT_TRUE (p.needsRedraw.load());
    EXPECT_FALSE (p.useOpenGL.load());

    // The first software redraw keeps the image the owner's bounds handling made.
    p.image.clear (p.image.getBounds(), juce::Colours::blue);
    // An Image is a handle to shared pixel data, so equal data pointers prove that the same image
    // was reused and not merely one of equal size.
    const auto* pixelsBefore = p.image.getPixelData();
    auto result = p.redrawImage (false, {}, {}, 1.0f);

    EXPECT_EQ (result.getPixelData(), pixelsBefore);
    EXPECT_EQ (thing.paints, 1);
    EXPECT_EQ (thing.lastArea, juce::Rectangle<int> (0, 0, 20, 20));
    // The last pixel of the image was blue before the redraw, so red here shows that painting
    // reached the far corner.
    EXPECT_EQ (result.getPixelAt (19, 19), juce::Colours::red);
}

TEST (CachedImagePainter, RecreateInSoftwareTakesTheOwnersSizeAndClearsFirst)
{
    PaintedThing thing;
    auto& p = thing.painter;
    p.paintFunction = [] (juce::Graphics& g, juce::Rectangle<int>) { g.setColour (juce::Colours::white); g.fillRect (0, 0, 5, 5); };

    // In software the passed bounds of 300 by 100 and the scale of 2 do not set the size; the
    // component's own 40 by 30 does.
    auto image = p.redrawImage (true, { 0, 0, 300, 100 }, { 0, 0, 10, 10 }, 2.0f);
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 40, 30));

    // Painted pixels of the last redraw do not survive the next one.
    p.paintFunction = [] (juce::Graphics&, juce::Rectangle<int>) {};
    image = p.redrawImage (true, { 0, 0, 300, 100 }, {}, 1.0f);
    // This pixel lies inside the 5 by 5 white square of the first redraw, and the second paint
    // function draws nothing, so only clearing can make it transparent.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
}

TEST (CachedImagePainter, OpenGLImageThatCannotBeMadeIsLeftUnpainted)
{
    // Without a current OpenGL context no frame buffer can be made: the painter is
    // left without an image and must not paint.
    PaintedThing thing;
    auto& p = thing.painter;
    p.useOpenGL = true;

    const auto image = p.redrawImage (true, { 0, 0, 300, 100 }, {}, 2.0f);
    EXPECT_FALSE (image.isValid());
    EXPECT_EQ (thing.paints, 0);

    p.resetOpenGLImage ({ 0, 0, 0, 40 });
    EXPECT_FALSE (p.image.isValid());
}

TEST (CachedImagePainter, BackToSoftwareKeepsTheSizeAndClears)
{
    PaintedThing thing;
    auto& p = thing.painter;
    // 33 by 17 matches neither the component nor the starting image, so finding it again after the
    // reset shows that the size came from the old image.
    p.image = zov::CachedImagePainter::makeSoftwareImage (33, 17, true);
    p.image.clear (p.image.getBounds(), juce::Colours::green);

    p.resetOpenGLImage();
    ASSERT_TRUE (p.image.isValid());
    EXPECT_EQ (p.image.getBounds(), juce::Rectangle<int> (0, 0, 33, 17));
    EXPECT_EQ (p.image.getPixelAt (5, 5).getARGB(), 0u);
}

TEST (TimedPainter, RequestsBetweenTicksGiveOneRepaint)
{
    CountingPainter painter;
    auto& manager = painter.getManager();

    // A request is a flag and not a counter, so ten of them leave the same state as one. The
    // second tick must then find nothing to do.
    for (int i = 0; i < 10; ++i)
        painter.repaintRequested = true;

    manager.tick();
    manager.tick();
    EXPECT_EQ (painter.repaints, 1);
    EXPECT_FALSE (painter.repaintRequested.load());
}

TEST (TimedPainter, NoRepaintWhileDrawnByOpenGL)
{
    CountingPainter painter;
    auto& manager = painter.getManager();
    // A request made while OpenGL draws is held, not dropped: it outlasts five ticks and is served
    // once software painting is back on.
    painter.softwarePainting = false;
    painter.repaintRequested = true;

    for (int i = 0; i < 5; ++i)
        manager.tick();

    EXPECT_EQ (painter.repaints, 0);
    EXPECT_TRUE (painter.repaintRequested.load());

    painter.softwarePainting = true;
    manager.tick();
    manager.tick();
    EXPECT_EQ (painter.repaints, 1);
}

TEST (TimedPainter, SharesOneManagerThatGoesWithTheLastPainter)
{
    {
        // Both painters are destroyed at the end of this block, so the size of 1 seen by the next
        // painter shows that neither entry was left behind.
        CountingPainter a;
        CountingPainter b;
        EXPECT_EQ (&a.getManager(), &b.getManager());
        EXPECT_EQ (a.getManager().size(), 2u);
        EXPECT_EQ (a.getManager().getClock().getTimerInterval(), 33);
    }

    CountingPainter c;
    EXPECT_EQ (c.getManager().size(), 1u);
}
