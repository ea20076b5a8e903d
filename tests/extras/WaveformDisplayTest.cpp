#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include <thread>

namespace
{
using namespace zov::WaveformDisplay;
using Waveform = Display::Waveform;

// Each point's min and max vertex in turn, from firstPoint on, x = the point's position.
struct StripMaker : PathMaker
{
    void makePath (juce::Path& path, const MinMaxPoints& points, int numPoints, int firstPoint) override
    {
        ++calls;
        lastCount = numPoints;
        lastFirst = firstPoint;

        if (onMake)
            onMake();

        for (int i = 0; i < numPoints; ++i)
        {
            const auto& p = points[(size_t) ((firstPoint + i) % numPoints)];

            if (i == 0)
                path.startNewSubPath ((float) i, p.first);
            else
                path.lineTo ((float) i, p.first);

            path.lineTo ((float) i, p.second);
        }
    }

    int calls = 0, lastCount = -1, lastFirst = -1;
    std::function<void()> onMake;
};

struct RecordingListener : TrackListener
{
    void samplesAdded (int n, int writePosition) override
    {
        added.push_back ({ n, writePosition });

        if (onCall)
            onCall();
    }

    void trackPrepared (const double& sampleRate, int markerOffset) override
    {
        prepared.push_back ({ sampleRate, markerOffset });

        if (onCall)
            onCall();
    }

    std::vector<std::pair<int, int>> added;
    std::vector<std::pair<double, int>> prepared;
    std::function<void()> onCall;
};

// Sample values that say where they came from: first, first + 1, ...
std::vector<float> ramp (int first, int count)
{
    std::vector<float> v ((size_t) count);
    std::iota (v.begin(), v.end(), (float) first);
    return v;
}

// Hands samples over and moves them into the ring at once.
void feed (Track& track, const std::vector<float>& samples, int syncIndex = -1, int startIndex = -1)
{
    const auto taken = track.pushSamples (samples.data(), (int) samples.size(), syncIndex, startIndex);
    ASSERT_EQ (taken, (int) samples.size());
    track.processPending (taken);
}

float ringAt (const Track& track, int index)
{
    return track.getRing().getSample (0, index);
}

int wrapped (int index, int size)
{
    return ((index % size) + size) % size;
}

std::vector<juce::Point<float>> verticesOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });

    return points;
}

// True when another thread cannot take the lock right now.
bool heldElsewhere (juce::CriticalSection& lock)
{
    bool taken = false;
    std::thread probe ([&] {
        taken = lock.tryEnter();

        if (taken)
            lock.exit();
    });
    probe.join();
    return ! taken;
}

void paintOnce (juce::Component& c)
{
    c.createComponentSnapshot (c.getLocalBounds());
}
} // namespace

//==============================================================================
TEST (WaveformTrack, RingKeepsTheNewestSamplesWhateverTheBatchSize)
{
    // A ring of 16 holds 15 samples. Batches larger than that keep their newest samples,
    // and the ring's read index follows what was written, so later writes find room.
    Track track;
    track.prepare (48000.0, 16, 64, 0);
    RecordingListener listener;
    track.addListener (&listener);

    int next = 1, writePosition = 0, total = 0;

    for (const auto batch : { 1, 15, 16, 40, 7, 3, 15, 63, 2 })
    {
        SCOPED_TRACE (batch);
        feed (track, ramp (next, batch));
        next += batch;
        total += batch;

        const auto kept = juce::jmin (batch, 15);
        writePosition = (writePosition + kept) % 16;
        EXPECT_EQ (track.getWritePosition(), writePosition);
        ASSERT_FALSE (listener.added.empty());
        EXPECT_EQ (listener.added.back(), std::make_pair (kept, writePosition));
        EXPECT_EQ (track.getNumReady(), 0);

        for (int j = 1; j <= juce::jmin (total, 15); ++j)
            EXPECT_EQ (ringAt (track, wrapped (writePosition - j, 16)), (float) (next - j)) << "sample " << j << " back";
    }
}

TEST (WaveformTrack, ListenersHearOfPreparationAndNewSamples)
{
    Track track;
    RecordingListener early, late;
    track.addListener (&early);
    track.addListener (&early); // once only
    EXPECT_TRUE (early.prepared.empty());

    track.prepare (44100.0, 100, 50, 7);
    ASSERT_EQ (early.prepared.size(), 1u);
    EXPECT_EQ (early.prepared[0], std::make_pair (44100.0, 7));

    // A listener joining a prepared track is told at once.
    track.addListener (&late);
    ASSERT_EQ (late.prepared.size(), 1u);

    feed (track, ramp (0, 10));
    EXPECT_EQ (early.added.size(), 1u);
    EXPECT_EQ (late.added.size(), 1u);

    track.removeListener (&early);
    feed (track, ramp (10, 10));
    EXPECT_EQ (early.added.size(), 1u);
    EXPECT_EQ (late.added.back(), std::make_pair (10, 20));
}

TEST (WaveformTrack, RingIsWrittenAndAnnouncedUnderItsLock)
{
    Track track;
    RecordingListener listener;
    int checks = 0;
    listener.onCall = [&] {
        EXPECT_TRUE (heldElsewhere (track.getRingLock()));
        ++checks;
    };
    track.addListener (&listener);

    track.prepare (48000.0, 32, 32, 0);
    feed (track, ramp (0, 8));
    EXPECT_EQ (checks, 2);
}

TEST (WaveformTrack, MarkersLandOnTheMarkedSample)
{
    struct Case
    {
        int before, batch, marker;
    };

    // Ring 16, input 32: cases where the ring wraps, the input wraps, and a batch is larger
    // than the ring (its oldest samples are skipped).
    for (const auto c : { Case { 0, 5, 0 }, Case { 10, 8, 7 }, Case { 29, 10, 4 }, Case { 3, 25, 20 }, Case { 50, 31, 30 } })
    {
        SCOPED_TRACE (testing::Message() << c.before << " " << c.batch << " " << c.marker);

        for (const auto start : { false, true })
        {
            Track track;
            track.prepare (48000.0, 16, 32, 0);

            for (int done = 0; done < c.before; done += 10)
                feed (track, ramp (done, juce::jmin (10, c.before - done)));

            feed (track, ramp (c.before, c.batch), start ? -1 : c.marker, start ? c.marker : -1);

            const auto position = start ? track.getStartMarkerPosition() : track.getSyncMarkerPosition();
            EXPECT_EQ (ringAt (track, position), (float) (c.before + c.marker));
            EXPECT_EQ (track.takeStartMarkerArrival(), start);
            EXPECT_FALSE (track.takeStartMarkerArrival());
        }
    }
}

TEST (WaveformTrack, HoldStopsWhenTheRingIsFilledUpToTheStartMarker)
{
    struct Case
    {
        int before, chunk, marker;
    };

    // The first case puts the marker on ring index 0 with writes that end exactly at the
    // ring's end: the hold still engages.
    for (const auto c : { Case { 0, 4, 0 }, Case { 5, 4, 2 }, Case { 12, 4, 0 }, Case { 3, 5, 1 }, Case { 0, 16, 3 } })
    {
        SCOPED_TRACE (testing::Message() << c.before << " " << c.chunk << " " << c.marker);
        Track track;
        track.prepare (48000.0, 16, 64, 0);
        track.setHoldAtStartMarker (true);

        if (c.before > 0)
            feed (track, ramp (1000, c.before));

        feed (track, ramp (0, c.chunk), -1, c.marker);
        EXPECT_FALSE (track.isStopped());
        const auto m = track.getStartMarkerPosition();
        ASSERT_EQ (ringAt (track, m), (float) c.marker);

        for (int i = 1; i <= 10; ++i)
            feed (track, ramp (i * c.chunk, c.chunk));

        EXPECT_TRUE (track.isStopped());
        EXPECT_EQ (track.getNumReady(), 0); // held samples are consumed, not kept waiting

        // Everything from the marker up to the write position is the held trace.
        const auto filled = wrapped (track.getWritePosition() - m, 16);
        EXPECT_GT (filled, 16 - c.chunk - 1);

        for (int j = 0; j < filled; ++j)
            EXPECT_EQ (ringAt (track, (m + j) % 16), (float) (c.marker + j));

        // A new start marker starts the next trace.
        const auto before = track.getWritePosition();
        feed (track, ramp (500, 3), -1, 0);
        EXPECT_FALSE (track.isStopped());
        EXPECT_EQ (track.getWritePosition(), (before + 3) % 16);
        EXPECT_EQ (ringAt (track, track.getStartMarkerPosition()), 500.0f);
    }
}

TEST (WaveformTrack, UnpreparedTrackTakesNothing)
{
    Track track;
    const auto samples = ramp (0, 8);
    EXPECT_EQ (track.pushSamples (samples.data(), 8), 0);
    track.processPending (8);
    EXPECT_EQ (track.getWritePosition(), 0);
    EXPECT_EQ (track.getRingSize(), 0);
}

//==============================================================================
TEST (WaveformRecorder, TracksAdvanceTogetherBySmallestAmount)
{
    Recorder recorder (2);
    EXPECT_EQ (Recorder::Manager::intervalMilliseconds, 22);

    for (auto* track : recorder.tracks)
        track->prepare (48000.0, 100, 100, 0);

    const auto a = ramp (0, 30), b = ramp (0, 12);
    recorder.tracks[0]->pushSamples (a.data(), 30);
    recorder.tracks[1]->pushSamples (b.data(), 12);

    // Through the shared 45 Hz clock's tick, as the message thread runs it.
    recorder.getManager().tick();

    EXPECT_EQ (recorder.tracks[0]->getWritePosition(), 12);
    EXPECT_EQ (recorder.tracks[1]->getWritePosition(), 12);
    EXPECT_EQ (recorder.tracks[0]->getNumReady(), 18);
    EXPECT_EQ (recorder.tracks[1]->getNumReady(), 0);
}

TEST (WaveformRecorder, PauseFreezesTheRingsAndTellsTheAudioSideOnce)
{
    Recorder recorder (2);

    for (auto* track : recorder.tracks)
    {
        track->prepare (48000.0, 100, 100, 0);
        const auto samples = ramp (0, 10);
        track->pushSamples (samples.data(), 10);
    }

    recorder.pauseRequested = true;
    recorder.processRecordings();

    for (auto* track : recorder.tracks)
    {
        EXPECT_TRUE (track->takeResetRequest());
        EXPECT_FALSE (track->takeResetRequest());
        EXPECT_EQ (track->getWritePosition(), 0);
    }

    recorder.processRecordings();

    for (auto* track : recorder.tracks)
    {
        EXPECT_FALSE (track->takeResetRequest());
        EXPECT_EQ (track->getNumReady(), 10);
    }

    recorder.pauseRequested = false;
    recorder.processRecordings();

    for (auto* track : recorder.tracks)
        EXPECT_EQ (track->getWritePosition(), 10);

    EXPECT_FALSE (recorder.wasPaused);
}

//==============================================================================
namespace
{
// One track and one waveform watching it, driven by hand.
struct WaveformFixture : testing::Test
{
    void prepare (double sampleRate, int ringSize, float displayPoints)
    {
        track.prepare (sampleRate, ringSize, ringSize, 0);
        waveform.numPoints = displayPoints;
    }

    // The worker's part: every pending sample, with the ring lock held.
    void processPending()
    {
        const juce::ScopedLock sl (waveform.getRingLock());
        waveform.process (waveform.getNumPending());
    }

    void feedAndProcess (int first, int count, int syncIndex = -1, int startIndex = -1)
    {
        feed (track, ramp (first, count), syncIndex, startIndex);
        processPending();
    }

    // The beat-synced mode with a window of the given beats; returns the window in samples.
    float useBeatWindow (double tempo, float beats)
    {
        waveform.requestedMode = Waveform::beatSynced;
        waveform.tempo = tempo;
        waveform.beats = beats;
        waveform.updateWindowLength();
        return waveform.windowLength.load();
    }

    Track track;
    StripMaker* maker = new StripMaker();
    Waveform waveform { track, std::unique_ptr<PathMaker> (maker) };
};

// The stored points from the oldest to the newest, for a display of n points.
std::vector<MinMaxPoint> pointsInOrder (const Waveform& w, int n)
{
    std::vector<MinMaxPoint> ordered;

    for (int i = 1; i <= n; ++i)
        ordered.push_back (w.getPoints()[(size_t) ((w.pointIndex.load() + i) % n)]);

    return ordered;
}
} // namespace

TEST_F (WaveformFixture, PreparationSizesThePointsAndTheWindow)
{
    for (const auto atOne : { false, true })
    {
        waveform.restAtOne = atOne;
        prepare (48000.0, 1000, 10.0f);
        const auto rest = atOne ? MinMaxPoint { 1.0f, 1.0f } : MinMaxPoint { 0.0f, 0.0f };

        waveform.clearPoints();
        ASSERT_EQ (waveform.getPoints().size(), 300u);
        EXPECT_EQ (waveform.getPoints().front(), rest);
        EXPECT_EQ (waveform.getPoints().back(), rest);
        EXPECT_EQ (waveform.pointIndex.load(), 0);
    }

    struct Case
    {
        int mode;
        double tempo;
        float beats, window;
    };

    // A beat window needs a tempo; without one it falls back to one second.
    for (const auto c : { Case { 1, 120.0, 4.0f, 96000.0f }, Case { 0, 120.0, 4.0f, 48000.0f }, Case { 2, 120.0, 4.0f, 48000.0f },
                          Case { 1, 90.0, 1.5f, 48000.0f }, Case { 1, 0.0, 4.0f, 48000.0f }, Case { 1, -10.0, 4.0f, 48000.0f } })
    {
        waveform.requestedMode = c.mode;
        waveform.tempo = c.tempo;
        waveform.beats = c.beats;
        waveform.updateWindowLength();
        EXPECT_EQ (waveform.windowLength.load(), c.window) << c.mode << " " << c.tempo;
    }
}

TEST_F (WaveformFixture, ScrollingPointsHoldTheMinAndMaxOfTheirSamples)
{
    // One second is 20 samples, widened to 3 x 10 points: 3 samples per point.
    prepare (20.0, 1000, 10.0f);
    feedAndProcess (0, 30);
    EXPECT_EQ (waveform.getNumPending(), 0);

    // The first point completes after the first sample, so the last full points end one
    // sample before the newest one.
    const auto ordered = pointsInOrder (waveform, 10);

    for (int i = 1; i < 10; ++i)
    {
        const auto last = 28.0f - 3.0f * (float) (9 - i);
        EXPECT_EQ (ordered[(size_t) i], MinMaxPoint (last - 2.0f, last)) << i;
    }

    // The path maker starts at the newest point in the scrolling mode.
    const auto path = waveform.createPath();
    EXPECT_EQ (maker->lastCount, 10);
    EXPECT_EQ (maker->lastFirst, waveform.pointIndex.load());
    EXPECT_EQ (verticesOf (path).size(), 20u);
}

TEST_F (WaveformFixture, ZoomChangeRedrawsTheWholeWindowOnceInTheScrollingMode)
{
    // One second is 100 samples; 10 points of 10 samples at zoom 1, of 15 at zoom 1.5.
    prepare (100.0, 1000, 10.0f);
    feedAndProcess (0, 100);
    feed (track, ramp (100, 100));
    ASSERT_EQ (waveform.getNumPending(), 100);

    waveform.requestedZoom = 1.5f;
    waveform.runTimedAction();
    EXPECT_EQ (waveform.zoom.load(), 1.5f);

    processPending();

    // The newest 150 samples (50 .. 199) were drawn anew from point 0, 15 to a point:
    // eleven points completed, the newest ending one sample before the newest sample.
    EXPECT_EQ (waveform.pointIndex.load(), 1);
    const auto ordered = pointsInOrder (waveform, 10);

    for (size_t i = 1; i < ordered.size(); ++i)
        EXPECT_EQ (ordered[i], MinMaxPoint (49.0f + 15.0f * (float) i, 63.0f + 15.0f * (float) i)) << i;

    // The redraw took the pending samples in; the next pass adds nothing twice.
    EXPECT_EQ (waveform.getNumPending(), 0);
    const auto before = waveform.getPoints();
    processPending();
    EXPECT_EQ (waveform.getPoints(), before);
}

TEST_F (WaveformFixture, BeatSyncedTraceRestartsAtTheSyncMarkerAndIgnoresZoom)
{
    // 60 bpm at 100 Hz, one beat: a window of 100 samples, 10 per point.
    prepare (100.0, 1000, 10.0f);
    ASSERT_EQ (useBeatWindow (60.0, 1.0f), 100.0f);

    feedAndProcess (0, 50);
    feedAndProcess (50, 35, 7);

    // The trace restarted at point 0 at sample 57: points of ten complete at samples 66
    // and 76, the rest accumulates.
    EXPECT_EQ (waveform.pointIndex.load(), 2);
    EXPECT_EQ (waveform.getPoints()[1].second, 65.0f);
    EXPECT_EQ (waveform.getPoints()[2], MinMaxPoint (66.0f, 75.0f));

    // A zoom change does not reset the beat-synced trace.
    waveform.requestedZoom = 2.0f;
    waveform.applyZoom();
    feedAndProcess (85, 10);
    EXPECT_EQ (waveform.pointIndex.load(), 3);
    EXPECT_EQ (waveform.getPoints()[3], MinMaxPoint (76.0f, 85.0f));
}

TEST_F (WaveformFixture, PointsAreNeverWrittenPastTheirStore)
{
    // A ring of 100 keeps 30 points, while the display asks for 50.
    struct Case
    {
        int mode;
        float displayPoints;
    };

    for (const auto c : { Case { Waveform::oneShot, 50.0f }, Case { Waveform::scrolling, 50.0f }, Case { Waveform::oneShot, 10.0f } })
    {
        SCOPED_TRACE (c.mode);
        prepare (10.0, 100, c.displayPoints);
        waveform.requestedMode = c.mode;
        // Held at the start marker, the one-shot trace covers the whole ring once.
        track.setHoldAtStartMarker (c.mode == Waveform::oneShot);
        feedAndProcess (0, 5, -1, 0);

        for (int i = 0; i < 60; ++i)
            feedAndProcess (5 + 5 * i, 5);

        ASSERT_EQ (waveform.getPoints().size(), 30u);
        EXPECT_LE (waveform.pointIndex.load(), 30);

        // A one-shot trace that reached the end of the store stays there.
        if (c.mode == Waveform::oneShot)
        {
            EXPECT_EQ (waveform.pointIndex.load(), 30);
        }

        waveform.createPath();
        EXPECT_LE (maker->lastCount, 30);
        EXPECT_LT (maker->lastFirst, maker->lastCount);
    }
}

TEST_F (WaveformFixture, NoDisplayWidthOrTinyWindowsDivideByNothing)
{
    // Not sized yet: the samples are consumed and nothing is drawn.
    prepare (100.0, 1000, 0.0f);
    const auto before = waveform.getPoints();
    feedAndProcess (0, 50);
    EXPECT_EQ (waveform.getNumPending(), 0);
    EXPECT_EQ (waveform.getPoints(), before);
    EXPECT_TRUE (waveform.createPath().isEmpty());

    // A beat window shorter than the points (1 sample per beat): every sample is a point and
    // the countdown stays bounded.
    waveform.numPoints = 10.0f;
    ASSERT_EQ (useBeatWindow (6000.0, 1.0f), 1.0f);
    feedAndProcess (50, 500);

    EXPECT_GE (waveform.samplesLeft.load(), -1);
    EXPECT_EQ (waveform.getPoints()[(size_t) waveform.pointIndex.load()], MinMaxPoint (548.0f, 548.0f));

    for (const auto& p : waveform.getPoints())
        EXPECT_TRUE (std::isfinite (p.first) && std::isfinite (p.second));
}

TEST_F (WaveformFixture, RingRangeOfTheSamplesEndingAtAPosition)
{
    prepare (100.0, 1000, 10.0f);

    struct Case
    {
        int position, count;
        std::array<int, 4> range;
    };

    for (const auto& c : { Case { 100, 50, { 50, 50, 0, 0 } }, Case { 30, 50, { 980, 20, 0, 30 } }, Case { 1030, 50, { 980, 20, 0, 30 } },
                           Case { -970, 50, { 980, 20, 0, 30 } }, Case { 0, 1000, { 0, 1000, 0, 0 } }, Case { 10, 2000, { 10, 990, 0, 1000 } } })
        EXPECT_EQ (waveform.getRingRange (c.position, c.count), c.range) << c.position << " " << c.count;
}

TEST_F (WaveformFixture, OneShotPathShiftsByANegativeStartOffset)
{
    prepare (100.0, 1000, 10.0f);
    waveform.requestedMode = Waveform::oneShot;
    feedAndProcess (0, 40, -1, 0);
    ASSERT_GT (waveform.pointIndex.load(), 0);

    const auto plain = waveform.createPath();
    EXPECT_EQ (maker->lastFirst, 0);

    waveform.startOffset = -0.25f;
    const auto shifted = waveform.createPath();
    EXPECT_FLOAT_EQ (shifted.getBounds().getX(), plain.getBounds().getX() + 2.5f);

    waveform.startOffset = 0.25f; // only negative offsets shift
    EXPECT_FLOAT_EQ (waveform.createPath().getBounds().getX(), plain.getBounds().getX());
}

//==============================================================================
namespace
{
// A recorder with two prepared tracks and a display of 200 x 100 over it.
struct DisplayFixture : testing::Test
{
    DisplayFixture()
    {
        for (auto* track : recorder.tracks)
            track->prepare (100.0, 1000, 1000, 0);

        display = std::make_unique<Display> (recorder, [this] (int) {
            auto maker = std::make_unique<StripMaker>();
            makers.push_back (maker.get());
            return maker;
        });
        display->setSize (200, 100);
        display->getWaveform (0).setColour (juce::Colours::red);
        display->getWaveform (1).setColour (juce::Colours::blue);
    }

    // Two tracks of a steady +-0.5 square wave, then one worker pass.
    void recordAndPass (int count = 100)
    {
        std::vector<float> square ((size_t) count);

        for (size_t i = 0; i < square.size(); ++i)
            square[i] = (i % 2) == 0 ? 0.5f : -0.5f;

        for (auto* track : recorder.tracks)
            track->pushSamples (square.data(), count);

        recorder.processRecordings();
        display->requestUpdate();
        display->runThreadedAction();
    }

    Recorder recorder { 2 };
    std::vector<StripMaker*> makers;
    std::unique_ptr<Display> display;
};
} // namespace

TEST_F (DisplayFixture, ResizeSetsThePointsAndTheChildren)
{
    display->setSize (300, 80);

    for (int k = 0; k < display->getNumWaveforms(); ++k)
        EXPECT_EQ (display->getWaveform (k).numPoints.load(), 150.0f);

    EXPECT_EQ (display->background.getBounds(), juce::Rectangle<int> (0, 0, 300, 80));
    EXPECT_EQ (display->lineDrawer.getBounds(), juce::Rectangle<int> (0, 0, 300, 80));
    EXPECT_EQ (display->getName(), "WaveformDisplay");
}

TEST_F (DisplayFixture, WorkerPassQueuesPathsThatPaintingHandsToTheLineDrawer)
{
    // Without a request the pass does nothing.
    display->runThreadedAction();
    EXPECT_EQ (display->pathSets.getNumReady(), 0);

    recordAndPass();
    EXPECT_EQ (display->pathSets.getNumReady(), 1);
    EXPECT_EQ (makers[0]->calls, 1);
    EXPECT_EQ (makers[1]->calls, 1);
    EXPECT_EQ (display->getWaveform (0).getNumPending(), 0);

    paintOnce (*display);
    EXPECT_EQ (display->pathSets.getNumReady(), 0);
    ASSERT_EQ (display->lineDrawer.drawnPaths.size(), 2);

    for (int k = 0; k < 2; ++k)
    {
        const auto& drawn = *display->lineDrawer.drawnPaths[k];
        ASSERT_EQ (drawn.drawCalls.size(), 1u);
        EXPECT_EQ (drawn.drawCalls[0].primitive, 5);
        EXPECT_EQ (drawn.drawCalls[0].colour, k == 0 ? juce::Colours::red : juce::Colours::blue);
        EXPECT_FLOAT_EQ (drawn.width, 0.004f);
        EXPECT_FLOAT_EQ (drawn.tolerance, 0.01f);

        // Points 0 .. 100 across the 200 pixels; -1 .. +1 from top to bottom, so the
        // +-0.5 envelope lies between 25 and 75.
        const auto vertices = verticesOf (drawn.path);
        ASSERT_EQ (vertices.size(), 200u);
        EXPECT_FLOAT_EQ (vertices[2].x, 2.0f);
        EXPECT_FLOAT_EQ (vertices.back().x, 198.0f);
        EXPECT_FLOAT_EQ (vertices.back().y, 75.0f);
        EXPECT_FLOAT_EQ (vertices[vertices.size() - 2].y, 25.0f);
    }

    // A paint with nothing new leaves the drawer's paths as they are.
    const auto* shown = display->lineDrawer.drawnPaths[0];
    display->signalPaint (true);
    paintOnce (*display);
    EXPECT_EQ (display->lineDrawer.drawnPaths[0], shown);
}

TEST_F (DisplayFixture, FullPathQueueLeavesTheSamplesPending)
{
    // Three slots hold two sets.
    recordAndPass();
    recordAndPass();
    ASSERT_EQ (display->pathSets.getFreeSpace(), 0);

    recordAndPass (40);
    EXPECT_EQ (makers[0]->calls, 2);
    EXPECT_EQ (display->getWaveform (0).getNumPending(), 40);

    // Once the painter took the newest set, the next pass catches up.
    paintOnce (*display);
    display->requestUpdate();
    display->runThreadedAction();
    EXPECT_EQ (makers[0]->calls, 3);
    EXPECT_EQ (display->getWaveform (0).getNumPending(), 0);
}

TEST_F (DisplayFixture, CentreLineAndVerticalPlacement)
{
    struct Case
    {
        float scale, position, middle, top;
    };

    // The band sits at the middle of the transformed area; the envelope follows the transform.
    for (const auto c : { Case { 1.0f, 0.5f, 50.0f, 25.0f }, Case { 0.5f, 0.5f, 50.0f, 37.5f }, Case { 0.5f, 1.0f, 100.0f, 87.5f } })
    {
        SCOPED_TRACE (testing::Message() << c.scale << " " << c.position);
        auto& w = display->getWaveform (0);
        w.showCentreLine = true;
        w.verticalScale = c.scale;
        w.verticalPosition = c.position;
        display->getWaveform (1).visible = false;

        recordAndPass();
        paintOnce (*display);

        // The hidden waveform queues nothing; the shown one its band, then its envelope.
        ASSERT_EQ (display->lineDrawer.drawnPaths.size(), 2);
        const auto& band = *display->lineDrawer.drawnPaths[0];
        EXPECT_EQ (band.drawCalls[0].primitive, 5);
        EXPECT_EQ (band.drawCalls[0].colour, juce::Colour (0x80ffffff));

        std::vector<juce::Point<float>> expected { { 0.0f, c.middle } };

        for (int x = 0; x < 200; x += 40)
        {
            expected.push_back ({ (float) x, c.middle + 3.0f });
            expected.push_back ({ (float) (x + 40), c.middle });
        }

        expected.push_back ({ 200.0f, c.middle + 3.0f });
        EXPECT_EQ (verticesOf (band.path), expected);

        const auto envelope = verticesOf (display->lineDrawer.drawnPaths[1]->path);
        EXPECT_FLOAT_EQ (envelope[envelope.size() - 2].y, c.top);
    }
}

TEST_F (DisplayFixture, WorkerPassReadsTheRingUnderItsLock)
{
    int checks = 0;
    makers[0]->onMake = [&] {
        EXPECT_TRUE (heldElsewhere (recorder.tracks[0]->getRingLock()));
        ++checks;
    };

    recordAndPass();
    EXPECT_EQ (checks, 1);
}

TEST_F (DisplayFixture, SharedWorkerIsStartedOnlyOnceAnOpenGLContextExists)
{
    auto& manager = display->WorkerMembership::getManager();
    EXPECT_FALSE (manager.isThreadRunning());
    EXPECT_EQ (manager.getThreadName(), "GlobalManagedThread");

    // The manager's own pass serves the display.
    recordAndPass (0);
    display->requestUpdate();
    const auto now = juce::Time::currentTimeMillis() + 10000;
    EXPECT_TRUE (manager.runPass (now));
    EXPECT_EQ (makers[0]->calls, 2);

    juce::int64 clock = 0;
    display->delayedActions.setTimeSource ([&] { return clock; });
    display->cachedNewOpenGLContextCreated();
    EXPECT_EQ (display->delayedActions.getNumPending(), 1);
    EXPECT_FALSE (manager.isThreadRunning());

    clock = 2;
    display->delayedActions.tick();
    EXPECT_TRUE (manager.isThreadRunning());

    // The last display stops the worker with it.
    display.reset();
    Recorder other;
    other.tracks[0]->prepare (100.0, 1000, 1000, 0);
    Display next (other, nullptr);
    EXPECT_FALSE (next.WorkerMembership::getManager().isThreadRunning());
}

TEST_F (DisplayFixture, RunningWorkerSurvivesRingRebuildsAndResizes)
{
    Display::ensureWorkerRunning();
    ASSERT_TRUE (display->WorkerMembership::getManager().isThreadRunning());
    std::vector<float> noise (300);
    juce::Random random (17);

    for (int i = 0; i < 200; ++i)
    {
        for (auto& s : noise)
            s = random.nextFloat() * 2.0f - 1.0f;

        for (auto* track : recorder.tracks)
        {
            if (i % 40 == 39)
                track->prepare (100.0 + i, 200 + 13 * i, 1000, 0);

            track->pushSamples (noise.data(), (int) noise.size());
        }

        recorder.processRecordings();
        display->requestUpdate();

        if (i % 50 == 0)
            display->setSize (100 + i, 100);

        paintOnce (*display);
    }

    display.reset();
    SUCCEED();
}
