#pragma once

namespace zov
{
/** How a detector sees its two channels. Modes index the stereo-mode names:
    0 stereo, 1 left, 2 right, 3 mid-side, 4 mid, 5 side. A mode change is
    played as one crossfade ("modeChange"). */
template <bool OwnsBuffer>
class StereoModeProcessor : public ParameterCrossfadingProcessor<StereoModeProcessor<OwnsBuffer>, OwnsBuffer>
{
    using Base = ParameterCrossfadingProcessor<StereoModeProcessor<OwnsBuffer>, OwnsBuffer>;

public:
    enum Mode
    {
        stereo = 0,
        left,
        right,
        midSide,
        mid,
        side
    };

    template <typename... BufferArg>
    explicit StereoModeProcessor (BufferArg&... crossfadeBuffer)
        : Base (crossfadeBuffer...), encoder (crossfadeBuffer...)
    {
        // The encoder's switch rides on this crossfade: a crossfade of its own
        // would reuse the shared buffer that holds this one's second run.
        this->addCrossfadeParameter (modeChangeIdt, [this] (juce::dsp::AudioBlock<float>)
                                     {
                                         mode = pendingMode.load();
                                         encoder.setEnabledWithoutCrossfade (usesEncoder (mode));
                                     });
        modeChange = &this->parameters.at (modeChangeIdt);
    }

    /** Audio thread: a change that leaves this block as it is (an equivalent
        mode, or not exactly two channels) is taken without a crossfade. */
    void process (juce::dsp::AudioBlock<float> block)
    {
        applySilentSwitch (*modeChange, block, [this, &block]
                           { return block.getNumChannels() == 2 && effectiveMode (pendingMode.load()) != effectiveMode (mode); });
        Base::process (block);
    }

    /** Any thread: the new mode is played at a later block as a crossfade. */
    void setMode (int newMode) noexcept
    {
        this->setPending (pendingMode, newMode, modeChangeIdt);
    }

    int getMode() const noexcept { return mode; }
    int getPendingMode() const noexcept { return pendingMode.load(); }
    const MidSideEncoder<OwnsBuffer>& getEncoder() const noexcept { return encoder; }

    void prepareImpl (const juce::dsp::ProcessSpec& detectorSpec) { encoder.prepare (detectorSpec); }

    /** Only blocks of exactly two channels are touched. */
    void processImpl (juce::dsp::AudioBlock<float> block) noexcept
    {
        if (block.getNumChannels() != 2)
            return;

        auto* l = block.getChannelPointer (0);
        auto* r = block.getChannelPointer (1);
        const auto n = (int) block.getNumSamples();

        switch (mode)
        {
            case left:    juce::FloatVectorOperations::copy (r, l, n); break;
            case right:   juce::FloatVectorOperations::copy (l, r, n); break;
            case midSide: encoder.encode (block); break;
            case mid:     encoder.encode (block); juce::FloatVectorOperations::copy (r, l, n); break;
            case side:    encoder.encode (block); juce::FloatVectorOperations::copy (l, r, n); break;
            default:      break;
        }
    }

    static constexpr bool usesEncoder (int m) noexcept { return m >= midSide; }

    // Values outside the six modes leave the signal alone, like stereo.
    static constexpr int effectiveMode (int m) noexcept { return m >= stereo && m <= side ? m : stereo; }

    const juce::Identifier modeChangeIdt { "modeChange" };

private:
    typename Base::Parameter* modeChange = nullptr;
    int mode = stereo;
    std::atomic<int> pendingMode { stereo };
    MidSideEncoder<OwnsBuffer> encoder;
};
} // namespace zov
