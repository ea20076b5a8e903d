#include "FFTProcessing.h"

namespace
{
// A frame's magnitudes divided by 1024 (bin-centred sine of amplitude A reads
// A with the normalised Hann window), pre-divided by the six averaged frames.
constexpr float frameScale = 1.0f / float (FFTProcessing::numAveragedFrames * FFTProcessing::numBins);

// Below this the average is numerical residue of silence, not signal.
constexpr float silenceRms = 1.0e-7f;

constexpr int stopTimeoutMs = 300;
constexpr int waitTimeoutMs = 100;
constexpr int longestPollMs = 10;
} // namespace

FFTProcessing::FFTProcessing()
    : juce::Thread ("FFT Thread"),
      fallOff ((size_t) numBins, zov::DeltaClip<float> (9999.0f, 2.0f, 2.0f))
{
}

FFTProcessing::~FFTProcessing()
{
    stopProcessing();
}

void FFTProcessing::stopProcessing()
{
    signalThreadShouldExit();
    wakeUp.interrupt();
    stopThread (stopTimeoutMs);
}

void FFTProcessing::prepare (double newSampleRate)
{
    jassert (! isThreadRunning());

    acceptingWrites.store (false);
    while (activeWriters.load() != 0)
        std::this_thread::yield();

    // A FIFO shorter than two frames could never deliver one.
    const auto size = juce::jmax (2 * fftSize, (int) newSampleRate);

    sampleRate.store (newSampleRate);
    const auto halfHopMs = 500.0 * hopSize / juce::jmax (1.0, newSampleRate);
    pollIntervalMs.store (juce::jlimit (1, longestPollMs, (int) halfHopMs));
    samplesSinceWakeUp = 0;

    fifoBuffer.setSize (1, size);
    fifoBuffer.clear();
    fifo.setTotalSize (size);

    clearRequested.store (false);
    emptyAverage();
    fftData.clear();
    spectrumReady.store (false);

    acceptingWrites.store (true);
}

void FFTProcessing::addAudioData (const juce::AudioBuffer<float>& buffer, int startChannel,
                                  int numChannels, int numSamples) noexcept
{
    numChannels = juce::jmin (numChannels, buffer.getNumChannels() - startChannel);
    numSamples = juce::jmin (numSamples, buffer.getNumSamples());

    if (startChannel < 0 || numChannels < 1 || numSamples < 1)
        return;

    activeWriters.fetch_add (1);

    if (acceptingWrites.load() && fifo.getFreeSpace() >= numSamples)
    {
        int start1, size1, start2, size2;
        fifo.prepareToWrite (numSamples, start1, size1, start2, size2);

        auto* dest = fifoBuffer.getWritePointer (0);
        const auto* first = buffer.getReadPointer (startChannel);
        juce::FloatVectorOperations::copy (dest + start1, first, size1);
        juce::FloatVectorOperations::copy (dest + start2, first + size1, size2);

        // The analysed signal is the plain sum of the channels, not their mean.
        for (int ch = startChannel + 1; ch < startChannel + numChannels; ++ch)
        {
            const auto* src = buffer.getReadPointer (ch);
            juce::FloatVectorOperations::add (dest + start1, src, size1);
            juce::FloatVectorOperations::add (dest + start2, src + size1, size2);
        }

        fifo.finishedWrite (size1 + size2);

        // One wake-up per hop: the worker has nothing new to do in between.
        samplesSinceWakeUp += numSamples;

        if (samplesSinceWakeUp >= hopSize)
        {
            samplesSinceWakeUp %= hopSize;
            wakeUp.notify();
        }
    }

    activeWriters.fetch_sub (1);
}

bool FFTProcessing::processNextFrame()
{
    if (clearRequested.exchange (false))
    {
        emptyAverage();
        spectrumReady.store (true);
    }

    if (fifo.getNumReady() < fftSize)
        return false;

    // No clearing: the transform reads only the frame and overwrites the rest.
    auto* data = fftData.getWritePointer (0);

    int start1, size1, start2, size2;
    fifo.prepareToRead (fftSize, start1, size1, start2, size2);
    const auto* queued = fifoBuffer.getReadPointer (0);
    juce::FloatVectorOperations::copy (data, queued + start1, size1);
    juce::FloatVectorOperations::copy (data + size1, queued + start2, size2);
    fifo.finishedRead (hopSize); // consecutive frames overlap by half

    window.multiplyWithWindowingTable (data, (size_t) fftSize);

    // Only bins 0..1023 are averaged, so the non-negative half of the spectrum
    // is enough; it comes as interleaved real and imaginary parts.
    fft.performRealOnlyForwardTransform (data, true);
    writeScaledMagnitudes (data, averager.getWritePointer (averagerIndex));

    // Summing the six frames afresh, rather than subtracting the outgoing one,
    // keeps rounding residue from piling up in the average.
    auto* average = averager.getWritePointer (0);
    juce::FloatVectorOperations::copy (average, averager.getReadPointer (1), numBins);
    for (int ch = 2; ch <= numAveragedFrames; ++ch)
        juce::FloatVectorOperations::add (average, averager.getReadPointer (ch), numBins);

    averagerIndex = averagerIndex % numAveragedFrames + 1;

    if (averager.getRMSLevel (0, 0, numBins) < silenceRms)
        emptyAverage();
    else
        publishAverage();

    spectrumReady.store (true);
    return true;
}

void FFTProcessing::writeScaledMagnitudes (const float* bins, float* destination) noexcept
{
    // A plain root of the squares: within a rounding of hypot for any level
    // audio reaches, and a fraction of its cost. Both loops round alike.
   #if ZOV_LANES_SSE2
    static_assert (numBins % 4 == 0);
    const auto scale = _mm_set1_ps (frameScale);
    for (int k = 0; k < numBins; k += 4)
    {
        const auto low = _mm_loadu_ps (bins + 2 * k);
        const auto high = _mm_loadu_ps (bins + 2 * k + 4);
        const auto re = _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
        const auto im = _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
        const auto squares = _mm_add_ps (_mm_mul_ps (re, re), _mm_mul_ps (im, im));
        _mm_storeu_ps (destination + k, _mm_mul_ps (_mm_sqrt_ps (squares), scale));
    }
   #else
    for (int k = 0; k < numBins; ++k)
    {
        const auto re = bins[2 * k];
        const auto im = bins[2 * k + 1];
        destination[k] = std::sqrt (re * re + im * im) * frameScale;
    }
   #endif
}

void FFTProcessing::clearAverage() noexcept
{
    clearRequested.store (true);
    wakeUp.notify();
}

juce::uint32 FFTProcessing::copyAverage (float* destination) const noexcept
{
    const juce::SpinLock::ScopedLockType lock (publishedLock);
    std::copy (published.begin(), published.end(), destination);
    return averageVersion.load();
}

void FFTProcessing::run()
{
    while (! threadShouldExit())
    {
        processNextFrame();

        if (fifo.getNumReady() < fftSize)
            wakeUp.wait (waitTimeoutMs, pollIntervalMs.load());
    }
}

void FFTProcessing::emptyAverage() noexcept
{
    averager.clear();
    averagerIndex = 1;
    publishAverage();
}

void FFTProcessing::publishAverage() noexcept
{
    const auto* average = averager.getReadPointer (0);
    const juce::SpinLock::ScopedLockType lock (publishedLock);

    if (std::equal (average, average + numBins, published.begin()))
        return;

    std::copy (average, average + numBins, published.begin());
    ++averageVersion;
}
