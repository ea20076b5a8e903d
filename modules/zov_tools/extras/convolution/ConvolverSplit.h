#pragma once

namespace zov
{
/** A convolution in two stages: the audio side runs the head stage itself and hands
    its blocks through toWorker to a worker thread, which runs the tail stage and
    returns the results through fromWorker.

    The owner prepares the splitter, then starts the thread. The worker sleeps on the
    thread's event until sendToWorker, receiveFromWorker or the destructor wakes it. It
    only takes as many samples as fromWorker has room for, so finished audio is never
    dropped inside the worker; a backlog shows up as refused writes to toWorker instead. */
class ConvolverSplit : public juce::Thread
{
public:
    using ImpulseResponse = ConvolverImpulseResponse;
    using Stage = ConvolverStage;
    using AudioFifo = ConvolverAudioFifo;

    ConvolverSplit();
    ~ConvolverSplit() override;

    /** With the thread stopped: prepares both stages and sizes the FIFOs to hold
        fifoSamples each. Blocks handed over are at most the prepared maximum block size. */
    void prepare (const juce::dsp::ProcessSpec& spec, int fifoSamples);

    /** Audio side: queues a block for the worker and wakes it. False when not every
        sample fit (toWorker counts what was lost). */
    bool sendToWorker (const juce::dsp::AudioBlock<const float>& block) noexcept;

    /** Audio side: takes finished samples, at most the destination's length; returns
        the destination shortened to what was read. Wakes a worker that waited for room. */
    juce::dsp::AudioBlock<float> receiveFromWorker (juce::dsp::AudioBlock<float> destination) noexcept;

    /** Audio side: waits up to timeoutMs for the worker to finish a block and consumes
        that signal; false on time-out. */
    bool waitForBlockDone (int timeoutMs);

    /** One turn of the worker: moves the samples waiting in toWorker (as many as
        fromWorker can take) through the tail stage. Returns whether it moved any.
        The thread calls it; a test may call it while the thread is stopped. */
    bool processPendingBlock() noexcept;

    void run() override;

    /** Off: the worker still consumes its input and returns silence of the same length. */
    std::atomic<bool> tailEnabled { true };
    Stage head { "head" }, tail { "tail" };

    /** The two queues, for their fill levels and refused-write counts. */
    const AudioFifo& getToWorker() const noexcept { return toWorker; }
    const AudioFifo& getFromWorker() const noexcept { return fromWorker; }

private:
    void signalBlockDone();

    // Written only through sendToWorker and read only through receiveFromWorker, which
    // wake the worker, so it can wait on its event without a time-out.
    AudioFifo toWorker, fromWorker;
    juce::AudioBuffer<float> workBuffer;

    struct DoneSignal
    {
        std::mutex mutex;
        std::condition_variable condition;
        bool done = false;
    } blockDone;

    JUCE_DECLARE_NON_COPYABLE (ConvolverSplit)
};
} // namespace zov
