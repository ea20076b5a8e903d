/*
 * Loads the built plug-in as a host would and checks its parameters and buses, its audio at
 * several rates and block sizes, and the latency that follows its lookahead. Each test makes its
 * own instances, sets parameters before prepareToPlay() and ends a run with releaseResources().
 * Latency arrives through the message loop, so that test has to pump messages.
 */
#include "HostSupport.h"
#include "PluginHost.h"
#include "../support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace quillon_host;

TEST (ProcessorInHost, ShowsFiftyEightParametersAndItsBuses)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (ownParameters (*instance).size(), 58);
    // The counts are asserted because the lines below dereference these buses by index.
    ASSERT_EQ (instance->getBusCount (true), 2);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (instance->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_FALSE (instance->getBus (true, 1)->isEnabled());
    EXPECT_EQ (instance->getLatencySamples(), 0);
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);

    for (const auto* name : { "Low Cutoff", "Band 1 Threshold", "Band 5 Dynamics Mode", "Input Gain", "Solo Band", "Lookahead" })
        EXPECT_NE (findParameter (*instance, name), nullptr) << name;
}

TEST (ProcessorInHost, ProcessesFiniteAudioAtEveryRateAndBlockSize)
{
    struct Case
    {
        double sampleRate;
        int blockSize;
    };

    const Case cases[] { { 44100.0, 512 }, { 48000.0, 1 }, { 48000.0, 37 }, { 88200.0, 441 },
                         { 96000.0, 1024 }, { 192000.0, 99 }, { 22050.0, 64 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, " + juce::String (c.blockSize));
        auto instance = createInstance (c.sampleRate, c.blockSize);
        ASSERT_NE (instance, nullptr);

        findParameter (*instance, "Band 3 Threshold")->setValueNotifyingHost (0.2f);
        findParameter (*instance, "Input Gain")->setValueNotifyingHost (0.9f);
        instance->prepareToPlay (c.sampleRate, c.blockSize);

        // The fixed seed gives each case the same noise sequence, so a failure repeats.
        juce::Random random (5);
        // A quarter of a second cut to whole blocks, but at least four of them: 44100 Hz with 512
        // gives 11025 / 512 = 21 blocks, or 10752 samples.
        const auto length = std::max (4 * c.blockSize, (int) (0.25 * c.sampleRate) / c.blockSize * c.blockSize);
        const auto check = processSignal (*instance, c.blockSize, length, [&] (int, int) { return 0.5f * (random.nextFloat() * 2.0f - 1.0f); });

        EXPECT_TRUE (check.finite);
        // Silence would also be finite, so the peak shows that signal gets through.
        EXPECT_GT (check.peak, 0.01f);
        instance->releaseResources();
    }
}

TEST (ProcessorInHost, ReportsTheLookaheadAsLatency)
{
    auto instance = createInstance (48000.0, 256);
    ASSERT_NE (instance, nullptr);

    auto* lookahead = findParameter (*instance, "Lookahead");
    ASSERT_NE (lookahead, nullptr);

    struct Case
    {
        float milliseconds;
        int samples;
    };

    // Zero comes last because a fresh instance already reports 0; here it shows that the latency
    // falls back from 1440.
    for (const auto c : { Case { 10.0f, 480 }, Case { 30.0f, 1440 }, Case { 0.0f, 0 } })
    {
        // Hosts set parameters as 0 to 1, here over a 30 ms range: 10 ms becomes 1/3, and at 48
        // samples per millisecond gives 480 samples.
        lookahead->setValueNotifyingHost (c.milliseconds / 30.0f);
        instance->prepareToPlay (48000.0, 256);

        processSignal (*instance, 256, 256, [] (int, int) { return 0.0f; });

        // The wrapper reports latency changes asynchronously.
        EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return instance->getLatencySamples() == c.samples; }, 2000))
            << c.milliseconds << " ms reported " << instance->getLatencySamples();
        instance->releaseResources();
    }
}
} // namespace
