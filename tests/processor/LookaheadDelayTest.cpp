#include <gtest/gtest.h>

#include <LookaheadDelay.h>

namespace
{
// Sample i of channel c carries a value that names it, so any misplaced sample shows.
float ramp (int channel, int index) { return (float) (index + 1) + 0.5f * (float) channel; }

TEST (LookaheadDelay, DelaysEveryChannelByTheLookaheadAcrossTheLineEnd)
{
    struct Case
    {
        double sampleRate;
        int blockSize, delay, totalSamples;
    };

    // At 1000 Hz the line is one second (1000 samples) unless block + delay need more.
    const Case cases[] {
        { 1000.0, 250, 0, 2000 },   // passes unchanged; blocks end exactly on the line end
        { 1000.0, 250, 30, 2000 },  // writes end on the line end and wrap without a split
        { 1000.0, 300, 30, 2400 },  // writes and reads cross the line end
        { 1000.0, 7, 29, 2100 },    // odd blocks
        { 1000.0, 1, 17, 1100 },    // single samples
        { 1000.0, 990, 30, 3960 },  // block plus delay longer than one second
        { 1000.0, 512, 1, 2048 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.blockSize) + " samples per block, delay " + juce::String (c.delay));

        LookaheadDelay delay;
        delay.prepare ({ c.sampleRate, (juce::uint32) c.blockSize, 2 }, 30);
        delay.setDelaySamples (c.delay);
        EXPECT_GE (delay.getBufferLength(), c.blockSize + 30);

        juce::AudioBuffer<float> signal (2, c.totalSamples);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.totalSamples; ++i)
                signal.setSample (ch, i, ramp (ch, i));

        for (int start = 0; start < c.totalSamples; start += c.blockSize)
        {
            const auto n = std::min (c.blockSize, c.totalSamples - start);
            juce::dsp::AudioBlock<float> block (signal.getArrayOfWritePointers(), 2, (size_t) start, (size_t) n);
            delay.process (block);
            EXPECT_EQ (delay.getWritePosition(), (start + n) % delay.getBufferLength());
        }

        int wrong = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.totalSamples; ++i)
                wrong += signal.getSample (ch, i) != (i < c.delay ? 0.0f : ramp (ch, i - c.delay));

        EXPECT_EQ (wrong, 0);
    }
}

TEST (LookaheadDelay, PreparationClearsTheLineAndLimitsTheDelay)
{
    LookaheadDelay delay;
    delay.prepare ({ 1000.0, 8, 1 }, 5);
    delay.setDelaySamples (50);

    juce::AudioBuffer<float> signal (1, 8);
    for (int i = 0; i < 8; ++i)
        signal.setSample (0, i, 1.0f);

    juce::dsp::AudioBlock<float> block (signal);
    delay.process (block);
    EXPECT_EQ (delay.getCurrentDelay(), 5);
    EXPECT_EQ (signal.getSample (0, 4), 0.0f);
    EXPECT_EQ (signal.getSample (0, 5), 1.0f);

    delay.prepare ({ 1000.0, 8, 1 }, 5);
    signal.clear();
    delay.process (block);
    EXPECT_EQ (signal.getMagnitude (0, 0, 8), 0.0f);
}
} // namespace
