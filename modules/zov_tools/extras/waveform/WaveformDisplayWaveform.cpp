/*
 * Reduces a track's ring to one (min, max) pair per display point and turns the pairs into a path.
 * The track's callbacks only count new samples and note where writing ended; the worker later
 * passes a number of samples to process(), which picks the window, finds the matching stretch of
 * the ring and feeds it sample by sample to addSample(). createPath() then reads the same points
 * in the mode that process() last adopted. The worker and the callbacks share the ring lock, while
 * settings from other threads are read once per pass.
 */
namespace zov::WaveformDisplay
{
namespace
{
// Adding size before the second remainder brings negative indices into range: -3 in a ring of 10
// gives 7. The size must be above zero, so callers test it first.
int wrapIntoRing (int index, int size) noexcept
{
    return ((index % size) + size) % size;
}
} // namespace

Display::Waveform::Waveform (Track& trackToWatch, std::unique_ptr<PathMaker> pathMakerToUse)
    : pathMaker (std::move (pathMakerToUse)),
      track (&trackToWatch),
      ringBuffer (&trackToWatch.getRing())
{
    // Comes last because a track that is already prepared calls trackPrepared() from within
    // addListener(), and that needs ringBuffer.
    track->addListener (this);
}

Display::Waveform::~Waveform() = default;

void Display::Waveform::samplesAdded (int numNewSamples, int writePosition)
{
    // Adds up, because several writes may arrive before the worker runs; only the latest end
    // position matters.
    pending.fetch_add (numNewSamples);
    lastWritePosition.exchange (writePosition);
}

void Display::Waveform::trackPrepared (const double& newSampleRate, int newMarkerOffset)
{
    sampleRate = newSampleRate;
    markerOffset = newMarkerOffset;
    // The store is sized from the ring, not the display: a ring of 1000 samples gives 300 points.
    // Existing points survive the resize; only added ones get the rest value.
    points.resize ((size_t) (int) (0.3f * (float) ringBuffer->getNumSamples()), restPoint());
    pending = 0;
    updateWindowLength();
}

void Display::Waveform::updateWindowLength()
{
    // At 48000 Hz, 120 beats per minute and 4 beats, one beat is 24000 samples and the window
    // 96000. The beat is cut to whole samples before it is multiplied.
    const auto rate = sampleRate.load();

    // Without a usable tempo the beat window falls back to one second, like the other modes.
    if (requestedMode.load() == beatSynced && tempo > 0.0 && std::isfinite (tempo))
        windowLength = (float) (int) ((float) (int) (60000.0 / tempo / 1000.0 * rate) * beats);
    else
        windowLength = (float) (int) rate;
}

void Display::Waveform::clearPoints()
{
    std::fill (points.begin(), points.end(), restPoint());
    pointIndex = 0;
}

// position is one past the newest sample wanted. In a ring of 100, 30 samples ending at 10 give {
// 80, 20, 0, 10 }: the older part up to the ring's end, then the rest from index 0.
std::array<int, 4> Display::Waveform::getRingRange (int position, int numSamples) const
{
    const auto size = ringBuffer->getNumSamples();

    if (size <= 0)
        return {};

    const auto start = wrapIntoRing (wrapIntoRing (position, size) - numSamples, size);
    const auto size1 = juce::jlimit (0, size - start, numSamples);
    return { start, size1, 0, juce::jlimit (0, size, numSamples - size1) };
}

void Display::Waveform::process (int numSamples)
{
    const auto size = ringBuffer->getNumSamples();
    const auto n = numPoints.load();
    const auto storable = usablePoints();

    // Nothing to draw into yet (no ring, no width): the samples are only consumed, and
    // zoom or offset changes wait until they can be drawn.
    if (size <= 0 || n < 1.0f || storable < 1)
    {
        // Load and store are separate steps; the ring lock, also held during samplesAdded(), keeps
        // an addition from getting lost between them.
        pending = juce::jmax (pending.load() - numSamples, 0);
        return;
    }

    mode = requestedMode.load();
    currentZoom = zoom.load();
    const auto zoomChanged = currentZoom != previousZoom;
    // Taken in every mode, so an arrival seen while another mode runs does not clear a later
    // one-shot trace.
    const auto arrived = track->takeStartMarkerArrival();

    if (mode != oneShot)
        keepClearing = false;

    currentOffset = requestedOffset.load();
    const auto offsetChanged = currentOffset != previousOffset;
    const auto offset = mode == scrolling ? currentOffset : 0;
    const auto redraw = (offsetChanged || zoomChanged) && mode != beatSynced;

    auto window = windowLength.load();
    auto count = numSamples;

    if (mode != beatSynced)
    {
        const auto zoomed = window * currentZoom;
        // Keeps at least three samples per point. With 400 points, a zoomed length of 480 becomes
        // 1200; one of 24000 stays, if the ring is that large, and gives 60 per point.
        window = 3.0f * n > zoomed ? 3.0f * n : juce::jmin ((float) size, zoomed);

        // A changed zoom or offset rebuilds the trace from the ring's history instead of adding
        // only the new samples.
        if (offsetChanged || zoomChanged)
            count = (int) window;
    }

    const auto samplesPerPoint = window / n;

    if (redraw)
    {
        pointIndex = 0;
        samplesLeft = 0;
    }

    // A redraw covers the pending samples too; keeping them would append them twice.
    pending = juce::jmax (pending.load() - numSamples, 0);

    const auto offsetToMarkers = markerOffset.load();
    const auto sync = wrapIntoRing (track->getSyncMarkerPosition() + offsetToMarkers, size);
    const auto start = wrapIntoRing (track->getStartMarkerPosition() + offsetToMarkers, size);
    auto end = lastWritePosition.load();

    if (mode == oneShot)
    {
        if (arrived)
        {
            clearPoints();
            keepClearing = false;
        }

        // After a zoom change each pass starts from cleared points, until a start marker arrives
        // or the mode changes.
        if (keepClearing)
            clearPoints();

        if (zoomChanged)
        {
            // getRingRange() counts back from the end, so this makes the range begin at the start
            // marker: 500 + 1200 = 1700, and 1700 - 1200 = 500.
            end = (int) ((float) start + (float) count);
            clearPoints();
            keepClearing = true;
        }
    }

    const auto range = getRingRange (end + offset, count);
    const auto* samples = ringBuffer->getReadPointer (0);

    const auto walk = [&] (int first, int length)
    {
        for (int i = first; i < first + length; ++i)
        {
            // Tested before the sample is added, so the marker's own sample already belongs to the
            // restarted trace.
            if ((mode == beatSynced && i == sync) || (mode == oneShot && i == start))
            {
                samplesLeft = (int) samplesPerPoint;
                pointIndex = 0;
            }

            addSample (samples[i], storable, samplesPerPoint);
        }
    };

    // The older stretch goes first, since addSample() depends on time order.
    walk (range[0], range[1]);
    walk (range[2], range[3]);

    previousOffset = currentOffset;
    previousZoom = currentZoom;
}

// Counts down the samples left in the current point. At 60 samples per point, 59 are folded into
// the running extremes and the 60th stores the pair and opens the next point.
void Display::Waveform::addSample (float sample, int numPointsToUse, float samplesPerPoint)
{
    const auto left = samplesLeft.load() - 1;

    if (left > 0)
    {
        samplesLeft = left;
        currentMin = juce::jmin (currentMin, sample);
        currentMax = juce::jmax (currentMax, sample, currentMin);
        return;
    }

    // The point is complete. The store is never written past its end: a one-shot trace
    // that reaches it stops there until it restarts.
    const auto stored = (int) points.size();
    const auto limit = juce::jmin (numPointsToUse, stored);
    auto index = pointIndex.load() + 1;

    if (mode != oneShot && index >= limit)
        index = 0;

    // In one-shot mode the index may rest at the store's size, one past the last point, where the
    // test below skips the write.
    index = juce::jmin (index, stored);
    pointIndex = index;

    if (index < stored)
        points[(size_t) index] = { currentMin, currentMax };

    // At least one sample per point, so fewer samples than points cannot drive the
    // count ever further below zero.
    samplesLeft = left + juce::jmax (1, (int) samplesPerPoint);
    // The sample that closes a point is not part of the stored pair; it seeds the next one.
    currentMin = currentMax = sample;
}

juce::Path Display::Waveform::createPath() const
{
    juce::Path path;
    path.setUsingNonZeroWinding (true);

    const auto n = numPoints.load();
    const auto count = usablePoints();
    path.preallocateSpace (((int) n + 2) * 4);

    if (pathMaker == nullptr || count < 1)
        return path;

    // The remainder keeps the first point below count, as makePath() requires, even if the index
    // was left beyond a display that has since become narrower.
    const auto first = mode == scrolling ? pointIndex.load() % count : 0;
    pathMaker->makePath (path, points, count, first);

    // An offset of -0.25 with 400 points moves the trace 100 to the right.
    if (const auto shift = startOffset.load(); mode == oneShot && shift < 0.0f)
        path.applyTransform (juce::AffineTransform::translation (-shift * n, 0.0f));

    return path;
}
} // namespace zov::WaveformDisplay
