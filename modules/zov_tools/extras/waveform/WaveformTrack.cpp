/*
 * Carries samples from the audio side into a display ring in two stages. pushSamples() fills a
 * hand-over FIFO and notes markers as positions in it; processPending() later moves a block into
 * the ring, translates the markers to ring positions and tells the listeners. While the ring is
 * held at a start marker, blocks are consumed but not stored. Where both locks are needed, the
 * ring lock is taken before the listener lock, and that order must stay to avoid a deadlock.
 */
namespace zov::WaveformDisplay
{
Track::~Track() = default;

void Track::prepare (double newSampleRate, int ringSize, int inputSize, int newMarkerOffset)
{
    // A FIFO of size n holds n - 1 samples.
    ringSize = juce::jmax (2, ringSize);
    inputSize = juce::jmax (2, inputSize);

    // Keeps readers out for the whole rebuild, including the listeners' own resizing.
    const juce::ScopedLock rl (ringLock);

    ring.setSize (1, ringSize);
    ring.clear();
    ringFifo.setTotalSize (ringSize);
    input.setSize (1, inputSize);
    input.clear();
    inputFifo.setTotalSize (inputSize);

    // Marker positions and the hold state refer to samples in the old buffers, so they are reset
    // along with them.
    accumulated = 0;
    writePosition = 0;
    stopped = false;
    startMarkerWritten = false;
    syncMarkerPending = false;
    syncMarkerPosition = 0;
    startMarkerPending = false;
    startMarkerPosition = 0;
    startMarkerArrived = false;
    sampleRate = newSampleRate;
    markerOffset = newMarkerOffset;

    // Waits for the list, unlike notifyListeners(), because a listener that missed a rebuild would
    // keep sizes from the old ring.
    const juce::SpinLock::ScopedLockType ll (listenerLock);

    for (auto* listener : listeners)
        listener->trackPrepared (sampleRate, markerOffset);
}

void Track::addListener (TrackListener* listener)
{
    if (listener == nullptr)
        return;

    // With both locks held, no rebuild can fall between adding the listener and telling it about
    // the ring. A null or already listed pointer changes nothing.
    const juce::ScopedLock rl (ringLock);
    const juce::SpinLock::ScopedLockType ll (listenerLock);

    if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
        return;

    listeners.push_back (listener);

    // prepare() makes the ring at least 2 long, so an empty ring means it has not been prepared.
    if (ring.getNumSamples() > 0)
        listener->trackPrepared (sampleRate, markerOffset);
}

void Track::removeListener (TrackListener* listener)
{
    // Callbacks run with this lock held, so once this returns the removed listener is no longer
    // being called. The spin lock is not re-entrant: a callback must not call this.
    const juce::SpinLock::ScopedLockType ll (listenerLock);

    if (auto it = std::find (listeners.begin(), listeners.end(), listener); it != listeners.end())
        listeners.erase (it);
}

int Track::pushSamples (const float* samples, int numSamples, int syncMarkerIndex, int startMarkerIndex)
{
    if (samples == nullptr || numSamples <= 0 || input.getNumSamples() == 0)
        return 0;

    Regions w;
    // The free space may wrap round the buffer's end, hence two regions. Together they may be
    // smaller than numSamples; the surplus is not stored, and the return value tells the caller.
    inputFifo.prepareToWrite (numSamples, w.start1, w.size1, w.start2, w.size2);

    auto* dest = input.getWritePointer (0);
    juce::FloatVectorOperations::copy (dest + w.start1, samples, w.size1);
    juce::FloatVectorOperations::copy (dest + w.start2, samples + w.size1, w.size2);

    const auto taken = w.size1 + w.size2;
    inputFifo.finishedWrite (taken);

    const auto mark = [&] (int index, std::atomic<int>& position, std::atomic<bool>& pending)
    {
        // Also drops a marker on a sample that did not fit: with 6 of 10 samples taken, index 8 is
        // ignored.
        if (index < 0 || index >= taken)
            return;

        // If the first region is 95 to 99 and the second starts at 0, index 7 lands at 0 + 7 - 5 =
        // 2.
        position = index < w.size1 ? w.start1 + index : w.start2 + index - w.size1;
        pending = true;
    };

    mark (syncMarkerIndex, syncMarkerInput, syncMarkerPending);
    mark (startMarkerIndex, startMarkerInput, startMarkerPending);
    return taken;
}

void Track::processPending (int numSamples)
{
    const auto ringSize = ring.getNumSamples();
    // The recorder passes the smallest count of its tracks; the limit covers callers that ask for
    // more than is waiting.
    numSamples = juce::jmin (numSamples, inputFifo.getNumReady());

    if (numSamples <= 0 || ringSize < 2)
        return;

    Regions read, write;
    inputFifo.prepareToRead (numSamples, read.start1, read.size1, read.start2, read.size2);

    // More samples than the ring holds: only the newest of them are kept.
    ringFifo.prepareToWrite (numSamples, write.start1, write.size1, write.start2, write.size2);
    // For a ring of 1000 and 1500 waiting samples, 999 are written and the oldest 501 skipped.
    const auto written = write.size1 + write.size2;
    const auto skipped = numSamples - written;

    // The exchange lowers the flag, so each raised marker is translated once, using the regions of
    // this very block.
    if (syncMarkerPending.exchange (false))
        translateMarker (syncMarkerInput, syncMarkerPosition, read, skipped, write);

    if (startMarkerPending.exchange (false))
    {
        translateMarker (startMarkerInput, startMarkerPosition, read, skipped, write);
        startMarkerArrived = true;
        // A new start marker ends the hold, so this block is stored.
        stopped = false;
        startMarkerWritten = distanceToStartMarker (write) < written;
    }
    else
    {
        // A write that reaches the marker would overwrite the held trace. A write that
        // starts exactly at the marker has gone all the way round once the marker's own
        // sample is in the ring.
        const auto distance = distanceToStartMarker (write);

        // With the marker 30 samples ahead, a block of 20 is written, while one of 30 or more
        // stops the track and is dropped whole.
        if (holdAtStartMarker && ! stopped)
            stopped = distance == 0 ? startMarkerWritten : distance <= written;

        if (! (holdAtStartMarker && stopped) && distance < written)
            startMarkerWritten = true;
    }

    if (holdAtStartMarker && stopped)
    {
        // Samples are still consumed while stopped, so the hand-over FIFO does not fill up and the
        // track keeps pace with the others. The ring's FIFO was only asked for regions and stays
        // unchanged.
        inputFifo.finishedRead (numSamples);
        return;
    }

    // Covers the copy and the notification, so a reader never finds new samples in the ring that a
    // write still in progress has yet to announce.
    const juce::ScopedLock rl (ringLock);

    copyIntoRing (read, skipped, write);
    ringFifo.finishedWrite (written);
    inputFifo.finishedRead (numSamples);
    // A write that ends exactly at the ring's end wraps to 0: 950 + 50 in a ring of 1000.
    writePosition = wrap (write.size2 > 0 ? write.start2 + write.size2 : write.start1 + write.size1, ringSize);

    // Nothing reads through the ring's FIFO (it is a history, not a queue), so its
    // read index follows the writes and the next write always finds room.
    ringFifo.finishedRead (written);
    notifyListeners (written, writePosition);
}

void Track::notifyListeners (int numSamples, int newWritePosition)
{
    accumulated += numSamples;

    // Only tries the lock, so the tick does not wait. If 500 samples go unannounced and 480
    // follow, the next successful call reports 980.
    const juce::SpinLock::ScopedTryLockType ll (listenerLock);

    if (! ll.isLocked())
        return;

    for (auto* listener : listeners)
        listener->samplesAdded (accumulated, newWritePosition);

    accumulated = 0;
}

int Track::distanceToStartMarker (const Regions& write) const
{
    // In a ring of 1000, a marker at 20 is 30 samples ahead of a write starting at 990.
    return wrap (startMarkerPosition.load() - write.start1, ring.getNumSamples());
}

void Track::translateMarker (const std::atomic<int>& inputPosition, std::atomic<int>& ringPosition,
                             const Regions& read, int skipped, const Regions& write)
{
    auto p = inputPosition.load();

    // A position before the read's start lies in its wrapped part. With an input of 100 read from
    // 90, a marker at 5 counts as 105, or 15 samples into the block; written from 990 into a ring
    // of 1000, it lands at 5.
    if (p < read.start1)
        p += input.getNumSamples();

    ringPosition = wrap (p - read.start1 - skipped + write.start1, ring.getNumSamples());
}

// Source regions of 60 and 40 going into regions of 30 and 70 are copied as runs of 30, 30 and 40.
// The oldest skipped samples are passed over first.
void Track::copyIntoRing (const Regions& read, int skipped, const Regions& write)
{
    using Span = std::pair<int, int>; // start, size
    const std::array<Span, 2> from { Span { read.start1, read.size1 }, Span { read.start2, read.size2 } };
    const std::array<Span, 2> to { Span { write.start1, write.size1 }, Span { write.start2, write.size2 } };

    const auto* src = input.getReadPointer (0);
    auto* dst = ring.getWritePointer (0);
    size_t f = 0, t = 0;
    int fromDone = 0, toDone = 0;

    // The copies split wherever a region of either side ends.
    while (f < from.size() && t < to.size())
    {
        // Must come before the skipping step: on a used-up region that step would advance by 0 and
        // loop forever. It also steps over empty regions.
        if (fromDone == from[f].second)
        {
            ++f;
            fromDone = 0;
            continue;
        }

        if (skipped > 0)
        {
            const auto n = juce::jmin (skipped, from[f].second - fromDone);
            fromDone += n;
            skipped -= n;
            continue;
        }

        if (toDone == to[t].second)
        {
            ++t;
            toDone = 0;
            continue;
        }

        const auto n = juce::jmin (from[f].second - fromDone, to[t].second - toDone);
        juce::FloatVectorOperations::copy (dst + to[t].first + toDone, src + from[f].first + fromDone, n);
        fromDone += n;
        toDone += n;
    }
}
} // namespace zov::WaveformDisplay
