#include <zov_tools/include_zov_tools.h>

#include "../support/Signals.h"
#include "SpectrumAnalyzer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

//==============================================================================
// The product's analyser (global) and the library's (zov) live in one binary; code
// in the product, even inside classes built on library bases, still means its own.
static_assert (! std::is_same_v<::SpectrumAnalyzer, zov::SpectrumAnalyzer>);
static_assert (! std::is_same_v<::FFTProcessing, zov::FFTProcessing>);
static_assert (std::is_base_of_v<juce::Timer, ::SpectrumAnalyzer>);
static_assert (! std::is_base_of_v<juce::Timer, zov::SpectrumAnalyzer>);

namespace
{
struct ProductViewOnLibraryBase : zov::CachedImageComponent<juce::Component>
{
    SpectrumAnalyzer* analyser = nullptr;
    FFTProcessing* processing = nullptr;
};

static_assert (std::is_same_v<decltype (ProductViewOnLibraryBase::analyser), ::SpectrumAnalyzer*>);
static_assert (std::is_same_v<decltype (ProductViewOnLibraryBase::processing), ::FFTProcessing*>);

using Settings = zov::FFTProcessing::Settings;

const Settings defaults;
constexpr int fftSize = 2048;
constexpr int hop = fftSize / 2;
constexpr int depth = 7;

int samplesForFrames (int frames) { return frames <= 0 ? 0 : fftSize + (frames - 1) * hop; }

// A sine centred on `bin`, continuing from `startSample`.
std::vector<float> binSine (int bin, float amplitude, int numSamples, int startSample = 0)
{
    std::vector<float> s ((size_t) numSamples);

    for (int i = 0; i < numSamples; ++i)
        s[(size_t) i] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * bin * (startSample + i) / fftSize);

    return s;
}

void feed (zov::FFTProcessing& p, const std::vector<float>& samples)
{
    ASSERT_TRUE (p.pushSamples (samples.data(), (int) samples.size()));
}

void runPasses (zov::FFTProcessing& p)
{
    while (p.runPass())
    {
    }
}

float binFrequency (int bin) { return (float) (bin * defaults.sampleRate / fftSize); }

float binX (int bin, int width)
{
    const auto& range = defaults.frequencyRange;
    return (float) width * range.convertTo0to1 (range.snapToLegalValue (binFrequency (bin)));
}

float yForMagnitude (float magnitude, int height)
{
    const auto& range = defaults.magnitudeRange;
    const auto u = range.convertTo0to1 (range.snapToLegalValue (std::log10 (magnitude)));
    return std::round ((float) height - u * (float) height);
}

std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator it (path); it.next();)
        points.emplace_back (it.x1, it.y1);

    return points;
}

// The highest column top (smallest y) and its x; columns come as top, bottom pairs
// after the start point.
juce::Point<float> highestTop (const juce::Path& path)
{
    const auto points = pointsOf (path);
    juce::Point<float> best { 0.0f, std::numeric_limits<float>::max() };

    for (size_t i = 1; i + 1 < points.size(); i += 2)
        if (points[i].y < best.y)
            best = points[i];

    return best;
}

// The path of the current average. The queue holds only a few paths and the worker
// builds none while it is full, so the reader empties it first, as a renderer would.
juce::Path currentPath (zov::FFTProcessing& p)
{
    p.takeLatestPath();
    runPasses (p);
    return p.takeLatestPath();
}

// A processing thread that builds paths for an area, driven by runPass.
struct Worker
{
    explicit Worker (juce::Rectangle<int> area = { 0, 0, 600, 200 })
    {
        processing.setBounds (area);
        processing.computePaths = true;
        runPasses (processing);
    }

    zov::FFTProcessing processing;
};
} // namespace

TEST (LibrarySpectrumAnalyzer, LivesBesideTheProductsAnalyser)
{
    ::SpectrumAnalyzer product;
    zov::SpectrumAnalyzer library;

    EXPECT_EQ (product.processing.fftSize, 2048);
    EXPECT_EQ (library.processing.getFFTSize(), 2048);
    EXPECT_EQ (library.processing.getThreadName(), "FFT Thread");
    EXPECT_EQ (product.processing.getThreadName(), "FFT Thread");
}

//==============================================================================
// The displayed average is the mean of the last depth - 1 frames: it builds up frame
// by frame and then holds, rather than growing with every frame.
TEST (LibraryFFTProcessing, AveragesTheLastFramesOnly)
{
    constexpr int bin = 100;
    constexpr float amplitude = 0.5f;

    struct Case
    {
        int frames;
        float fractionOfFull;
    };

    const Case cases[] = { { 1, 1.0f / 6 }, { 3, 3.0f / 6 }, { 6, 1.0f }, { 7, 1.0f }, { 12, 1.0f } };

    float full = 0.0f;
    {
        Worker w;
        feed (w.processing, binSine (bin, amplitude, samplesForFrames (depth - 1)));
        runPasses (w.processing);
        full = w.processing.copyAverage()[(size_t) bin];
    }

    // A bin-centred sine under a Hann window peaks at amplitude * N / 4, scaled by 1 / numBins.
    EXPECT_NEAR (full, amplitude / 2, 0.01f * amplitude);

    for (const auto& c : cases)
    {
        Worker w;
        feed (w.processing, binSine (bin, amplitude, samplesForFrames (c.frames)));
        runPasses (w.processing);

        EXPECT_NEAR (w.processing.copyAverage()[(size_t) bin], full * c.fractionOfFull, 1.0e-4f) << c.frames << " frames";
        EXPECT_EQ (w.processing.getNumQueuedSamples(), hop) << "frames advance by half a frame";
    }
}

TEST (LibraryFFTProcessing, BuildsPathsOnlyForAreasTallerThanFiftyPixels)
{
    struct Case
    {
        int height;
        bool computePaths;
        bool expectPath;
    };

    const Case cases[] = { { 50, true, false }, { 51, true, true }, { 200, false, false }, { 200, true, true } };

    for (const auto& c : cases)
    {
        Worker w ({ 0, 0, 300, c.height });
        w.processing.takeLatestPath(); // the emptied display drawn after the reset
        w.processing.computePaths = c.computePaths;
        feed (w.processing, binSine (40, 0.5f, fftSize));
        runPasses (w.processing);

        EXPECT_EQ (w.processing.hasPathsWaiting(), c.expectPath) << "height " << c.height;
    }
}

// Columns start more than 2 pixels apart, run from their top down to the common bottom,
// and a column that gathers several bins shows the highest of them: a sine's column
// shows the sine's level wherever it sits.
TEST (LibraryFFTProcessing, PathIsColumnsDownToTheBottom)
{
    constexpr int width = 600, height = 200;
    constexpr float bottom = 400.0f; // at least 400 below the top

    for (const int bin : { 200, 900 })
    {
        SCOPED_TRACE (testing::Message() << "bin " << bin);
        Worker w ({ 0, 0, width, height });
        feed (w.processing, binSine (bin, 0.5f, samplesForFrames (depth - 1)));
        runPasses (w.processing);

        const auto path = currentPath (w.processing);
        const auto points = pointsOf (path);
        ASSERT_GT (points.size(), 10u);

        EXPECT_EQ (points.front(), juce::Point<float> (-5.0f, height + 5.0f));
        EXPECT_EQ (points.back(), juce::Point<float> (width + 5.0f, height + 5.0f));
        ASSERT_EQ (points.size() % 2, 0u);

        for (size_t i = 1; i + 1 < points.size(); i += 2)
        {
            EXPECT_EQ (points[i + 1], juce::Point<float> (points[i].x, bottom));
            EXPECT_GE (points[i].y, 0.0f);
            EXPECT_LE (points[i].y, (float) height);

            if (i > 1)
            {
                EXPECT_GE (points[i].x, points[i - 2].x + 2.0f); // more than 2 px, then truncated
            }
        }

        // The sine's bin starts its column or joined one that started at most 2 px before.
        const auto top = highestTop (path);
        EXPECT_EQ (top.y, yForMagnitude (w.processing.copyAverage()[(size_t) bin], height));
        EXPECT_LE (top.x, binX (bin, width));
        EXPECT_GE (top.x, binX (bin, width) - 3.0f);

        EXPECT_GE (points[points.size() - 3].x, (float) width - 3.0f) << "the last column is drawn";
    }
}

// A falling level moves one step per path, except after a reset, when the first path
// shows the new spectrum at once.
TEST (LibraryFFTProcessing, FallIsLimitedExceptAfterAReset)
{
    constexpr int bin = 200, width = 600, height = 200;

    for (const bool reset : { false, true })
    {
        SCOPED_TRACE (reset ? "with reset" : "without reset");
        Worker w ({ 0, 0, width, height });
        feed (w.processing, binSine (bin, 0.5f, samplesForFrames (depth - 1)));
        runPasses (w.processing);
        const auto loudTop = highestTop (currentPath (w.processing)).y;

        w.processing.computePaths = false;

        if (reset)
        {
            w.processing.reset();
            runPasses (w.processing);
        }

        // Six quiet frames fill the average either way.
        feed (w.processing, binSine (bin, 0.005f, 7 * hop));
        runPasses (w.processing);
        w.processing.computePaths = true;

        const auto quietTop = highestTop (currentPath (w.processing)).y;
        const auto quietTarget = yForMagnitude (w.processing.copyAverage()[(size_t) bin], height);
        ASSERT_GT (quietTarget, loudTop + 2 * defaults.fallStep);

        if (reset)
            EXPECT_EQ (quietTop, quietTarget);
        else
            EXPECT_NEAR (quietTop, loudTop + defaults.fallStep, 1.0f);
    }
}

TEST (LibraryFFTProcessing, SetBoundsResetsOnlyOnAChange)
{
    zov::FFTProcessing p;
    EXPECT_TRUE (p.setBounds ({ 0, 0, 300, 100 }));
    runPasses (p);
    EXPECT_FALSE (p.setBounds ({ 0, 0, 300, 100 }));
    EXPECT_FALSE (p.runPass()) << "no reset pending";
    EXPECT_TRUE (p.setBounds ({ 0, 0, 301, 100 }));
    EXPECT_TRUE (p.runPass()) << "the change reset the worker";
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (0, 0, 301, 100));
}

// reset only raises flags: the queues keep their indices until their own readers empty
// them (the worker its input, the renderer the paths), and a path built before the
// reset is never shown after it.
TEST (LibraryFFTProcessing, ResetLeavesEachQueueToItsReader)
{
    Worker w;
    feed (w.processing, binSine (100, 0.5f, fftSize));
    runPasses (w.processing);
    ASSERT_TRUE (w.processing.hasPathsWaiting());
    ASSERT_FALSE (w.processing.takeLatestPath().isEmpty());

    feed (w.processing, binSine (100, 0.5f, fftSize));
    runPasses (w.processing);
    feed (w.processing, binSine (100, 0.5f, 300));
    const auto queued = w.processing.getNumQueuedSamples();

    w.processing.reset();

    EXPECT_EQ (w.processing.getNumQueuedSamples(), queued);
    EXPECT_TRUE (w.processing.hasPathsWaiting());
    EXPECT_TRUE (w.processing.takeLatestPath().isEmpty()) << "the stale path is dropped and the last one forgotten";

    EXPECT_TRUE (w.processing.runPass());
    EXPECT_EQ (w.processing.getNumQueuedSamples(), 0) << "the worker dropped its input";

    // The reset's own path: the emptied display, every column at the floor.
    const auto emptied = w.processing.takeLatestPath();
    ASSERT_FALSE (emptied.isEmpty());
    EXPECT_EQ (highestTop (emptied).y, 200.0f);

    feed (w.processing, binSine (100, 0.5f, fftSize));
    runPasses (w.processing);
    EXPECT_LT (highestTop (w.processing.takeLatestPath()).y, 100.0f);
}

// Real threads: an audio writer, the worker, a path reader and a third thread resetting.
// Each queue stays within its size and the analyser keeps delivering paths.
TEST (LibraryFFTProcessing, ResetsFromAThirdThreadKeepTheQueuesSound)
{
    Worker w;
    w.processing.startThread();

    std::atomic<bool> stop { false };
    std::atomic<int> resets { 0 };

    std::thread audio ([&]
    {
        const auto block = binSine (100, 0.5f, 256);

        while (! stop.load())
        {
            w.processing.pushSamples (block.data(), (int) block.size());
            std::this_thread::yield();
        }
    });

    std::thread resetter ([&]
    {
        for (int i = 0; i < 2000; ++i)
        {
            w.processing.reset();
            ++resets;
            std::this_thread::yield();
        }
    });

    int pathsTaken = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);

    while (resets.load() < 2000 || pathsTaken < 5)
    {
        ASSERT_LT (std::chrono::steady_clock::now(), deadline);
        ASSERT_LT (w.processing.getNumQueuedSamples(), defaults.inputFifoSize);

        if (w.processing.hasPathsWaiting() && ! w.processing.takeLatestPath().isEmpty() && resets.load() >= 2000)
            ++pathsTaken;

        std::this_thread::yield();
    }

    stop = true;
    audio.join();
    resetter.join();
    w.processing.stopThread (1000);
}

//==============================================================================
namespace
{
struct RendererFixture
{
    RendererFixture()
    {
        renderer.setSize (width, height);
        renderer.addAnalyser (first, juce::Colours::red);
        renderer.addAnalyser (second, juce::Colours::blue);
    }

    void feedBoth()
    {
        for (auto* a : { &first, &second })
        {
            feed (a->processing, binSine (100, 0.5f, fftSize));
            runPasses (a->processing);
        }
    }

    void paint (juce::Rectangle<int> area)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        renderer.cachedImagePaint (g, area);
    }

    const juce::OwnedArray<zov::RenderedPath>& drawn() const { return renderer.getLineDrawer().drawnPaths; }

    static constexpr int width = 400, height = 200;
    zov::SpectrumAnalyzer first, second;
    zov::SpectrumAnalyzerRenderer renderer;
};
} // namespace

TEST (LibrarySpectrumAnalyzerRenderer, SizesItsAnalysersAndLetsThemBuildPaths)
{
    RendererFixture f;

    EXPECT_EQ (f.renderer.getName(), "Spectrum Analyzer Renderer");

    for (auto* a : { &f.first, &f.second })
    {
        EXPECT_EQ (a->getBounds(), juce::Rectangle<int> (0, 0, f.width, f.height));
        EXPECT_EQ (a->processing.getBounds(), juce::Rectangle<int> (0, 0, f.width, f.height));
        EXPECT_TRUE (a->processing.computePaths.load());
    }
}

TEST (LibrarySpectrumAnalyzerRenderer, DrawsEachShownAnalyserInItsColourAsATriangleStrip)
{
    RendererFixture f;
    f.second.shown = false;
    f.feedBoth();

    f.renderer.refresh();
    f.paint ({ 0, 0, f.width, f.height });

    ASSERT_EQ (f.drawn().size(), 1);
    const auto& path = *f.drawn()[0];
    ASSERT_EQ (path.drawCalls.size(), 1u);
    EXPECT_EQ (path.drawCalls[0].primitive, 5);
    EXPECT_EQ (path.drawCalls[0].colour, juce::Colours::red);
    EXPECT_FLOAT_EQ (path.width, 0.004f);
    EXPECT_FLOAT_EQ (path.tolerance, 0.01f);
    EXPECT_FALSE (path.path.isEmpty());
}

TEST (LibrarySpectrumAnalyzerRenderer, DrawsNothingNewUntilItsTimerSaysSo)
{
    RendererFixture f;
    f.feedBoth();

    f.paint ({ 0, 0, f.width, f.height });
    EXPECT_EQ (f.drawn().size(), 0);

    f.renderer.refresh();
    f.paint ({ 0, 0, f.width, f.height });
    EXPECT_EQ (f.drawn().size(), 2);
}

// A low area, or a width the analysers did not have, is drawn with empty paths; the
// new width also resets the analysers.
TEST (LibrarySpectrumAnalyzerRenderer, DrawsEmptyPathsForLowOrResizedAreas)
{
    struct Case
    {
        juce::Rectangle<int> area;
        int expectedWidth;
    };

    const Case cases[] = { { { 0, 0, 400, 39 }, 400 }, { { 0, 0, 300, 200 }, 300 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.area.toString());
        RendererFixture f;
        f.feedBoth();
        f.renderer.refresh();
        f.paint (c.area);

        ASSERT_EQ (f.drawn().size(), 2);

        for (auto* p : f.drawn())
            EXPECT_TRUE (p->path.isEmpty());

        EXPECT_EQ (f.first.processing.getBounds().getWidth(), c.expectedWidth);
    }
}

TEST (LibrarySpectrumAnalyzerRenderer, LetsItsAnalysersStopBuildingPathsWhenGone)
{
    zov::SpectrumAnalyzer analyser;

    {
        zov::SpectrumAnalyzerRenderer renderer;
        renderer.addAnalyser (analyser, juce::Colours::white);
        EXPECT_TRUE (analyser.processing.computePaths.load());
    }

    EXPECT_FALSE (analyser.processing.computePaths.load());
}
