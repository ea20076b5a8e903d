#pragma once

namespace zov
{
/** The last stage of the output: off, soft clipping (a tanh-like curve scaled
    to the peak limit) or hard clipping at the peak limit. Both settings are
    crossfaded when they change. */
template <bool OwnsBuffer>
class Limiter : public ParameterCrossfadingProcessor<Limiter<OwnsBuffer>, OwnsBuffer>
{
    using Base = ParameterCrossfadingProcessor<Limiter<OwnsBuffer>, OwnsBuffer>;

public:
    // Any other mode value leaves the signal unchanged, as off does.
    enum Mode
    {
        off = 0,
        soft = 1,
        hard = 2
    };

    static inline const juce::Identifier modeIdt { "modeParam" };
    static inline const juce::Identifier peakLimitIdt { "peakLimitParam" };

    template <typename... BufferArg>
    explicit Limiter (BufferArg&... crossfadeBuffer) : Base (crossfadeBuffer...)
    {
        this->addCrossfadeParameter (modeIdt, [this] (juce::dsp::AudioBlock<float>) { mode = pendingMode.load(); });
        this->addCrossfadeParameter (peakLimitIdt, [this] (juce::dsp::AudioBlock<float>) { peakLimit = pendingPeakLimit.load(); });
        modeChange = &this->parameters.at (modeIdt);
        peakLimitChange = &this->parameters.at (peakLimitIdt);
    }

    /** Any thread: played at a later block as a crossfade. */
    void setMode (int newMode) noexcept
    {
        this->setPending (pendingMode, newMode, modeIdt);
    }

    /** Any thread, linear: played at a later block as a crossfade. */
    void setPeakLimit (float newLimit) noexcept
    {
        this->setPending (pendingPeakLimit, newLimit, peakLimitIdt);
    }

    int getMode() const noexcept { return mode; }
    float getPeakLimit() const noexcept { return peakLimit; }

    /** Audio thread: a change that leaves the output as it is (the two "off"
        values, the same setting again) is taken without a crossfade. */
    void process (juce::dsp::AudioBlock<float> block)
    {
        applySilentSwitch (*modeChange, block, [this] { return effectiveMode (pendingMode.load()) != effectiveMode (mode); });
        applySilentSwitch (*peakLimitChange, block, [this] { return pendingPeakLimit.load() != peakLimit; });
        Base::process (block);
    }

    void processImpl (juce::dsp::AudioBlock<float> block) noexcept
    {
        // Measured before clipping.
        inputPeakTap.push (kernels::blockPeak (block));

        const auto n = (int) block.getNumSamples();
        const auto numChannels = block.getNumChannels();

        switch (effectiveMode (mode))
        {
            case hard:
                for (size_t c = 0; c < numChannels; ++c)
                    kernels::hardClip (block.getChannelPointer (c), n, peakLimit);
                break;
            case soft:
                for (size_t c = 0; c < numChannels; ++c)
                    kernels::softClip (block.getChannelPointer (c), n, peakLimit);
                break;
            default:
                break;
        }
    }

    static constexpr int effectiveMode (int m) noexcept { return m == soft || m == hard ? m : off; }

    GainTap<float>& getInputPeakTap() noexcept { return inputPeakTap; }

private:
    typename Base::Parameter* modeChange = nullptr;
    typename Base::Parameter* peakLimitChange = nullptr;

    // -0.3 dB
    float peakLimit = std::pow (10.0f, -0.015f);
    std::atomic<float> pendingPeakLimit { std::pow (10.0f, -0.015f) };
    int mode = off;
    std::atomic<int> pendingMode { off };
    GainTap<float> inputPeakTap;
};
} // namespace zov
