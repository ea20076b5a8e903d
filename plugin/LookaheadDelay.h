#pragma once

#include <zov_tools/include_zov_tools.h>

/** The main signal's lookahead delay: a circular buffer per channel that delays
    every block by the current lookahead, read once per block.

    The buffer holds at least one second and at least the largest block plus the
    largest delay, so a block never reads samples it has just overwritten. */
class LookaheadDelay
{
public:
    /** Host preparation. Clears the line and rewinds it. */
    void prepare (const juce::dsp::ProcessSpec& spec, int maximumDelaySamples);

    /** Any thread; the next block uses it. Clamped to the prepared maximum by the
        audio thread. */
    void setDelaySamples (int samples) noexcept { lookaheadSamples.store (samples); }
    int getDelaySamples() const noexcept { return lookaheadSamples.load(); }

    /** Any thread, display only. */
    void setDelayMilliseconds (float ms) noexcept { lookaheadMilliseconds.store (ms); }
    float getDelayMilliseconds() const noexcept { return lookaheadMilliseconds.load(); }

    /** Audio thread: delays the block's channels (at most the prepared channel
        count) in place. */
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

    int getBufferLength() const noexcept { return delayBuffer.getNumSamples(); }
    int getWritePosition() const noexcept { return writePosition; }

    /** The delay the last block used. */
    int getCurrentDelay() const noexcept { return currentDelay; }

private:
    juce::AudioBuffer<float> delayBuffer;
    int currentDelay = 0;
    int maximumDelay = 0;
    std::atomic<int> lookaheadSamples { 0 };
    std::atomic<float> lookaheadMilliseconds { 0.0f };
    int writePosition = 0;
};
