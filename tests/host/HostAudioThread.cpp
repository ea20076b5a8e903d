/*
 * Runs an instance at roughly real-time pace on a second thread: construction prepares it and
 * starts the loop, destruction stops the loop and releases it. The stop flag and block counter are
 * atomic because both threads use them.
 */
#include "HostAudioThread.h"

namespace quillon_host
{
HostAudioThread::HostAudioThread (juce::AudioPluginInstance& instanceToRun, double sampleRate, int blockSize)
    : instance (instanceToRun)
{
    instance.prepareToPlay (sampleRate, blockSize);

    thread = std::thread ([this, sampleRate, blockSize]
    {
        const auto channels = std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (17);
        // 512 samples at 48000 Hz give 10666 microseconds, the fraction being cut off.
        const auto blockTime = std::chrono::microseconds ((juce::int64) (1.0e6 * blockSize / sampleRate));

        while (running.load())
        {
            const auto start = std::chrono::steady_clock::now();

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

            instance.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_until (start + blockTime);
        }
    });
}

HostAudioThread::~HostAudioThread()
{
    // The join has to precede releaseResources, or a processBlock could still be running.
    running = false;
    thread.join();
    instance.releaseResources();
}
} // namespace quillon_host
