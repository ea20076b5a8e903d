#pragma once

namespace zov::WaveformDisplay
{
/** Reduces one track's ring to one (min, max) pair per display point.

    The worker thread runs process() and createPath() with the track's ring lock held;
    the track calls the listener operations with the same lock held, so the points are
    never resized under the worker. Settings that other threads change are atomics. */
class Display::Waveform : public TrackListener,
                          public GlobalTimedActionInstance<Display::Waveform, 8, 1>
{
public:
    enum Mode
    {
        scrolling = 0, // the window ends at the newest sample, shifted by the offset
        beatSynced = 1, // the window is `beats` beats long; the trace restarts at every sync marker
        oneShot = 2     // the trace starts at the start marker and does not wrap
    };

    /** Listens to the track from now on; the display removes it again. */
    Waveform (Track& trackToWatch, std::unique_ptr<PathMaker> pathMakerToUse);
    ~Waveform() override;

    void samplesAdded (int numNewSamples, int writePosition) override;
    void trackPrepared (const double& newSampleRate, int newMarkerOffset) override;

    /** The 8 Hz tick: zoom requests take effect at most this often, since each change
        redraws the whole window. */
    void runTimedAction() { applyZoom(); }

    /** Worker, with the ring lock held: takes numSamples new samples into the points. */
    void process (int numSamples);
    void addSample (float sample, int numPointsToUse, float samplesPerPoint);

    /** Worker, with the ring lock held: the shape of the current points. */
    juce::Path createPath() const;

    void clearPoints();
    void applyZoom() { zoom = requestedZoom.load(); }
    void updateWindowLength();

    int getNumPending() const noexcept { return pending.load(); }
    bool showsCentreLine() const noexcept { return showCentreLine.load(); }
    Track& getTrack() const noexcept { return *track; }
    juce::CriticalSection& getRingLock() noexcept { return track->getRingLock(); }
    const MinMaxPoints& getPoints() const noexcept { return points; }

    /** The samples that end at position: start1, size1, start2, size2. */
    std::array<int, 4> getRingRange (int position, int numSamples) const;

    void setColour (juce::Colour c) noexcept { colour = c.getARGB(); }
    juce::Colour getColour() const noexcept { return juce::Colour (colour.load()); }

    //==============================================================================
    // Set by the owner.
    std::atomic<int> requestedMode { scrolling };
    std::atomic<float> requestedZoom { 1.0f };
    std::atomic<int> requestedOffset { 0 };
    /** Cleared points are (1, 1) when set, else (0, 0). */
    std::atomic<bool> restAtOne { false };
    /** An invisible waveform is still computed but not drawn. */
    std::atomic<bool> visible { true };
    std::atomic<bool> showCentreLine { false };
    /** Beats per minute and the window in beats, for the beat-synced mode. */
    double tempo = 120.0;
    float beats = 4.0f;
    /** 1 and 0.5 draw the envelope over the full height. */
    std::atomic<float> verticalScale { 1.0f };
    std::atomic<float> verticalPosition { 0.5f };
    /** Shifts the one-shot trace, in widths, when negative. */
    std::atomic<float> startOffset { 0.0f };

    //==============================================================================
    std::atomic<float> zoom { 1.0f };
    std::atomic<double> sampleRate { 0.0 };
    /** The window at zoom 1, in samples. */
    std::atomic<float> windowLength { 0.0f };
    /** Half the display width in pixels. */
    std::atomic<float> numPoints { 0.0f };
    std::atomic<int> markerOffset { 0 };
    std::atomic<int> pointIndex { 0 };
    std::atomic<int> samplesLeft { 0 };
    std::atomic<int> pending { 0 };
    std::atomic<int> lastWritePosition { 0 };

private:
    MinMaxPoint restPoint() const noexcept { return restAtOne.load() ? MinMaxPoint { 1.0f, 1.0f } : MinMaxPoint { 0.0f, 0.0f }; }
    /** Points in use: the display's, but never more than the store holds. */
    int usablePoints() const noexcept { return juce::jmin ((int) numPoints.load(), (int) points.size()); }

    std::unique_ptr<PathMaker> pathMaker;
    Track* const track;
    const juce::AudioBuffer<float>* const ringBuffer;
    MinMaxPoints points;
    float currentMin = 0.0f, currentMax = 0.0f;

    // Worker only.
    int mode = scrolling;
    float previousZoom = 1.0f, currentZoom = 1.0f;
    bool keepClearing = false;
    int previousOffset = 0, currentOffset = 0;

    std::atomic<juce::uint32> colour { 0xffffffff };

    JUCE_DECLARE_NON_COPYABLE (Waveform)
};
} // namespace zov::WaveformDisplay
