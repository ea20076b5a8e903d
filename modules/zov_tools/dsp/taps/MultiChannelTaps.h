#pragma once

namespace zov
{
/** One gain tap per channel; announces a change of channel count so that meters
    rebuild their readers. Taps are only ever added. */
template <typename FloatType>
class MultiChannelTaps : public juce::ChangeBroadcaster
{
public:
    MultiChannelTaps();

    void prepare (const juce::dsp::ProcessSpec& spec);

    int getNumChannels() const noexcept { return numChannels.load(); }
    int getNumTaps() const noexcept { return taps.size(); }
    GainTap<FloatType>& getTap (int channel) noexcept { return *taps.getUnchecked (channel); }

private:
    juce::OwnedArray<GainTap<FloatType>> taps;
    std::atomic<int> numChannels { 2 };
};
} // namespace zov
