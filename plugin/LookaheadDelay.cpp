/*
 * Delays the main signal in place through one ring buffer per channel. prepare sizes and clears
 * the ring; process then writes each block at writePosition and reads the same number of samples
 * back from currentDelay behind it.
 */
#include "LookaheadDelay.h"

void LookaheadDelay::prepare (const juce::dsp::ProcessSpec& spec, int maximumDelaySamples)
{
    maximumDelay = std::max (0, maximumDelaySamples);

    const auto length = std::max ((int) spec.sampleRate, (int) spec.maximumBlockSize + maximumDelay);
    delayBuffer.setSize ((int) spec.numChannels, std::max (1, length), false, false, true);
    delayBuffer.clear();
    writePosition = 0;
    currentDelay = 0;
}

void LookaheadDelay::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto length = delayBuffer.getNumSamples();
    const auto n = (int) block.getNumSamples();
    const auto channels = std::min ((int) block.getNumChannels(), delayBuffer.getNumChannels());

    currentDelay = juce::jlimit (0, maximumDelay, lookaheadSamples.load());

    // A block longer than the line could hold is a host contract breach: pass it on.
    if (channels == 0 || n == 0 || n + currentDelay > length)
        return;

    auto readPosition = writePosition - currentDelay;
    if (readPosition < 0)
        readPosition += length;

    // Splits both copies where the ring ends. With a length of 48000, writePosition 47900 and a
    // block of 512, 100 samples go to the end and 412 to the start.
    const auto firstWrite = std::min (n, length - writePosition);
    const auto firstRead = std::min (n, length - readPosition);

    for (int c = 0; c < channels; ++c)
    {
        auto* io = block.getChannelPointer ((size_t) c);
        auto* line = delayBuffer.getWritePointer (c);

        // Writing comes before reading: a delay shorter than the block needs samples of this very
        // block, and a delay of 0 returns it unchanged.
        juce::FloatVectorOperations::copy (line + writePosition, io, firstWrite);
        juce::FloatVectorOperations::copy (line, io + firstWrite, n - firstWrite);

        juce::FloatVectorOperations::copy (io, line + readPosition, firstRead);
        juce::FloatVectorOperations::copy (io + firstRead, line, n - firstRead);
    }

    writePosition = (writePosition + n) % length;
}
