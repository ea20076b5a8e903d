/*
 * Moves audio between the caller and a worker thread through two queues. A sent block waits in
 * toWorker until run wakes and processPendingBlock takes it through the tail; the result waits in
 * fromWorker until received. The worker sleeps without a time-out, so a step that gives it input
 * or room must notify it.
 */
namespace zov
{
ConvolverSplit::ConvolverSplit()
    : juce::Thread ("ConvolverSplit")
{
}

ConvolverSplit::~ConvolverSplit()
{
    // The exit flag goes up before the wake-up, so a sleeping worker finds it set and leaves run.
    signalThreadShouldExit();
    notify();
    stopThread (1000);
}

void ConvolverSplit::prepare (const juce::dsp::ProcessSpec& spec, int fifoSamples)
{
    jassert (! isThreadRunning());

    head.prepare (spec);
    tail.prepare (spec);
    toWorker.setSize ((int) spec.numChannels, fifoSamples);
    fromWorker.setSize ((int) spec.numChannels, fifoSamples);
    workBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
}

bool ConvolverSplit::sendToWorker (const juce::dsp::AudioBlock<const float>& block) noexcept
{
    const auto allTaken = toWorker.write (block);
    notify();
    return allTaken;
}

juce::dsp::AudioBlock<float> ConvolverSplit::receiveFromWorker (juce::dsp::AudioBlock<float> destination) noexcept
{
    const auto taken = fromWorker.read (destination);

    // A full fromWorker sends the worker to sleep with input left over; this read made room, so
    // wake it.
    if (taken.getNumSamples() > 0 && toWorker.getNumReady() > 0)
        notify();

    return taken;
}

bool ConvolverSplit::waitForBlockDone (int timeoutMs)
{
    std::unique_lock<std::mutex> lock (blockDone.mutex);
    const auto signalled = blockDone.condition.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                                                         [this] { return blockDone.done; });
    // The flag holds one signal, not a count: two blocks finished before a wait satisfy only that
    // one wait.
    blockDone.done = false;
    return signalled;
}

void ConvolverSplit::signalBlockDone()
{
    {
        const std::lock_guard<std::mutex> lock (blockDone.mutex);
        blockDone.done = true;
    }

    blockDone.condition.notify_all();
}

bool ConvolverSplit::processPendingBlock() noexcept
{
    const auto room = juce::jmin (workBuffer.getNumSamples(), fromWorker.getFreeSpace());

    if (room <= 0 || toWorker.getNumReady() == 0)
        return false;

    // With 512 samples in workBuffer but 200 free in fromWorker, at most 200 are read; the rest
    // stay queued.
    auto block = toWorker.read (juce::dsp::AudioBlock<float> (workBuffer).getSubBlock (0, (size_t) room));

    if (block.getNumSamples() == 0)
        return false;

    if (tailEnabled.load())
        tail.processWithChanges (block);
    else
        block.clear();

    // Cannot fall short (room was checked) unless fromWorker is blocked; then the
    // FIFO counts the loss.
    fromWorker.write (block);
    signalBlockDone();
    return true;
}

void ConvolverSplit::run()
{
    while (! threadShouldExit())
        if (! processPendingBlock())
            wait (-1);
}
} // namespace zov
