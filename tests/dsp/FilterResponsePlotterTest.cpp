/*
 * Checks how zov::FilterResponsePlotter turns filter responses into drawable paths, and how
 * plotters share one worker that makes the passes. Filters multiply their gain into a magnitude
 * table with one entry for two pixels; a pass builds paths from it and hands them to a PathSink.
 * FlatFilter and RecordingSink stand in for both ends and count the calls. The worker runs on its
 * own thread, so tests either hold its pass lock or use atomics, and they declare sink and filters
 * before the plotter so that these outlive it.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include <thread>

namespace
{
// A filter with a flat response of the given gain.
struct FlatFilter : zov::FilterWithDrawableResponse
{
    explicit FlatFilter (double gainToApply, bool combined = true, bool isFilled = false)
    {
        inCombinedCurve = combined;
        filled = isFilled;
        firstColour = juce::Colours::red;
        secondColour = juce::Colours::blue;
        // The lambda captures this, so a filter must stay at its address while the plotter knows
        // it. It multiplies instead of assigning, so filters run over the same table combine into
        // their product. With a count of 0 it still clears the flag and counts the call but writes
        // nothing.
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

struct RecordingSink : zov::FilterResponsePlotter::PathSink
{
    void pushPath (juce::Path path, juce::Colour colour) override
    {
        // The worker thread may push while the test thread owns the sink, and push_back on a
        // shared vector needs the lock. The two counters are atomic and do without it.
        const juce::SpinLock::ScopedLockType sl (lock);
        pushed.push_back ({ path, colour });
    }

    void publishPaths() override { ++published; }
    void clearPaths() override { ++cleared; }

    juce::SpinLock lock;
    std::vector<std::pair<juce::Path, juce::Colour>> pushed;
    std::atomic<int> published { 0 }, cleared { 0 };
};

std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    // Keeps just the start and line points, which are enough for the straight-line paths compared
    // here.
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });
    return points;
}

TEST (FilterResponsePlotterTest, PointTableFollowsThePixelWidth)
{
    zov::FilterResponsePlotter plotter;
    EXPECT_EQ (plotter.getNumPoints(), 300);

    struct Case
    {
        int width, points;
    };

    // One point stands for two pixels, rounded down: 1001 pixels give 500 points, and a width of 1
    // gives none.
    for (const auto& c : { Case { 600, 300 }, Case { 1001, 500 }, Case { 1, 0 }, Case { 0, 0 }, Case { 64, 32 } })
    {
        SCOPED_TRACE (c.width);
        plotter.setPixelWidth (c.width);
        ASSERT_EQ (plotter.getNumPoints(), c.points);

        // Ten octaves over 20 .. 22000 Hz: p -> 20 + 21980 (2^(10 p) - 1) / 1023.
        for (int i = 0; i < c.points; ++i)
        {
            const auto p = (double) i / c.points;
            EXPECT_NEAR (plotter.getFrequencies()[i], 20.0 + 21980.0 * (std::pow (2.0, 10.0 * p) - 1.0) / 1023.0, 0.05);
        }
    }

    plotter.setPixelWidth (600);
    EXPECT_NEAR (plotter.getFrequencies()[0], 20.0, 1.0e-9);
    // Index 150 of 300 is p = 0.5, so 20 + 21980 x 31 / 1023 = 686.06 Hz.
    EXPECT_NEAR (plotter.getFrequencies()[150], 686.06, 0.01);

    // A replaced range (the editor uses the cutoffs' 20 .. 20000 Hz) is picked up
    // although the point count stays.
    plotter.frequencyRange = zov::makeLogarithmicRange (20.0f, 20000.0f);
    plotter.setPixelWidth (600);
    EXPECT_NEAR (plotter.getFrequencies()[30], 39.53, 0.01);
    EXPECT_NEAR (plotter.getFrequencies()[150], 625.45, 0.01);
    EXPECT_NEAR (plotter.getFrequencies()[270], 10000.23, 0.01);

    // An unchanged point count leaves the tables alone; new entries start at 1.
    plotter.getMagnitudes()[0] = 0.5;
    // 601 / 2 is still 300 points, so the marker of 0.5 must survive. 604 gives 302, which keeps
    // the old entries and adds 300 and 301.
    plotter.setPixelWidth (601);
    EXPECT_EQ (plotter.getMagnitudes()[0], 0.5);
    plotter.setPixelWidth (604);
    EXPECT_EQ (plotter.getMagnitudes()[0], 0.5);
    EXPECT_EQ (plotter.getMagnitudes()[301], 1.0);
}

TEST (FilterResponsePlotterTest, GainMappingPutsOutOfRangeGainsOutsideThePlot)
{
    juce::NormalisableRange<float> range (-18.0f, 18.0f);

    struct Case
    {
        float magnitude, proportion;
    };

    // Inside the range the proportion is (dB + 18) / 36, so 6 dB gives 24 / 36. The edges count as
    // outside: exactly -18 dB maps to -0.5 and +18 dB to 1.5, half a plot height beyond the
    // border. Zero and negative magnitudes go to the bottom side too.
    for (const auto& c : { Case { 1.0f, 0.5f }, Case { 0.0f, -0.5f }, Case { -1.0f, -0.5f },
                           Case { juce::Decibels::decibelsToGain (-18.0f), -0.5f },
                           Case { juce::Decibels::decibelsToGain (6.0f), 24.0f / 36.0f },
                           Case { juce::Decibels::decibelsToGain (-9.0f), 0.25f },
                           Case { juce::Decibels::decibelsToGain (18.0f), 1.5f }, Case { 100.0f, 1.5f } })
    {
        SCOPED_TRACE (c.magnitude);
        EXPECT_NEAR (zov::FilterResponsePlotter::mapGainToProportion (c.magnitude, range), c.proportion, 1.0e-5f);
    }
}

TEST (FilterResponsePlotterTest, PathsRunThroughTheMagnitudes)
{
    zov::FilterResponsePlotter plotter;
    plotter.setRenderSize (8, 100);
    plotter.setPixelWidth (8);
    ASSERT_EQ (plotter.getNumPoints(), 4);

    // On a plot 100 high, 9 dB is 27 / 36 = 0.75 of the way up, so y = 25, and -9 dB gives y = 75.
    // Four points over 8 pixels lie 2 apart.
    const double magnitudes[] = { 1.0, juce::Decibels::decibelsToGain (9.0), juce::Decibels::decibelsToGain (-9.0), 1.0 };
    std::copy (std::begin (magnitudes), std::end (magnitudes), plotter.getMagnitudes());

    const auto line = pointsOf (plotter.createPath());
    const std::vector<juce::Point<float>> expectedLine { { 0, 50 }, { 2, 25 }, { 4, 75 }, { 6, 50 } };
    ASSERT_EQ (line.size(), expectedLine.size());
    for (size_t i = 0; i < line.size(); ++i)
        EXPECT_LT (line[i].getDistanceFrom (expectedLine[i]), 1.0e-3f) << i;

    const auto strip = pointsOf (plotter.createTriangulatedPath());
    // Each inner point is followed by its foot on the 0 dB line at y = 50, which makes a zigzag
    // for a triangle strip. The first and last points appear once.
    const std::vector<juce::Point<float>> expectedStrip { { 0, 50 }, { 2, 25 }, { 2, 50 }, { 4, 75 }, { 4, 50 }, { 6, 50 } };
    ASSERT_EQ (strip.size(), expectedStrip.size());
    for (size_t i = 0; i < strip.size(); ++i)
        EXPECT_LT (strip[i].getDistanceFrom (expectedStrip[i]), 1.0e-3f) << i;
}

TEST (FilterResponsePlotterTest, PassesBuildTheCombinedResponseOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        bool drawing, update, pathsOff, fills;
        std::vector<juce::Colour> colours; // pushed, in order
        int published, cleared;
    };

    const auto white = juce::Colour (0xffffffff);
    const Case cases[] = {
        { "nothing to do", true, false, false, false, {}, 0, 0 },
        { "not drawing", false, true, false, false, {}, 0, 0 },
        { "combined line", true, true, false, false, { white }, 1, 0 },
        { "paths off", true, true, true, false, {}, 0, 1 },
        // Own curves: unfilled ones (second colour) before filled ones (first colour).
        { "with fills", true, true, false, true, { juce::Colours::blue, juce::Colours::blue, juce::Colours::blue, juce::Colours::red, white }, 1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Declared before the plotter: the worker may make a pass until it has left.
        RecordingSink sink;
        // The third filter is left out of the combined curve and the last one is filled, so each
        // kind of curve appears in the fill case.
        FlatFilter half (0.5), quarter (0.25), outside (0.1, false), filledOne (0.8, true, true);
        zov::FilterResponsePlotter plotter;
        // Keep the shared worker out of the way: these passes are made by hand.
        const juce::ScopedLock pausedWorker (plotter.getManager().getPassLock());
        plotter.setPathSink (&sink);
        plotter.setRenderSize (200, 100);
        for (auto* f : { &half, &quarter, &outside, &filledOne })
            plotter.addFilter (f);

        plotter.setDrawingEnabled (c.drawing);
        // Without this extra pass, the cases that expect no update would still find the one
        // requested by setDrawingEnabled.
        if (! c.update)
            plotter.updatePaths(); // takes the update that enabling drawing asks for
        if (c.update)
            plotter.markNeedsUpdate();
        plotter.setPathsOff (c.pathsOff);
        plotter.setDrawFilterFills (c.fills);
        // The pass above may already have published and pushed paths. Taking a baseline and
        // emptying the list leaves only what the next pass does.
        const auto publishedBefore = sink.published.load();
        sink.pushed.clear();

        plotter.updatePaths();

        // Stops the test on a wrong count, so the loop below cannot index past the pushed paths.
        ASSERT_EQ (sink.pushed.size(), c.colours.size());
        for (size_t i = 0; i < c.colours.size(); ++i)
            EXPECT_EQ (sink.pushed[i].second, c.colours[i]) << i;
        EXPECT_EQ (sink.published.load() - publishedBefore, c.published);
        EXPECT_EQ (sink.cleared.load(), c.cleared);

        if (! c.colours.empty())
        {
            // The combined curve multiplies the filters in the combined line only.
            ASSERT_EQ (plotter.getNumPoints(), 100);
            // The product is 0.1. If the excluded filter leaked in, with its own gain of 0.1, the
            // result would be 0.01, even in the case that also draws its separate curve.
            for (int i = 0; i < plotter.getNumPoints(); ++i)
                ASSERT_NEAR (plotter.getMagnitudes()[i], 0.5 * 0.25 * 0.8, 1.0e-12);
        }
    }
}

TEST (FilterResponsePlotterTest, ChangeCheckAsksForAnUpdateWhenAFilterChanged)
{
    FlatFilter combined (0.5), outside (0.5, false);
    zov::FilterResponsePlotter plotter;
    plotter.addFilter (&combined);
    plotter.addFilter (&outside);

    // Adding filters alone must not request an update; this also gives the later check a known
    // starting state.
    plotter.checkForChanges();
    EXPECT_FALSE (plotter.isUpdatePending());

    // A filter outside the combined line is refreshed (count 0) and its flag taken;
    // one inside keeps its flag until a pass evaluates it.
    outside.responseChanged = true;
    combined.responseChanged = true;
    plotter.checkForChanges();
    EXPECT_TRUE (plotter.isUpdatePending());
    EXPECT_FALSE (outside.responseChanged.load());
    EXPECT_EQ (outside.calls.load(), 1);
    EXPECT_TRUE (combined.responseChanged.load());
    EXPECT_EQ (combined.calls.load(), 0);
}

TEST (FilterResponsePlotterTest, SecondPlotSlowsTheSharedWorker)
{
    zov::FilterResponsePlotter first;
    auto& worker = first.getManager();
    EXPECT_TRUE (worker.contains (&first));
    EXPECT_EQ (worker.getInterval(), 0.0);

    {
        zov::FilterResponsePlotter second;
        EXPECT_EQ (&second.getManager(), &worker);
        EXPECT_EQ (worker.size(), 2u);
        EXPECT_EQ (worker.getInterval(), 0.05);
    }

    EXPECT_EQ (worker.size(), 1u);
}

TEST (FilterResponsePlotterTest, FiltersCanBeAddedWhileTheWorkerDraws)
{
    // The real worker thread makes passes while the message thread registers filters.
    RecordingSink sink;
    // Held by pointer because the vector reallocates as it grows. The plotter and the lambdas keep
    // filter addresses, which would dangle if the objects themselves moved.
    std::vector<std::unique_ptr<FlatFilter>> filters;
    zov::FilterResponsePlotter plotter;
    plotter.setPathSink (&sink);
    plotter.setRenderSize (100, 50);
    plotter.setDrawingEnabled (true);

    for (int i = 0; i < 200; ++i)
    {
        filters.push_back (std::make_unique<FlatFilter> (1.0));
        plotter.addFilter (filters.back().get());
        plotter.markNeedsUpdate();
    }

    // Some later pass covers every filter and publishes its paths.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    // Waits for both conditions, since the last filter can be evaluated before the paths of that
    // pass are published. The five-second deadline turns a stuck worker into a failed expectation
    // instead of an endless loop.
    while ((filters.back()->calls.load() == 0 || sink.published.load() == 0) && juce::Time::getMillisecondCounter() < deadline)
    {
        // Asks again on each turn, so the wait does not depend on a single request being seen by
        // the worker.
        plotter.markNeedsUpdate();
        std::this_thread::yield();
    }

    EXPECT_GT (filters.back()->calls.load(), 0);
    EXPECT_GT (sink.published.load(), 0);
}
} // namespace
