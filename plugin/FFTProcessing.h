#pragma once

#include <zov_tools/include_zov_tools.h>

#include "DeltaClip.h"

#include <array>
#include <atomic>
#include <thread>
#include <vector>

/** The "FFT Thread" of one analyser: turns the samples that the audio thread
    queues into the mean magnitude spectrum of the last six half-overlapping
    2048-point frames.

    Threads: addAudioData is the FIFO's only writer (audio thread, lock-free,
    allocation-free); the worker (or a test calling processNextFrame while the
    worker is stopped) is its only reader and owns the transform state; the
    message thread reads the average only through copyAverage and owns fallOff.

    The audio thread wakes the worker once per hop of queued audio through a
    lock-free wake-up, which the worker polls at half a hop or faster; so a new
    frame is analysed within one hop, and the audio thread never takes a lock or
    makes a system call for it. */
class FFTProcessing : public juce::Thread
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBins = fftSize / 2;
    static constexpr int hopSize = fftSize / 2;
    static constexpr int numAveragedFrames = 6;

    FFTProcessing();
    ~FFTProcessing() override;

    /** Sizes the FIFO to one second at the given rate and empties the FIFO and
        the average. The worker must be stopped (see stopProcessing); blocks fed
        meanwhile are dropped. */
    void prepare (double newSampleRate);

    /** Wakes the worker and stops it; returns at once when it is not running. */
    void stopProcessing();

    /** Audio thread. Queues the sum of numChannels channels from startChannel;
        a block that does not fit, or one fed before prepare, is dropped whole. */
    void addAudioData (const juce::AudioBuffer<float>& buffer, int startChannel,
                       int numChannels, int numSamples) noexcept;

    /** One step of the worker: takes the next frame when 2048 samples are
        queued and updates the average. Returns whether a frame was taken. */
    bool processNextFrame();

    /** Asks the worker to empty the average before its next frame. Any thread, lock-free. */
    void clearAverage() noexcept;

    /** Copies the latest published average (numBins values) under a short lock;
        returns its version (see getAverageVersion). */
    juce::uint32 copyAverage (float* destination) const noexcept;

    /** Counts the published averages that differed from the one before: a silent
        input, analysed again and again, leaves it unchanged. */
    juce::uint32 getAverageVersion() const noexcept { return averageVersion.load(); }

    int getNumQueuedSamples() const noexcept { return fifo.getNumReady(); }

    /** Wake-ups issued since construction: one per hop of queued audio, one per clearAverage. */
    juce::uint32 getNumWakeUps() const noexcept { return wakeUp.getNumNotifications(); }

    /** How often the waiting worker looks for a wake-up: half a hop, 1..10 ms. */
    int getPollIntervalMs() const noexcept { return pollIntervalMs.load(); }

    double getSampleRate() const noexcept { return sampleRate.load(); }

    void run() override;

    /** Set after each new average; taken by the analyser's timer. */
    std::atomic<bool> spectrumReady { false };

    /** Message thread only: the drawing's per-bin fall-off, one per bin for
        every rate, so preparation never touches it. */
    std::vector<zov::DeltaClip<float>> fallOff;

private:
    static void writeScaledMagnitudes (const float* bins, float* destination) noexcept;
    void emptyAverage() noexcept;
    void publishAverage() noexcept;

    juce::dsp::FFT fft { fftOrder };
    juce::dsp::WindowingFunction<float> window { (size_t) fftSize,
                                                 juce::dsp::WindowingFunction<float>::hann, true };
    juce::AudioBuffer<float> fftData { 1, 2 * fftSize };
    // channel 0 is the average, channels 1..6 the last six scaled frames
    juce::AudioBuffer<float> averager { numAveragedFrames + 1, numBins };
    int averagerIndex = 1;
    std::atomic<double> sampleRate { 0.0 };
    juce::AbstractFifo fifo { 48000 };
    juce::AudioBuffer<float> fifoBuffer;

    // A writer registers before it looks at acceptingWrites, so prepare can
    // close the gate and wait out a block already in flight.
    std::atomic<bool> acceptingWrites { false };
    std::atomic<int> activeWriters { 0 };
    std::atomic<bool> clearRequested { false };

    zov::LockFreeWakeUp wakeUp;
    int samplesSinceWakeUp = 0; // the writer's, reset by prepare while writes are closed
    std::atomic<int> pollIntervalMs { 10 };

    mutable juce::SpinLock publishedLock;
    std::array<float, numBins> published {};
    std::atomic<juce::uint32> averageVersion { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FFTProcessing)
};
