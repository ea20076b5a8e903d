#include "../processor/ProcessorFixture.h"
#include "../rendering/RenderTestSupport.h"

#include <editor/QbxFilterPlotter.h>

namespace
{
constexpr int renderWidth = 600, renderHeight = 200;

// The plot as the editor sets it up: over a real processor, on the axes of the
// cutoff and band-gain parameters, with all five bands registered.
struct QbxFilterPlotterTest : quillon_test::ProcessorFixture
{
    QbxFilterPlotterTest()
    {
        plot.plotter.frequencyRange = processor->parameters.getParameterRange (cutoffNames[0]);
        plot.plotter.gainRange = processor->parameters.getParameterRange (ParameterIDs::ofBand (0, ParameterIDs::bandGain));

        for (auto* band : processor->bands)
            plot.addBand (band);

        // The render area the OpenGL side would give the plot and its plotter.
        for (auto* c : { static_cast<zov::OpenGLContextClipper*> (&plot), static_cast<zov::OpenGLContextClipper*> (&plot.plotter) })
            c->setClipperRectangles ({ 0, 0, renderWidth, renderHeight }, { 0, 0, renderWidth, renderHeight });

        processor->resendStateForEditor();
    }

    // The plot goes before the processor that owns its bands, as the editor does.
    void TearDown() override
    {
        plotHolder.reset();
        ProcessorFixture::TearDown();
    }

    void setTree (const juce::Identifier& property, int value) { processor->rootTree.setProperty (property, value, nullptr); }

    void listen (int band)
    {
        setTree (currentBandIndexIdt, band == Bands::none ? 0 : band);
        setTree (keyListenBandIdt, band);
    }

    void paintPass()
    {
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (image);
        plot.cachedImagePaint (g, image.getBounds());
    }

    /** Whether the change check asked for a redraw. */
    bool checkAsksForRedraw()
    {
        plot.repaintRequested = false;
        plot.checkForChanges();
        return plot.repaintRequested.load();
    }

    /** The line the plotter draws over the band's own detector response. */
    juce::Path expectedLine (int band)
    {
        plot.plotter.setPixelWidth (renderWidth);
        plot.plotter.resetMagnitudes();
        processor->bands[band]->getFrequencyResponse (plot.plotter);
        auto path = plot.plotter.createPath();
        plot.plotter.resetMagnitudes();
        return path;
    }

    std::unique_ptr<QbxFilterPlotter> plotHolder = std::make_unique<QbxFilterPlotter> (processor->rootTree);
    QbxFilterPlotter& plot = *plotHolder;
};

TEST_F (QbxFilterPlotterTest, IsSetUpAsAnOverlayWithItsPlotterOnlyBuildingTables)
{
    EXPECT_TRUE (plot.plotter.areOwnPathsOff());
    EXPECT_TRUE (plot.isPaintingUnclipped());
    bool self = true, children = true;
    plot.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
    EXPECT_EQ (plot.plotter.getNumFilters(), 10u);

    // The tree's current values arrive with the editor's re-send.
    EXPECT_EQ (plot.currentBand.load(), 0);
    EXPECT_EQ (plot.keyListenBand, Bands::none);
    EXPECT_FALSE (plot.keyListening.load());

    listen (3);
    EXPECT_EQ (plot.currentBand.load(), 3);
    EXPECT_EQ (plot.keyListenBand, 3);
    EXPECT_TRUE (plot.keyListening.load());
}

TEST_F (QbxFilterPlotterTest, PlotterAndLineDrawerAreSiblingsWithThePlotsBounds)
{
    // A plot of its own, gone before the master it joins.
    zov_test::HeadlessMaster master;
    QbxFilterPlotter plot (processor->rootTree);
    plot.addCachedAndMakeVisible (&master, &master, true);
    plot.setBounds (30, 40, 500, 250);

    for (auto* c : { static_cast<juce::Component*> (&plot.plotter), static_cast<juce::Component*> (&plot.lineDrawer) })
    {
        EXPECT_EQ (c->getParentComponent(), &master);
        EXPECT_TRUE (c->isVisible());
        EXPECT_EQ (c->getBounds(), plot.getBounds());
    }

    // The plotter's own drawer stays its child, drawn with it.
    EXPECT_EQ (plot.plotter.lineDrawer.getParentComponent(), &plot.plotter);
    EXPECT_EQ (plot.plotter.lineDrawer.master, &master);
    EXPECT_EQ (plot.plotter.lineDrawer.getBounds(), juce::Rectangle<int> (0, 0, 500, 250));

    plot.setTopLeftPosition (10, 12);
    EXPECT_EQ (plot.lineDrawer.getBounds(), plot.getBounds());
}

TEST_F (QbxFilterPlotterTest, PaintPassDrawsTheCurrentBandOnlyWhileKeyListening)
{
    struct Case
    {
        const char* name;
        int currentBand, keyListenBand;
        int drawnBand; // Bands::none: an empty set
    };

    const Case cases[] = {
        { "no key-listen", 1, Bands::none, Bands::none },
        { "band 2 key-listened", 1, 1, 1 },
        { "the displayed band is drawn", 3, 1, 3 },
        { "highest band", 4, 4, 4 },
        { "band index past the list", 7, 2, Bands::none },
        { "negative band index", -3, 2, Bands::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setTree (currentBandIndexIdt, c.currentBand);
        setTree (keyListenBandIdt, c.keyListenBand);
        plot.lineDrawer.pathsChanged = false;

        paintPass();

        EXPECT_TRUE (plot.lineDrawer.pathsChanged.load());
        EXPECT_TRUE (plot.lineDrawer.pendingPaths.isEmpty());
        EXPECT_EQ (plot.getBandToDraw(), c.drawnBand);

        if (c.drawnBand == Bands::none)
        {
            EXPECT_TRUE (plot.lineDrawer.drawnPaths.isEmpty());
            continue;
        }

        ASSERT_EQ (plot.lineDrawer.drawnPaths.size(), 1);
        const auto& drawn = *plot.lineDrawer.drawnPaths[0];
        EXPECT_EQ (drawn.drawCalls.front().colour, juce::Colour (0xffffffff));
        EXPECT_EQ (drawn.drawCalls.front().primitive, zov::GLDraw::lineStrip);
        EXPECT_EQ (drawn.path.toString(), expectedLine (c.drawnBand).toString());

        // The magnitudes are left at 1 for the next evaluation.
        for (int i = 0; i < plot.plotter.getNumPoints(); ++i)
            ASSERT_EQ (plot.plotter.getMagnitudes()[i], 1.0);
    }
}

TEST_F (QbxFilterPlotterTest, LineFollowsTheBandsDetectorResponse)
{
    prepare (48000.0);
    listen (1);
    paintPass();
    ASSERT_EQ (plot.lineDrawer.drawnPaths.size(), 1);
    const auto& path = plot.lineDrawer.drawnPaths[0]->path;

    // Band 2 listens between 60 and 350 Hz: the line lies near 0 dB (half the
    // height) in its middle and far below it an octave and more outside.
    const auto yAt = [&] (double hz)
    {
        const auto x = plot.plotter.frequencyRange.convertTo0to1 ((float) hz) * (float) renderWidth;
        juce::Path::Iterator it (path);
        float y = 0.0f;
        while (it.next())
            if (it.x1 <= x)
                y = it.y1;
        return y;
    };

    EXPECT_NEAR (yAt (145.0), renderHeight * 0.5f, renderHeight * 0.05f);
    EXPECT_GT (yAt (20.0), renderHeight * 0.6f);
    EXPECT_GT (yAt (2000.0), renderHeight * 0.6f);
}

TEST_F (QbxFilterPlotterTest, ChangeCheckWatchesOnlyTheDrawnBand)
{
    // Preparing raises every detector filter's response flag, as a new sample rate does.
    prepare (48000.0);
    paintPass();
    EXPECT_FALSE (checkAsksForRedraw()) << "nothing is drawn without key-listening";

    listen (1);
    EXPECT_TRUE (checkAsksForRedraw()) << "a new band to draw";
    paintPass();
    EXPECT_FALSE (checkAsksForRedraw()) << "the other bands' raised flags must not repaint forever";
    EXPECT_FALSE (checkAsksForRedraw());

    // A cutoff of bands 4 and 5 changes only their detectors.
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    set (cutoffNames[3], 9000.0f);
    process (block);
    EXPECT_FALSE (checkAsksForRedraw());

    // One of band 2's cutoffs: its detector's response changed.
    set (cutoffNames[1], 500.0f);
    process (block);
    EXPECT_TRUE (checkAsksForRedraw());
    paintPass();
    EXPECT_FALSE (checkAsksForRedraw());

    // Another band displayed while listening, and key-listen ending: redraws.
    setTree (currentBandIndexIdt, 2);
    EXPECT_TRUE (checkAsksForRedraw());
    paintPass();
    EXPECT_FALSE (checkAsksForRedraw());
    setTree (keyListenBandIdt, Bands::none);
    EXPECT_TRUE (checkAsksForRedraw());
    paintPass();
    EXPECT_FALSE (checkAsksForRedraw());
    EXPECT_TRUE (plot.lineDrawer.drawnPaths.isEmpty());
}

TEST_F (QbxFilterPlotterTest, SoftwarePaintRunsThePassAndDrawsNothingItself)
{
    plot.setBounds (0, 0, 300, 100);
    listen (2);

    const auto snapshot = plot.createComponentSnapshot (plot.getLocalBounds());
    EXPECT_EQ (plot.lineDrawer.drawnPaths.size(), 1);

    for (int y = 0; y < snapshot.getHeight(); y += 7)
        for (int x = 0; x < snapshot.getWidth(); x += 7)
            ASSERT_EQ (snapshot.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}
} // namespace
