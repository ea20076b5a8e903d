#include "PluginHost.h"

#include <gtest/gtest.h>

namespace juce
{
// JUCE's own per-platform message pump.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
/** Runs the message loop until the condition holds; the format wrappers report some
    changes (latency among them) asynchronously. */
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

/** The plug-in's own parameters, without the bypass the VST3 wrapper adds. */
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* p : instance.getParameters())
        if (p != instance.getBypassParameter())
            result.add (p);
    return result;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : ownParameters (instance))
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

TEST (ProcessorInHost, ShowsFiftyEightParametersAndItsBuses)
{
    auto instance = quillon_host::createInstance();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (ownParameters (*instance).size(), 58);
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

TEST (ProcessorInHost, AcceptsMonoAndRejectsMixedLayouts)
{
    auto instance = quillon_host::createInstance();
    ASSERT_NE (instance, nullptr);

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses = { juce::AudioChannelSet::mono(), juce::AudioChannelSet::disabled() };
    mono.outputBuses = { juce::AudioChannelSet::mono() };
    EXPECT_TRUE (instance->checkBusesLayoutSupported (mono));

    juce::AudioProcessor::BusesLayout mixed;
    mixed.inputBuses = { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled() };
    mixed.outputBuses = { juce::AudioChannelSet::mono() };
    EXPECT_FALSE (instance->checkBusesLayoutSupported (mixed));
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
        auto instance = quillon_host::createInstance (c.sampleRate, c.blockSize);
        ASSERT_NE (instance, nullptr);

        findParameter (*instance, "Band 3 Threshold")->setValueNotifyingHost (0.2f);
        findParameter (*instance, "Input Gain")->setValueNotifyingHost (0.9f);
        instance->prepareToPlay (c.sampleRate, c.blockSize);

        juce::AudioBuffer<float> buffer (2, c.blockSize);
        juce::MidiBuffer midi;
        juce::Random random (5);
        const auto blocks = std::max (4, (int) (0.25 * c.sampleRate) / c.blockSize);
        float loudest = 0.0f;
        bool finite = true;

        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < c.blockSize; ++i)
                    buffer.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

            instance->processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < c.blockSize; ++i)
                    finite = finite && std::isfinite (buffer.getSample (ch, i));
            loudest = std::max (loudest, buffer.getMagnitude (0, c.blockSize));
        }

        EXPECT_TRUE (finite);
        EXPECT_GT (loudest, 0.01f);
        instance->releaseResources();
    }
}

TEST (ProcessorInHost, ReportsTheLookaheadAsLatency)
{
    auto instance = quillon_host::createInstance (48000.0, 256);
    ASSERT_NE (instance, nullptr);

    auto* lookahead = findParameter (*instance, "Lookahead");
    ASSERT_NE (lookahead, nullptr);

    struct Case
    {
        float milliseconds;
        int samples;
    };

    for (const auto c : { Case { 10.0f, 480 }, Case { 30.0f, 1440 }, Case { 0.0f, 0 } })
    {
        lookahead->setValueNotifyingHost (c.milliseconds / 30.0f);
        instance->prepareToPlay (48000.0, 256);

        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        instance->processBlock (buffer, midi);

        EXPECT_TRUE (pumpMessagesUntil ([&] { return instance->getLatencySamples() == c.samples; }, 2000))
            << c.milliseconds << " ms reported " << instance->getLatencySamples();
        instance->releaseResources();
    }
}
} // namespace
