/*
 * Checks that the lookahead parameter, the latency reported to the host and the delay heard in the
 * output agree to the sample. The first test sends an impulse through the whole processor at
 * several rates and looks for where the output begins. The second compares the reported latency
 * with the delay line's own setting after new preparations and after parameter changes.
 */
#include "ProcessorFixture.h"

namespace
{
using quillon_test::ProcessorFixture;

/** Output of a unit impulse through the processor with every band bypassed, so that
    the chain is linear and time-invariant: the bands then sum to an all-pass. */
std::vector<float> impulseResponse (QuillonAudioProcessor& processor, double sampleRate, int blockSize, int length)
{
    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);

    juce::MidiBuffer midi;
    processor.prepareToPlay (sampleRate, blockSize);

    for (int start = 0; start < length; start += blockSize)
    {
        // The block refers to buffer's memory, so the response replaces the impulse in place; the
        // last block may be shorter than blockSize.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, std::min (blockSize, length - start));
        processor.processBlock (block, midi);
    }

    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + length };
}

// Returns -1 if no sample exceeds 1e-6 in magnitude, about -120 dB.
int firstAudibleSample (const std::vector<float>& response)
{
    for (size_t i = 0; i < response.size(); ++i)
        if (std::abs (response[i]) > 1.0e-6f)
            return (int) i;
    return -1;
}

TEST_F (ProcessorFixture, ReportsItsLookaheadAsLatencyAndDelaysByExactlyThat)
{
    struct Case
    {
        float milliseconds;
        double sampleRate;
        int expectedSamples;
    };

    // Expected values: floor (ms * rate / 1000) with ms as the parameter holds it (float).
    const Case cases[] {
        { 10.0f, 48000.0, 480 },
        { 30.0f, 44100.0, 1323 },
        { 10.0f, 96000.0, 960 },
        { 0.1f, 44100.0, 4 },    // 4.41
        { 5.3f, 48000.0, 254 },  // 254.40001
        { 29.9f, 192000.0, 5740 },
        { 0.0f, 48000.0, 0 },
    };

    for (int b = 1; b <= 5; ++b)
        set (juce::String (b) + "_bypass", 1.0f);

    set ("lookahead", 0.0f);
    const auto reference = impulseResponse (*processor, 48000.0, 64, 8192);
    ASSERT_EQ (firstAudibleSample (reference), 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.milliseconds) + " ms at " + juce::String (c.sampleRate));
        set ("lookahead", c.milliseconds);
        // Prepares again at the case's rate; the longest delay, 5740 samples, still fits in the
        // 8192 captured.
        const auto response = impulseResponse (*processor, c.sampleRate, 64, 8192);

        EXPECT_EQ (processor->getLatencySamples(), c.expectedSamples);
        EXPECT_EQ (firstAudibleSample (response), c.expectedSamples);
    }

    // The same all-pass response, only later.
    set ("lookahead", 10.0f);
    const auto delayed = impulseResponse (*processor, 48000.0, 64, 8192);
    // 480 samples are 10 ms at 48 kHz, and the highest index read is 4575.
    for (int i = 0; i < 4096; ++i)
        ASSERT_NEAR (delayed[(size_t) i + 480], reference[(size_t) i], 1.0e-6f) << i;
}

TEST_F (ProcessorFixture, LatencyFollowsTheSampleRateOfEachPreparation)
{
    set ("lookahead", 10.0f);
    // 441 samples are 10 ms at 44.1 kHz, the rate expected before the first prepare here.
    EXPECT_EQ (processor->getLatencySamples(), 441);

    prepare (48000.0, 512);
    EXPECT_EQ (processor->getLatencySamples(), 480);
    EXPECT_EQ (processor->lookaheadDelay.getDelaySamples(), 480);

    prepare (96000.0, 512);
    EXPECT_EQ (processor->getLatencySamples(), 960);
    EXPECT_EQ (processor->lookaheadDelay.getDelaySamples(), 960);

    // No new preparation follows: the change alone must move both values to 30 ms at 96 kHz.
    set ("lookahead", 30.0f);
    EXPECT_EQ (processor->getLatencySamples(), 2880);
    EXPECT_EQ (processor->lookaheadDelay.getDelaySamples(), 2880);
}
} // namespace
