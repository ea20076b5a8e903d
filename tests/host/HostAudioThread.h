#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <thread>

namespace quillon_host
{
/** Feeds blocks of noise through an instance on its own thread, as a host's audio
    thread does, until it is destroyed. */
class HostAudioThread
{
public:
    HostAudioThread (juce::AudioPluginInstance& instance, double sampleRate, int blockSize);
    ~HostAudioThread();

    int getBlocksProcessed() const noexcept { return blocks.load(); }

private:
    juce::AudioPluginInstance& instance;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
} // namespace quillon_host
