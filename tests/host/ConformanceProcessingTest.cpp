/*
 * Runs audio through a hosted plug-in and checks bus layouts, numerically sound output, repeated
 * preparation and reported latency. Signals go through processSignal, whose result carries the
 * finite, denormal and peak findings that the tests judge. The latency test instead sends an
 * impulse through measuredDelay and compares its onset with what the plug-in reports. Instances
 * are prepared before audio is processed, and the order of signals matters where one leaves a tail
 * for the next.
 */
#include "HostSupport.h"
#include "PluginHost.h"
#include "../support/MessageLoop.h"
#include "../support/BusLayoutCases.h"

#include <gtest/gtest.h>

namespace
{
using namespace quillon_host;

TEST (HostProcessing, AcceptsMatchingMainBusesAndASmallSideChain)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    for (const auto& c : zov_test::busLayoutCases())
    {
        // Cases that can't be put to the plug-in through VST3 are skipped, as their answer would
        // say nothing about it.
        if (c.askableThroughVST3)
        {
            EXPECT_EQ (instance->checkBusesLayoutSupported (c.layout()), c.accepted) << c.describe();
        }
    }
}

// Every rate meets every block size once; block size 1 gets less audio to keep the run short.
TEST (HostProcessing, SilenceNoiseAndFullScaleSinesGiveFiniteOutputWithoutDenormals)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto blockSize : { 1, 64, 511, 1024, 4096 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (blockSize));
            auto instance = createInstance (rate, blockSize);
            ASSERT_NE (instance, nullptr);
            instance->prepareToPlay (rate, blockSize);

            // A tenth of a second otherwise: 4410 samples at 44.1 kHz, 9600 at 96 kHz.
            const auto length = blockSize == 1 ? 2000 : (int) (rate / 10);
            juce::Random random (21);

            const auto silence = processSignal (*instance, blockSize, length, [] (int, int) { return 0.0f; });
            EXPECT_TRUE (silence.finite && silence.denormalFree);
            // Exact zero can be asked for because silence comes first, on a fresh instance with no
            // tail from earlier sound.
            EXPECT_EQ (silence.peak, 0.0f);

            const auto noise = processSignal (*instance, blockSize, length, [&] (int, int) { return random.nextFloat() * 2.0f - 1.0f; });
            EXPECT_TRUE (noise.finite && noise.denormalFree);
            // Without a lower bound on the peak, a plug-in that outputs nothing would pass the
            // checks above.
            EXPECT_GT (noise.peak, 0.01f);

            for (const auto hz : { 40.0, 1000.0, 15000.0 })
            {
                // Adding ch shifts each channel by one radian from the one before, so the channels
                // differ and stereo processing has something to work on.
                const auto sine = processSignal (*instance, blockSize, length, [&] (int ch, int i)
                                                 { return (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate + ch); });
                EXPECT_TRUE (sine.finite && sine.denormalFree) << hz << " Hz";
            }

            // The tail after loud input decays to silence without denormals.
            const auto tail = processSignal (*instance, blockSize, length, [] (int, int) { return 0.0f; });
            EXPECT_TRUE (tail.finite && tail.denormalFree);
            instance->releaseResources();
        }
}

TEST (HostProcessing, PreparesAgainWithoutReleaseAndAtANewRate)
{
    auto instance = createInstance (44100.0, 512);
    ASSERT_NE (instance, nullptr);
    juce::Random random (4);
    auto noise = [&] (int, int) { return 0.5f * (random.nextFloat() * 2.0f - 1.0f); };

    // All entries run on one instance in this order: first the same setup twice, then a higher
    // rate with a small block, then a block eight times the size it was created with, then back to
    // the first rate.
    const std::pair<double, int> preparations[] { { 44100.0, 512 }, { 44100.0, 512 }, { 96000.0, 64 }, { 48000.0, 4096 }, { 44100.0, 1024 } };

    for (const auto& [rate, blockSize] : preparations)
    {
        SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (blockSize));
        instance->prepareToPlay (rate, blockSize);
        const auto check = processSignal (*instance, blockSize, 3 * blockSize, noise);
        EXPECT_TRUE (check.finite && check.denormalFree);
        EXPECT_GT (check.peak, 0.01f);
    }
}

// Onset of an impulse below the threshold: the first output sample above 2 % of its peak.
int measuredDelay (juce::AudioPluginInstance& instance, int blockSize, int length)
{
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        // The buffer still holds the last block's output, which would be fed back in as input if
        // it weren't cleared.
        buffer.clear();
        if (start == 0)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, 0, 0.25f);

        instance.processBlock (buffer, midi);
        // Keeps the left channel alone. Whole blocks are processed, so the result can be longer
        // than length.
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }

    float peak = 0.0f;
    for (auto x : out)
        peak = std::max (peak, std::abs (x));

    for (size_t i = 0; i < out.size(); ++i)
        if (std::abs (out[i]) > 0.02f * peak)
            return (int) i;

    // Silent output ends here: its peak is 0 and no sample is above 0. As -1 is no valid delay,
    // the caller's comparison then fails.
    return -1;
}

TEST (HostProcessing, ReportedLatencyIsTheMeasuredDelay)
{
    constexpr int blockSize = 512;

    for (const auto rate : { 44100.0, 96000.0 })
        for (const auto lookaheadMs : { 0.0f, 10.0f, 30.0f })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, lookahead " + juce::String (lookaheadMs) + " ms");
            auto instance = createInstance (rate, blockSize);
            ASSERT_NE (instance, nullptr);

            auto* lookahead = findParameter (*instance, "Lookahead");
            ASSERT_NE (lookahead, nullptr);
            // Hosts set normalised values, so this takes the range as linear from 0 to 30 ms: 10
            // ms becomes about 0.333.
            lookahead->setValueNotifyingHost (lookaheadMs / 30.0f);

            instance->prepareToPlay (rate, blockSize);
            // One silent block between the two preparations lets the new lookahead pass through
            // processing before the instance is prepared for the measurement.
            processSignal (*instance, blockSize, blockSize, [] (int, int) { return 0.0f; });
            instance->prepareToPlay (rate, blockSize);

            // 10 ms at 44.1 kHz gives 441 samples, 30 ms at 96 kHz gives 2880.
            const auto expected = (int) (lookaheadMs / 1000.0 * rate);
            // A latency change may reach the host through the message loop, so messages are pumped
            // until the value arrives or the time runs out.
            EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return instance->getLatencySamples() == expected; }, 2000))
                << instance->getLatencySamples();
            // The four extra blocks leave room for the onset after the delay: 2880 + 2048 = 4928
            // samples, processed as ten blocks.
            EXPECT_EQ (measuredDelay (*instance, blockSize, expected + 4 * blockSize), instance->getLatencySamples());
        }
}
} // namespace
