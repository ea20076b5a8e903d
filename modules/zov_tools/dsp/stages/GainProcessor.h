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

    /** Per-channel peaks after the gain, for meters. */
    MultiChannelTaps<float>& getTaps() noexcept { return taps; }

    /** Audio thread: the gain, then the per-channel taps. */
    void process (juce::dsp::AudioBlock<float> block) noexcept
    {
        applyGain (block);
        pushTaps (block);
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

    /** Audio thread: each leading channel's peak into its tap. */
    void pushTaps (const juce::dsp::AudioBlock<float>& block) noexcept
    {
        const auto channels = std::min ({ (size_t) numChannels.load(), block.getNumChannels(), (size_t) taps.getNumTaps() });
        const auto n = (int) block.getNumSamples();

        for (size_t c = 0; c < channels; ++c)
            taps.getTap ((int) c).push (kernels::channelPeak (block.getChannelPointer (c), n));
    }

private:
    float currentGain = 1.0f;
    std::atomic<float> targetGain { 1.0f };
    MultiChannelTaps<float> taps;
    std::atomic<int> numChannels { 2 };
};
} // namespace zov
