#pragma once

namespace zov::WaveformDisplay
{
/** Told by a Track about its display ring. Called on the thread that writes the
    track (the recorder's tick, the message thread), with the track's ring lock held. */
class TrackListener
{
public:
    virtual ~TrackListener() = default;

    /** numNewSamples more samples are in the ring; writePosition is the ring index just
        after the newest one. */
    virtual void samplesAdded (int numNewSamples, int writePosition) = 0;

    /** The ring has been (re)built. */
    virtual void trackPrepared (const double& sampleRate, int markerOffset) = 0;
};
} // namespace zov::WaveformDisplay
