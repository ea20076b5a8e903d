#pragma once

namespace zov
{
/** A gain stage that ramps to a new gain over one block, with a peak tap per
    channel after the gain. The owner converts decibels; the stage takes linear
    gains only. */
template <typename SampleType, bool Metered>
class GainProcessor
{
    static_assert (std::is_same_v<SampleType, float>, "the stage works on float blocks");

public:
    /** Owner's preparation: the tap channel count, then the taps themselves. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        numChannels.exchange ((int) spec.numChannels);
        taps.prepare (spec);
    }

    /** Any thread, linear; the next block ramps to it. */
    void setTargetGain (float linearGain) noexcept { targetGain.exchange (linearGain); }

    float getTargetGain() const noexcept { return targetGain.load(); }
    float getCurrentGain() const noexcept { return currentGain; }
    int getNumChannels() const noexcept { return numChannels.load(); }

    /** One peak tap per channel, read by meters on the message thread. */
    MultiChannelTaps<float>& getTaps() noexcept { return taps; }

    /** Audio thread: the gain, then the per-channel taps. */
    void process (juce::dsp::AudioBlock<float> block) noexcept
    {
        applyGain (block);

        const auto n = (int) block.getNumSamples();
        const auto tapped = std::min ((int) block.getNumChannels(), std::min (numChannels.load(), taps.getNumTaps()));

        for (int c = 0; c < tapped; ++c)
            taps.getTap (c).push (kernels::channelPeak (block.getChannelPointer ((size_t) c), n));
    }

    /** Audio thread: ramps from the previous block's gain to the target, ending
        exactly on it; an unchanged gain is one multiply per channel. */
    void applyGain (juce::dsp::AudioBlock<float> block) noexcept
    {
        const auto target = targetGain.load();
        const auto previous = currentGain;
        currentGain = target;

        const auto n = (int) block.getNumSamples();
        const auto channels = block.getNumChannels();

        if (n == 0 || approximatelyEqualJuce8 (target, previous))
        {
            if (previous != 1.0f)
                for (size_t c = 0; c < channels; ++c)
                    juce::FloatVectorOperations::multiply (block.getChannelPointer (c), previous, n);
            return;
        }

        for (size_t c = 0; c < channels; ++c)
            kernels::applyGainRamp (block.getChannelPointer (c), n, previous, target);
    }

private:
    MultiChannelTaps<float> taps;
    float currentGain = 1.0f;
    std::atomic<float> targetGain { 1.0f };
    std::atomic<int> numChannels { 2 };
};
} // namespace zov
