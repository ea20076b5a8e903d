/*
 * Turns queued audio samples into a drawable spectrum path. Samples enter a ring; each worker pass
 * may take a windowed frame from it, transform it, fold it into a running average and queue a path
 * built from that average for the renderer. A reset is requested by its caller but carried out by
 * the worker, at the start of its next pass. The lock for the averages and path counts and the one
 * for the bounds are not held together, so they cannot deadlock.
 */
namespace zov
{
FFTProcessing::FFTProcessing()
    : FFTProcessing (Settings {})
{
}

// The depth is at least 2 because row 0 of averages holds the sum and at least one more row must
// hold a frame. With order 11, a frame has 2048 samples and 1024 bins, and fftBuffer has 4096
// floats because the transform works in place and needs twice the frame.
FFTProcessing::FFTProcessing (const Settings& settings)
    : juce::Thread ("FFT Thread"),
      fftSize (1 << settings.fftOrder),
      numBins (fftSize / 2),
      depth (juce::jmax (2, settings.depth)),
      fft (std::make_unique<juce::dsp::FFT> (settings.fftOrder)),
      window ((size_t) fftSize),
      fftBuffer (1, 2 * fftSize),
      averages (depth, numBins),
      binStates ((size_t) (numBins * binStateStride)),
      sampleRate (settings.sampleRate),
      inputFifo (juce::jmax (settings.inputFifoSize, 2 * fftSize)),
      inputBuffer (1, inputFifo.getTotalSize()),
      frequencyRange (settings.frequencyRange),
      pathQueue (juce::jmax (2, settings.pathQueueSize)),
      magnitudeRange (settings.magnitudeRange)
{
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), window.size(), settings.windowShape, false);
    averages.clear();
    averagesCleared = true;

    for (int b = 0; b < numBins; ++b)
    {
        binStates[(size_t) (b * binStateStride)] = restartLevel;
        binStates[(size_t) (b * binStateStride + 1)] = settings.fallStep;
    }
}

FFTProcessing::~FFTProcessing()
{
    signalThreadShouldExit();
    // stopThread does not wake a wait on dataEvent, so the event is signalled here to let the
    // worker see the exit flag at once.
    dataEvent.signal();
    stopThread (300);
}

bool FFTProcessing::pushSamples (const float* samples, int numSamples) noexcept
{
    int start1, size1, start2, size2;
    inputFifo.prepareToWrite (numSamples, start1, size1, start2, size2);

    auto* ring = inputBuffer.getWritePointer (0);
    std::copy (samples, samples + size1, ring + start1);
    std::copy (samples + size1, samples + size1 + size2, ring + start2);
    inputFifo.finishedWrite (size1 + size2);

    return size1 + size2 == numSamples;
}

bool FFTProcessing::setBounds (juce::Rectangle<int> r)
{
    {
        const juce::ScopedLock sl (boundsLock);

        if (r == lastBounds)
            return false;

        lastBounds = r;
        bounds = r;
    }

    // Called after boundsLock is released, because reset takes the other lock.
    reset();
    return true;
}

juce::Rectangle<int> FFTProcessing::getBounds() const
{
    const juce::ScopedLock sl (boundsLock);
    return bounds;
}

void FFTProcessing::reset()
{
    // Under the lock, so that the worker never queues a path built before the reset
    // after it (it checks resetRequested under the same lock).
    const juce::ScopedLock sl (lock);
    resetRequested = true;
    // Makes the paths queued so far stale: after 7 of them, takeLatestPath returns an empty path
    // until an eighth is queued.
    pathsBeforeReset = pathsQueued;
    dataEvent.signal();
}

bool FFTProcessing::runPass()
{
    auto worked = false;

    if (resetRequested.load())
    {
        handleReset();
        worked = true;
    }

    if (inputFifo.getNumReady() >= fftSize)
    {
        analyseFrame();
        worked = true;
    }

    // While the queue is full or nobody draws, newSpectrum stays set, so a later pass builds from
    // the average as it is then.
    if (newSpectrum.load() && computePaths.load() && pathQueue.getFreeSpace() > 0)
        worked = buildAndQueuePath() || worked;

    return worked;
}

void FFTProcessing::run()
{
    while (! threadShouldExit())
    {
        runPass();

        if (inputFifo.getNumReady() < fftSize)
            dataEvent.wait (idleWaitMs);
    }
}

void FFTProcessing::handleReset()
{
    const juce::ScopedLock sl (lock);

    if (! resetRequested.exchange (false))
        return;

    if (! averagesCleared)
    {
        averages.clear();
        nextFrame = 1;
        averagesCleared = true;
    }

    // The worker is the input's reader, so it drops what was queued itself.
    inputFifo.finishedRead (inputFifo.getNumReady());

    for (int b = 0; b < numBins; ++b)
        binStates[(size_t) (b * binStateStride)] = restartLevel;

    if (signalOnReset)
        newSpectrum = true;
}

void FFTProcessing::analyseFrame()
{
    if (! fftBufferCleared)
    {
        fftBuffer.clear();
        fftBufferCleared = true;
    }

    int start1, size1, start2, size2;
    // The whole frame is copied before half of it is released, because the writer may overwrite
    // released slots at once. With 2048 samples, 1024 are released and the other 1024 open the
    // next frame.
    inputFifo.prepareToRead (fftSize, start1, size1, start2, size2);

    auto* frame = fftBuffer.getWritePointer (0);
    const auto* ring = inputBuffer.getReadPointer (0);
    std::copy (ring + start1, ring + start1 + size1, frame);
    std::copy (ring + start2, ring + start2 + size2, frame + size1);

    // Half a frame on: consecutive frames overlap by 50 %.
    inputFifo.finishedRead (fftSize / 2);

    juce::FloatVectorOperations::multiply (frame, window.data(), juce::jmin ((int) window.size(), fftSize));
    fft->performFrequencyOnlyForwardTransform (frame, true);
    addFrameToAverage();
}

// Keeps the average without summing all rows again: the oldest frame is subtracted from row 0,
// overwritten and added back. Frames are stored already scaled, so at depth 7 each adds a sixth,
// and after a reset the level builds up over six frames.
void FFTProcessing::addFrameToAverage()
{
    const juce::ScopedLock sl (lock);

    auto* sum = averages.getWritePointer (0);
    auto* oldest = averages.getWritePointer (nextFrame);
    const auto scale = 1.0f / (float) (numBins * (depth - 1));

    juce::FloatVectorOperations::subtract (sum, oldest, numBins);
    juce::FloatVectorOperations::copyWithMultiply (oldest, fftBuffer.getReadPointer (0), scale, numBins);
    juce::FloatVectorOperations::add (sum, oldest, numBins);

    // Cycles through rows 1 to depth - 1 and skips row 0, which holds the sum.
    nextFrame = nextFrame >= depth - 1 ? 1 : nextFrame + 1;
    averagesCleared = false;
    newSpectrum = true;
}

bool FFTProcessing::buildAndQueuePath()
{
    const auto area = getBounds();

    if (area.getWidth() <= 0 || area.getHeight() <= minimumPathHeight)
        return false;

    const juce::ScopedLock sl (lock);

    // Built for bounds a pending reset replaces: its reader would drop it anyway.
    if (resetRequested.load())
        return false;

    createPath (workPath, area);

    if (! pathQueue.push (juce::Path (workPath)))
        return false;

    ++pathsQueued;
    return true;
}

float FFTProcessing::nextYForBin (int bin, float height) noexcept
{
    auto magnitude = averages.getSample (0, bin);

    // The running sum can drift a hair below zero; log10 needs a positive value.
    if (! (magnitude > std::numeric_limits<float>::min()))
        magnitude = std::numeric_limits<float>::min();

    // Snapping also clamps to the range. With -5 to 0 and a height of 200, a magnitude of 0.01 has
    // log10 -2, so u is 0.6 and the target is 80. If the last y was 50 and the fall step is 6,
    // this path draws 56.
    const auto u = magnitudeRange.convertTo0to1 (magnitudeRange.snapToLegalValue (std::log10 (magnitude)));
    const auto target = height - u * height;

    auto& lastY = binStates[(size_t) (bin * binStateStride)];
    const auto fallStep = binStates[(size_t) (bin * binStateStride + 1)];

    // y grows downwards: a falling level moves at most one step per path.
    lastY = target >= lastY ? juce::jmin (target, lastY + fallStep) : target;
    return std::round (lastY);
}

void FFTProcessing::createPath (juce::Path& path, juce::Rectangle<int> area)
{
    const juce::ScopedLock sl (lock);

    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();
    const auto bottom = juce::jmax (h + 5.0f, 400.0f);

    path.clear();
    path.preallocateSpace (numBins * 3 + 8);
    path.startNewSubPath (-5.0f, h + 5.0f);

    // Top and bottom of each column in turn: a triangle strip fills under the curve.
    auto columnX = -5.0f;
    auto columnY = nextYForBin (0, h);

    for (int b = 1; b < numBins; ++b)
    {
        const auto y = nextYForBin (b, h);
        const auto frequency = (float) (b * sampleRate / fftSize);
        const auto x = w * frequencyRange.convertTo0to1 (frequencyRange.snapToLegalValue (frequency));

        // Bins within two pixels of the open column join it. With the column at 100, an x of 101.5
        // joins, while 102.6 closes it and opens one at 102.
        if (x > columnX + 2.0f)
        {
            path.lineTo (columnX, columnY);
            path.lineTo (columnX, bottom);
            columnX = (float) (int) x;
            columnY = y;
        }
        else
        {
            // The smaller y is the higher point, so a merged column shows its loudest bin.
            columnY = juce::jmin (columnY, y);
        }
    }

    // The last column too, so the top of the range is drawn.
    path.lineTo (columnX, columnY);
    path.lineTo (columnX, bottom);
    path.lineTo (w + 5.0f, h + 5.0f);

    newSpectrum = false;
}

juce::Path FFTProcessing::takeLatestPath()
{
    // Under the lock the newest queued path is the last one counted, so it is stale
    // exactly when nothing was queued since the last reset.
    const juce::ScopedLock sl (lock);

    juce::Path newest;
    // Taken even if it proves stale, so that old paths leave the queue and free their places.
    const auto taken = pathQueue.takeLatest (newest);

    if (pathsQueued == pathsBeforeReset)
        latestPath.clear();
    else if (taken)
        latestPath.swapWithPath (newest);

    return latestPath;
}

std::vector<float> FFTProcessing::copyAverage() const
{
    const juce::ScopedLock sl (lock);
    const auto* sum = averages.getReadPointer (0);
    return { sum, sum + numBins };
}
} // namespace zov
