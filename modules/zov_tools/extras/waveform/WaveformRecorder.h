#pragma once

namespace zov::WaveformDisplay
{
/** Moves the samples handed over by the audio side into the display rings of its
    tracks, on the process-wide 45 Hz message-thread clock. All tracks advance by the
    same number of samples, so their displays stay in step. */
class Recorder : public GlobalTimedActionInstance<Recorder, 45, 1>
{
public:
    explicit Recorder (int numTracks = 1);
    /** Displays showing these tracks must be gone first. */
    ~Recorder() override;

    /** The clock's tick. */
    void processRecordings();
    void runTimedAction() { processRecordings(); }

    /** Track k is watched by waveform k of a display. */
    juce::OwnedArray<Track> tracks;

    /** The owner's switch; the tick copies it to paused, and paused to wasPaused at its end. */
    bool pauseRequested = false;
    bool paused = false;
    bool wasPaused = false;

private:
    JUCE_DECLARE_NON_COPYABLE (Recorder)
};
} // namespace zov::WaveformDisplay
