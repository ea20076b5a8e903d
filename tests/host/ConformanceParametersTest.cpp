/*
 * Checks a hosted plug-in's parameters from the host's side: their identity, their text
 * conversion, and the output while they move. Each test creates its own instance and stops at once
 * if that fails, since the later lines dereference it. The first two tests query parameters
 * without processing audio. The last two prepare the instance and process noise while values
 * change, first between blocks on one thread, then from a second thread during processing.
 */
#include "HostSupport.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace quillon_host;

TEST (HostParameters, ShowsEveryParameterUnderItsStableID)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const auto params = ownParameters (*instance);
    const auto ids = expectedParameterIDs();
    // Both counts must hold before the loop, which indexes the two lists together. Parameters are
    // matched by position, so a changed order fails as well as a changed ID.
    ASSERT_EQ (params.size(), 58);
    ASSERT_EQ (ids.size(), 58);
    EXPECT_NE (instance->getBypassParameter(), nullptr);

    // Host projects store automation under these numbers: they must never change.
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ (dynamic_cast<juce::HostedAudioProcessorParameter*> (params[i])->getParameterID(),
                   vst3ParameterID (ids[i]))
            << ids[i];
}

TEST (HostParameters, TextsRoundTripThroughTheHost)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    for (auto* p : ownParameters (*instance))
    {
        SCOPED_TRACE (p->getName (100));

        for (const auto v : { 0.0f, 0.013f, 0.25f, 0.5f, 0.77f, 1.0f, p->getDefaultValue() })
        {
            const auto text = p->getText (v, 1024);
            const auto back = p->getValueForText (text);
            EXPECT_GE (back, 0.0f);
            EXPECT_LE (back, 1.0f);
            // Compares texts, not values: a text may be rounded, so the value read back can differ
            // slightly from v, but it must show the same text again.
            EXPECT_EQ (p->getText (back, 1024), text) << "at " << v;
        }
    }
}

TEST (HostParameters, AutomationOfEveryParameterInSubBlocksKeepsTheOutputFinite)
{
    constexpr int subBlock = 32, blockSize = 512;
    auto instance = createInstance (48000.0, blockSize);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, blockSize);

    juce::Random random (9);
    auto noise = [&] (int, int) { return 0.5f * (random.nextFloat() * 2.0f - 1.0f); };

    for (auto* p : instance->getParameters())
    {
        SCOPED_TRACE (p->getName (100));
        OutputCheck total;

        // Up, down and jumping, one new value per 32 samples.
        for (int step = 0; step < 3 * blockSize / subBlock; ++step)
        {
            const auto phase = step % (blockSize / subBlock);
            const auto v = step < 16 ? phase / 15.0f : step < 32 ? 1.0f - phase / 15.0f : random.nextFloat();
            p->setValue (v);
            const auto check = processSignal (*instance, subBlock, subBlock, noise);
            total.finite = total.finite && check.finite;
        }

        // Back to the default, so the next parameter is tested without this one's last random
        // value.
        p->setValue (p->getDefaultValue());
        EXPECT_TRUE (total.finite);
    }
}

TEST (HostParameters, ParametersSetOnAnotherThreadWhileProcessingKeepTheOutputFinite)
{
    constexpr int blockSize = 256;
    auto instance = createInstance (44100.0, blockSize);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100.0, blockSize);

    const auto params = ownParameters (*instance);
    std::atomic<bool> stop { false };

    std::thread automation ([&]
    {
        // Each thread has its own generator, because juce::Random isn't made for use by two
        // threads at once.
        juce::Random random (11);
        while (! stop)
            params[random.nextInt (params.size())]->setValueNotifyingHost (random.nextFloat());
    });

    juce::Random random (12);
    const auto check = processSignal (*instance, blockSize, 44100, [&] (int, int) { return 0.7f * (random.nextFloat() * 2.0f - 1.0f); });
    stop = true;
    // The thread uses params, stop and the instance by reference, so it must end before they go
    // out of scope.
    automation.join();

    EXPECT_TRUE (check.finite);
}
} // namespace
