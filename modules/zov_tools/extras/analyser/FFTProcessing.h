#pragma once

namespace zov
{
/** The "FFT Thread" of the library's analyser: averages the magnitude spectra of
    half-overlapping frames of the samples the audio side queues, and builds the
    display path from them (filled columns for triangle-strip drawing) for a renderer.

    Threads: pushSamples is inputFifo's only writer (audio side); the worker (or a test
    calling runPass while the thread is stopped) is its only reader and pathQueue's only
    writer; the renderer is pathQueue's only reader (takeLatestPath). reset and setBounds
    may come from any thread: they only raise flags, and each queue is emptied by its
    own reader, so no thread moves another's index. */
class FFTProcessing : public juce::Thread
{
public:
    struct Settings
    {
        int fftOrder = 11;
        /** Frame buffers: the running sum plus depth - 1 averaged frames. */
        int depth = 7;
        double sampleRate = 44100.0;
        int inputFifoSize = 1 << 15;
        int pathQueueSize = 4;
        /** Pixels a bin's drawn level may fall per path. */
        float fallStep = 6.0f;
        juce::dsp::WindowingFunction<float>::WindowingMethod windowShape = juce::dsp::WindowingFunction<float>::hann;
        /** Frequency in Hz to 0..1 across the width. */
        juce::NormalisableRange<float> frequencyRange = makeLogarithmicRange (20.0f, 20000.0f);
        /** log10 of an averaged magnitude to 0..1 up the height. */
        juce::NormalisableRange<float> magnitudeRange { -5.0f, 0.0f };
    };

    FFTProcessing();
    explicit FFTProcessing (const Settings& settings);
    ~FFTProcessing() override;

    /** Audio side: queues samples; false when not all of them fit (the rest is dropped). */
    bool pushSamples (const float* samples, int numSamples) noexcept;

    /** The area paths are built for. Returns false when r equals the last bounds given;
        otherwise stores them, resets and returns true. */
    bool setBounds (juce::Rectangle<int> r);
    juce::Rectangle<int> getBounds() const;

    /** Any thread: queued samples and paths are dropped by their readers, and the
        averages and fall state restart before the next frame. */
    void reset();

    /** Builds the display path for an area from the current average; steps the fall state. */
    void createPath (juce::Path& path, juce::Rectangle<int> area);

    /** Renderer: the newest queued path (older ones are dropped), or the last one taken
        when none is waiting; empty when no path was built since the last reset. */
    juce::Path takeLatestPath();

    /** Any thread: whether paths wait in the queue (some may be dropped as stale). */
    bool hasPathsWaiting() const noexcept { return pathQueue.getNumReady() > 0; }

    /** One turn of the worker without waiting: a pending reset, one frame when enough
        samples wait, one path when a new average is ready. Returns whether it did any. */
    bool runPass();

    void run() override;

    int getFFTSize() const noexcept { return fftSize; }
    int getNumBins() const noexcept { return numBins; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getNumQueuedSamples() const noexcept { return inputFifo.getNumReady(); }

    /** The displayed average (the running sum), numBins values. */
    std::vector<float> copyAverage() const;

    /** Set when a new average is ready; cleared when a path has been built from it. */
    std::atomic<bool> newSpectrum { false };
    /** A reset also raises newSpectrum, so an emptied display is drawn. */
    bool signalOnReset = true;
    /** Set while a renderer draws this analyser; without it no paths are built. */
    std::atomic<bool> computePaths { false };

private:
    void handleReset();
    void analyseFrame();
    void addFrameToAverage();
    bool buildAndQueuePath();
    float nextYForBin (int bin, float height) noexcept;

    /** Paths are built only for areas taller than this. */
    static constexpr int minimumPathHeight = 50;
    /** The worker's wait for samples when fewer than a frame are queued. */
    static constexpr int idleWaitMs = 30;

    juce::WaitableEvent dataEvent;

    /** Guards averages, binStates and the path counts. */
    juce::CriticalSection lock;

    const int fftSize, numBins, depth;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window;
    juce::AudioBuffer<float> fftBuffer;
    bool fftBufferCleared = false;

    juce::AudioBuffer<float> averages;
    int nextFrame = 1;
    bool averagesCleared = false;

    /** Per bin: last drawn y, fall step per path, spare. */
    std::vector<float> binStates;
    static constexpr int binStateStride = 3;
    /** A last drawn y below any area, so the next path does not fall from an old level. */
    static constexpr float restartLevel = 9999.0f;

    const double sampleRate;

    std::atomic<bool> resetRequested { false };
    /** Under lock: paths queued so far, and how many of them the last reset made stale. */
    juce::uint64 pathsQueued = 0, pathsBeforeReset = 0;

    juce::AbstractFifo inputFifo;
    juce::AudioBuffer<float> inputBuffer;

    mutable juce::CriticalSection boundsLock;
    juce::Rectangle<int> bounds, lastBounds;

    juce::Path latestPath, workPath;
    const juce::NormalisableRange<float> frequencyRange;
    FIFOContainer<juce::Path> pathQueue;
    const juce::NormalisableRange<float> magnitudeRange;

    JUCE_DECLARE_NON_COPYABLE (FFTProcessing)
};
} // namespace zov
