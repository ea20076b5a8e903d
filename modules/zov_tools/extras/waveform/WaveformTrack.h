#pragma once

namespace zov::WaveformDisplay
{
/** One recorded signal. The audio side hands samples over through a FIFO; the
    recorder's tick moves them into the display ring, which keeps the newest samples
    and which the display's worker reads under the ring lock. */
class Track
{
public:
    Track() = default;
    ~Track();

    /** Builds the hand-over buffer and the display ring and tells every listener.
        Message thread, while the audio side is not writing. */
    void prepare (double sampleRate, int ringSize, int inputSize, int markerOffset);

    /** A listener added to a prepared track is told about the ring at once. */
    void addListener (TrackListener* listener);
    /** Removes the first entry equal to the pointer. */
    void removeListener (TrackListener* listener);

    //==============================================================================
    /** Audio side: hands samples over and returns how many fitted. A marker index
        (0 .. numSamples - 1) marks that sample as a sync or start point; -1 marks none. */
    int pushSamples (const float* samples, int numSamples, int syncMarkerIndex = -1, int startMarkerIndex = -1);

    /** Audio side: true once after the recorder paused. */
    bool takeResetRequest() noexcept { return resetRequested.exchange (false); }

    //==============================================================================
    /** Recorder tick: moves up to numSamples waiting samples into the ring. */
    void processPending (int numSamples);
    /** Samples waiting in the hand-over FIFO. */
    int getNumReady() const { return inputFifo.getNumReady(); }

    /** Announces written samples. When the listener list is busy the samples are
        announced with the next notification instead. */
    void notifyListeners (int numSamples, int newWritePosition);

    //==============================================================================
    /** True once for each start marker that reached the ring. */
    bool takeStartMarkerArrival() noexcept { return startMarkerArrived.exchange (false); }
    int getStartMarkerPosition() const noexcept { return startMarkerPosition.load(); }
    int getSyncMarkerPosition() const noexcept { return syncMarkerPosition.load(); }
    int getWritePosition() const noexcept { return writePosition.load(); }

    /** The ring; read it with the ring lock held. */
    const juce::AudioBuffer<float>& getRing() const noexcept { return ring; }
    int getRingSize() const noexcept { return ring.getNumSamples(); }
    /** Held while the ring is written or rebuilt; readers of the ring take it too. */
    juce::CriticalSection& getRingLock() noexcept { return ringLock; }

    /** Message thread: writing stops once the ring is filled up to the start marker,
        until the next start marker arrives. */
    void setHoldAtStartMarker (bool shouldHold) noexcept { holdAtStartMarker = shouldHold; }
    bool isStopped() const noexcept { return stopped; }

    /** Raised by the recorder when it pauses; for the audio side. */
    std::atomic<bool> resetRequested { false };

private:
    struct Regions
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    };

    static int wrap (int index, int size) noexcept { return ((index % size) + size) % size; }
    /** Samples from the start of this write to the start marker, going forwards. */
    int distanceToStartMarker (const Regions& write) const;
    void translateMarker (const std::atomic<int>& inputPosition, std::atomic<int>& ringPosition,
                          const Regions& read, int skipped, const Regions& write);
    void copyIntoRing (const Regions& read, int skipped, const Regions& write);

    juce::AudioBuffer<float> ring;
    juce::AbstractFifo ringFifo { 1 };
    juce::AudioBuffer<float> input;
    juce::AbstractFifo inputFifo { 1 };

    int accumulated = 0;
    std::atomic<int> writePosition { 0 };

    juce::CriticalSection ringLock;
    juce::SpinLock listenerLock;
    std::vector<TrackListener*> listeners;

    bool holdAtStartMarker = false;
    bool stopped = false;
    /** The start marker's own sample is in the ring. */
    bool startMarkerWritten = false;

    // Marker positions in the input stream, written by the audio side before their
    // pending flag is raised.
    std::atomic<int> syncMarkerInput { 0 };
    std::atomic<bool> syncMarkerPending { false };
    std::atomic<int> syncMarkerPosition { 0 };

    std::atomic<int> startMarkerInput { 0 };
    std::atomic<bool> startMarkerPending { false };
    std::atomic<int> startMarkerPosition { 0 };
    std::atomic<bool> startMarkerArrived { false };

    double sampleRate = 0.0;
    int markerOffset = 0;

    JUCE_DECLARE_NON_COPYABLE (Track)
};
} // namespace zov::WaveformDisplay
