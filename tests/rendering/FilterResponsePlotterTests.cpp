#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include <thread>

namespace
{
// A filter with a flat response of the given gain.
struct FlatFilter : zov::FilterWithDrawableResponse
{
    explicit FlatFilter (double gainToApply, bool combined = true, bool variant = false)
    {
        inCombinedCurve = combined;
        filled = variant;
        firstColour = juce::Colours::red;
        secondColour = juce::Colours::blue;
        responseFunction = [this, gainToApply] (const double*, double* magnitudes, double*, int count)
        {
            responseChanged.store (false);
            ++calls;
            for (int i = 0; i < count; ++i)
                magnitudes[i] *= gainToApply;
        };
    }

    std::atomic<int> calls { 0 };
};

std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });
    return points;
}

void expectPoints (const juce::Path& path, const std::vector<juce::Point<float>>& expected)
{
    const auto points = pointsOf (path);
    ASSERT_EQ (points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_LT (points[i].getDistanceFrom (expected[i]), 1.0e-3f) << i << ": " << points[i].toString();
}

// The render area the OpenGL side would set: width x height pixels.
void setRenderSize (zov::FilterResponsePlotter& plotter, int width, int height)
{
    plotter.setClipperRectangles ({ 0, 0, width, height }, { 0, 0, width, height });
}

double editorFrequencyAt (double proportion)
{
    return 20.0 + 19980.0 * (std::pow (2.0, 10.0 * proportion) - 1.0) / 1023.0;
}

TEST (FilterResponsePlotter, IsAComponentWithItsOwnLineDrawer)
{
    zov::FilterResponsePlotter plotter;
    EXPECT_EQ (plotter.getName(), "filterResponsePlotter");
    EXPECT_EQ (plotter.lineDrawer.getName(), "Line Drawer for Filter Response Plotter");
    EXPECT_EQ (plotter.lineDrawer.getParentComponent(), &plotter);
    EXPECT_TRUE (plotter.lineDrawer.isVisible());
    EXPECT_EQ (plotter.lineDrawer.parent, &plotter);
    EXPECT_EQ (plotter.lineColour, juce::Colour (0xffffffff));
    EXPECT_EQ (plotter.getNumPoints(), 300);
    EXPECT_FALSE (plotter.isUpdatePending());

    bool self = true, children = true;
    plotter.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);

    // A resize hands the drawer the whole area, drops its paths and asks for new ones.
    plotter.lineDrawer.pushPath (zov::RenderedPath (juce::Path(), juce::Colours::white));
    plotter.lineDrawer.publishPaths();
    plotter.setBounds (10, 20, 300, 100);
    EXPECT_EQ (plotter.lineDrawer.getBounds(), juce::Rectangle<int> (0, 0, 300, 100));
    EXPECT_TRUE (plotter.lineDrawer.drawnPaths.isEmpty());
    EXPECT_TRUE (plotter.isUpdatePending());
}

TEST (FilterResponsePlotter, PointTableFollowsThePixelWidth)
{
    zov::FilterResponsePlotter plotter;

    struct Case
    {
        int width, points;
    };

    // Ten octaves over the constructor's 20 .. 22000 Hz.
    for (const auto& c : { Case { 600, 300 }, Case { 1001, 500 }, Case { 3, 1 }, Case { 1, 0 }, Case { 0, 0 }, Case { 64, 32 } })
    {
        SCOPED_TRACE (c.width);
        plotter.setPixelWidth (c.width);
        ASSERT_EQ (plotter.getNumPoints(), c.points);

        for (int i = 0; i < c.points; ++i)
        {
            const auto p = (double) i / c.points;
            EXPECT_NEAR (plotter.getFrequencies()[i], 20.0 + 21980.0 * (std::pow (2.0, 10.0 * p) - 1.0) / 1023.0, 0.05);
        }
    }

    plotter.setPixelWidth (600);
    EXPECT_NEAR (plotter.getFrequencies()[150], 686.06, 0.01);

    // The editor's range (the cutoffs' 20 .. 20000 Hz) is picked up although the
    // point count stays.
    plotter.frequencyRange = zov::makeLogarithmicRange (20.0f, 20000.0f);
    plotter.setPixelWidth (600);
    for (const auto& [index, hz] : { std::pair { 0, 20.0 }, { 30, 39.53 }, { 150, 625.45 }, { 270, 10000.23 } })
        EXPECT_NEAR (plotter.getFrequencies()[index], hz, 0.01) << index;

    // 1750 pixels: 875 points, the last one short of the range's end.
    plotter.setPixelWidth (1750);
    ASSERT_EQ (plotter.getNumPoints(), 875);
    EXPECT_NEAR (plotter.getFrequencies()[874], 19842.2, 0.05);
    EXPECT_NEAR (plotter.getFrequencies()[874], editorFrequencyAt (874.0 / 875.0), 0.01);

    // The same count leaves the tables alone; 1751 (875.5 points) refills them with
    // the same frequencies; new entries start at 1.
    plotter.getMagnitudes()[0] = 0.5;
    const std::vector<double> before (plotter.getFrequencies(), plotter.getFrequencies() + 875);
    plotter.setPixelWidth (1751);
    ASSERT_EQ (plotter.getNumPoints(), 875);
    EXPECT_EQ (plotter.getMagnitudes()[0], 0.5);
    EXPECT_EQ (std::vector<double> (plotter.getFrequencies(), plotter.getFrequencies() + 875), before);
    plotter.setPixelWidth (1754);
    EXPECT_EQ (plotter.getMagnitudes()[0], 0.5);
    EXPECT_EQ (plotter.getMagnitudes()[876], 1.0);
}

TEST (FilterResponsePlotter, GainMappingPutsOutOfRangeGainsOutsideThePlot)
{
    struct Case
    {
        const char* range;
        float dB, proportion;
    };

    // The constructor's -18 .. 18 dB and the editor's band-gain range (-70 .. 18 dB,
    // skewed so that 0 dB sits at the middle).
    juce::NormalisableRange<float> plain (-18.0f, 18.0f), bandGain (-70.0f, 18.0f, 0.1f, 3.0289392f);

    const Case cases[] = {
        { "plain", 0.0f, 0.5f },           { "plain", -18.0f, -0.5f },      { "plain", -120.0f, -0.5f },
        { "plain", 6.0f, 24.0f / 36.0f },  { "plain", -9.0f, 0.25f },       { "plain", 18.0f, 1.5f },
        { "plain", 40.0f, 1.5f },          { "band gain", 0.0f, 0.5f },     { "band gain", -70.0f, -0.5f },
        { "band gain", -80.0f, -0.5f },    { "band gain", 18.0f, 1.5f },    { "band gain", 24.0f, 1.5f },
        { "band gain", -20.0f, bandGain.convertTo0to1 (-20.0f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.range) + " " + juce::String (c.dB) + " dB");
        auto& range = juce::String (c.range) == "plain" ? plain : bandGain;
        EXPECT_NEAR (zov::FilterResponsePlotter::mapGainToProportion (juce::Decibels::decibelsToGain (c.dB, -1000.0f), range),
                     c.proportion, 1.0e-4f);
    }

    // Silence and nonsense magnitudes count as -100 dB.
    for (const auto magnitude : { 0.0f, -1.0f, 1.0e-9f })
        EXPECT_EQ (zov::FilterResponsePlotter::mapGainToProportion (magnitude, plain), -0.5f) << magnitude;
}

TEST (FilterResponsePlotter, PathsLeaveOutTheFirstAndLastPoint)
{
    zov::FilterResponsePlotter plotter;
    setRenderSize (plotter, 8, 100);
    plotter.setPixelWidth (8);
    ASSERT_EQ (plotter.getNumPoints(), 4);

    const double magnitudes[] = { 0.01, juce::Decibels::decibelsToGain (9.0), juce::Decibels::decibelsToGain (-9.0), 10.0 };
    std::copy (std::begin (magnitudes), std::end (magnitudes), plotter.getMagnitudes());

    // y = (1 - proportion) x height over -18 .. 18 dB: +9 dB at 25, -9 dB at 75.
    expectPoints (plotter.createPath(), { { 0, 25 }, { 1, 25 }, { 2, 25 }, { 4, 75 } });
    // Each point after the second drops to the half-height line; the strip ends at
    // x = pixelStep x count with the last point's value (+20 dB: half a height above).
    expectPoints (plotter.createTriangulatedPath(), { { 0, 25 }, { 1, 25 }, { 4, 75 }, { 4, 50 }, { 6, -50 }, { 6, 50 }, { 8, -50 } });

    // A flat response over the editor's gain range lies at half the height.
    plotter.gainRange = juce::NormalisableRange<float> (-70.0f, 18.0f, 0.1f, 3.0289392f);
    setRenderSize (plotter, 600, 200);
    plotter.setPixelWidth (600);
    plotter.resetMagnitudes();
    const auto flat = pointsOf (plotter.createPath());
    ASSERT_EQ (flat.size(), 300u);
    EXPECT_EQ (flat.back().x, 2.0f * 298.0f);
    for (const auto& p : flat)
        ASSERT_NEAR (p.y, 100.0f, 1.0e-3f);

    // At or beyond the range's ends a point lies half a height outside the plot.
    plotter.getMagnitudes()[5] = juce::Decibels::decibelsToGain (-70.0);
    plotter.getMagnitudes()[6] = juce::Decibels::decibelsToGain (18.0);
    const auto outside = pointsOf (plotter.createPath());
    EXPECT_NEAR (outside[6].y, 300.0f, 1.0e-3f);
    EXPECT_NEAR (outside[7].y, -100.0f, 1.0e-3f);
}

TEST (FilterResponsePlotter, FewerThanTwoPointsGiveEmptyPaths)
{
    zov::FilterResponsePlotter plotter;
    setRenderSize (plotter, 3, 100);

    for (const auto width : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE (width);
        plotter.setPixelWidth (width);
        EXPECT_TRUE (plotter.createPath().isEmpty());
        EXPECT_TRUE (plotter.createTriangulatedPath().isEmpty());
    }

    plotter.setPixelWidth (4);
    EXPECT_EQ (pointsOf (plotter.createPath()).size(), 2u);
    EXPECT_EQ (pointsOf (plotter.createTriangulatedPath()).size(), 3u);
}

// A plotter with four filters whose worker passes a test makes by hand.
struct PassRig
{
    PassRig()
    {
        setRenderSize (plotter, 200, 100);
        for (auto* f : { &half, &quarter, &outside, &variant })
            plotter.addFilter (f);
    }

    int evaluations() const { return half.calls + quarter.calls + outside.calls + variant.calls; }

    std::vector<juce::Colour> drawnColours()
    {
        std::vector<juce::Colour> colours;
        for (auto* p : plotter.lineDrawer.drawnPaths)
            colours.push_back (p->drawCalls.front().colour);
        return colours;
    }

    // Declared before the plotter: the worker may make a pass until the plotter has left.
    FlatFilter half { 0.5 }, quarter { 0.25 }, outside { 0.1, false }, variant { 0.8, true, true };
    zov::FilterResponsePlotter plotter;
    // Keeps the shared worker out of the way.
    const juce::ScopedLock pausedWorker { plotter.getWorker().getPassLock() };
};

TEST (FilterResponsePlotter, PassesBuildPathsOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        bool visible, update, pathsOff, fills;
        std::vector<juce::Colour> colours; // drawn, in order
    };

    const auto white = juce::Colour (0xffffffff);
    const Case cases[] = {
        { "nothing changed", true, false, false, false, {} },
        { "hidden", false, true, false, false, {} },
        { "combined line", true, true, false, false, { white } },
        { "own paths off", true, true, true, false, {} },
        // Own curves: plain ones (second colour) before variant ones (first colour).
        { "with fills", true, true, false, true, { juce::Colours::blue, juce::Colours::blue, juce::Colours::blue, juce::Colours::red, white } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PassRig rig;
        rig.plotter.lineDrawer.pushPath (zov::RenderedPath (juce::Path(), juce::Colours::green));
        rig.plotter.lineDrawer.publishPaths();
        rig.plotter.lineDrawer.pathsChanged = false;

        rig.plotter.glVisible = c.visible;
        rig.plotter.markNeedsUpdate();
        if (! c.update)
            rig.plotter.updatePaths(); // takes the pending update
        const auto evaluationsBefore = rig.evaluations();
        rig.plotter.lineDrawer.pathsChanged = false;
        if (c.update)
            rig.plotter.markNeedsUpdate();
        if (c.pathsOff)
            rig.plotter.disableOwnPaths();
        rig.plotter.setDrawFilterFills (c.fills);

        rig.plotter.updatePaths();

        if (c.colours.empty())
        {
            // Nothing evaluated, nothing built, nothing new for the render thread.
            EXPECT_EQ (rig.evaluations(), evaluationsBefore);
            EXPECT_FALSE (rig.plotter.lineDrawer.pathsChanged.load());
            EXPECT_TRUE (rig.plotter.lineDrawer.pendingPaths.isEmpty());
            EXPECT_EQ (rig.plotter.lineDrawer.drawnPaths.size(), c.pathsOff ? 0 : 1);
            continue;
        }

        EXPECT_EQ (rig.drawnColours(), c.colours);
        EXPECT_TRUE (rig.plotter.lineDrawer.pathsChanged.load());
        EXPECT_FALSE (rig.plotter.isUpdatePending());

        // The combined line multiplies the filters in the combined line only, at one
        // point per two pixels of the render width.
        ASSERT_EQ (rig.plotter.getNumPoints(), 100);
        for (int i = 0; i < rig.plotter.getNumPoints(); ++i)
            ASSERT_NEAR (rig.plotter.getMagnitudes()[i], 0.5 * 0.25 * 0.8, 1.0e-12);
    }
}

TEST (FilterResponsePlotter, OwnPathsOffKeepsTheDrawerEmptyWhateverIsPending)
{
    PassRig rig;
    rig.plotter.disableOwnPaths();
    EXPECT_TRUE (rig.plotter.areOwnPathsOff());

    for (int pass = 0; pass < 3; ++pass)
    {
        rig.half.responseChanged = true;
        rig.plotter.markNeedsUpdate();
        rig.plotter.lineDrawer.pushPath (zov::RenderedPath (juce::Path(), juce::Colours::green));
        rig.plotter.updatePaths();

        EXPECT_TRUE (rig.plotter.lineDrawer.pendingPaths.isEmpty());
        EXPECT_TRUE (rig.plotter.lineDrawer.drawnPaths.isEmpty());
    }

    EXPECT_EQ (rig.evaluations(), 0);
}

TEST (FilterResponsePlotter, ChangeCheckNotesFilterChangesInARange)
{
    FlatFilter combined (0.5), outside (0.5, false), other (0.5);
    zov::FilterResponsePlotter plotter;
    plotter.addFilter (&combined);
    plotter.addFilter (&outside);
    plotter.addFilter (&other);

    EXPECT_FALSE (plotter.takeResponseChanges());

    // A filter outside the combined line is refreshed (count 0) and its flag taken;
    // one inside keeps its flag until its response is evaluated.
    outside.responseChanged = true;
    combined.responseChanged = true;
    EXPECT_TRUE (plotter.takeResponseChanges (0, 2));
    EXPECT_FALSE (outside.responseChanged.load());
    EXPECT_EQ (outside.calls.load(), 1);
    EXPECT_TRUE (combined.responseChanged.load());
    EXPECT_EQ (combined.calls.load(), 0);

    // Only the given range counts; a range past the list's end is cut short.
    combined.responseChanged = false;
    other.responseChanged = true;
    EXPECT_FALSE (plotter.takeResponseChanges (0, 2));
    EXPECT_TRUE (plotter.takeResponseChanges (2, 10));
    EXPECT_FALSE (plotter.takeResponseChanges (5, 10));
}

TEST (FilterResponsePlotter, FirstPlotterSetsTheWorkersInterval)
{
    zov::FilterResponsePlotter first;
    auto& worker = first.getWorker();
    EXPECT_TRUE (worker.contains (&first));
    EXPECT_EQ (worker.getInterval(), zov::FilterResponsePlotter::workerIntervalSeconds);

    {
        zov::FilterResponsePlotter second;
        EXPECT_EQ (&second.getWorker(), &worker);
        EXPECT_EQ (worker.size(), 2u);
    }

    EXPECT_EQ (worker.size(), 1u);
    EXPECT_EQ (worker.getInterval(), 0.05);
}

TEST (FilterResponsePlotter, FiltersCanBeAddedWhileTheWorkerDraws)
{
    // The real worker thread makes passes while the message thread registers filters.
    std::vector<std::unique_ptr<FlatFilter>> filters;
    zov::FilterResponsePlotter plotter;
    setRenderSize (plotter, 100, 50);

    for (int i = 0; i < 200; ++i)
    {
        filters.push_back (std::make_unique<FlatFilter> (1.0));
        plotter.addFilter (filters.back().get());
        plotter.markNeedsUpdate();
    }

    // Some later pass covers every filter and publishes its line.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while ((filters.back()->calls.load() == 0 || ! plotter.lineDrawer.pathsChanged.load())
           && juce::Time::getMillisecondCounter() < deadline)
    {
        plotter.markNeedsUpdate();
        std::this_thread::yield();
    }

    EXPECT_GT (filters.back()->calls.load(), 0);
    EXPECT_TRUE (plotter.lineDrawer.pathsChanged.load());
}
} // namespace
