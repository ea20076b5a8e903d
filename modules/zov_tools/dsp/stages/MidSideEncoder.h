#pragma once

namespace zov
{
/** Mid/side coding of channels 0 and 1: mid = k (L + R), side = k (L - R),
    k = -3 dB. The same transform decodes, at 2k^2 = +0.0206 dB for a round
    trip. Switching it on or off is played as a crossfade ("stateChange"). */
template <bool OwnsBuffer>
class MidSideEncoder : public ParameterCrossfadingProcessor<MidSideEncoder<OwnsBuffer>, OwnsBuffer>
{
    using Base = ParameterCrossfadingProcessor<MidSideEncoder<OwnsBuffer>, OwnsBuffer>;

public:
    template <typename... BufferArg>
    explicit MidSideEncoder (BufferArg&... crossfadeBuffer) : Base (crossfadeBuffer...)
    {
        this->addCrossfadeParameter (stateChangeIdt, [this] (juce::dsp::AudioBlock<float>)
                                     { enabled = pendingEnabled.load(); });
        stateChange = &this->parameters.at (stateChangeIdt);
    }

    /** Audio thread: a switch that leaves this block as it is (the same state
        again, or fewer than two channels) is taken without a crossfade. */
    void process (juce::dsp::AudioBlock<float> block)
    {
        applySilentSwitch (*stateChange, block, [this, &block]
                           { return block.getNumChannels() >= 2 && pendingEnabled.load() != enabled; });
        Base::process (block);
    }

    /** Any thread: the switch is played at a later block as a crossfade. */
    void setEnabled (bool shouldEncode) noexcept
    {
        this->setPending (pendingEnabled, shouldEncode, stateChangeIdt);
    }

    /** Audio thread only, no crossfade of its own: for an owner that plays
        the switch inside its own crossfade on the same buffer. */
    void setEnabledWithoutCrossfade (bool shouldEncode) noexcept
    {
        pendingEnabled.exchange (shouldEncode);
        enabled = shouldEncode;
    }

    bool isEnabled() const noexcept { return enabled; }
    bool isPendingEnabled() const noexcept { return pendingEnabled.load(); }
    float getScale() const noexcept { return k; }

    /** Codes channels 0 and 1 in place and scales every channel by k.
        Blocks of fewer than two channels are left alone. */
    void encode (juce::dsp::AudioBlock<float> block) noexcept
    {
        const auto numChannels = block.getNumChannels();
        if (numChannels < 2)
            return;

        const auto n = (int) block.getNumSamples();
        kernels::encodeMidSide (block.getChannelPointer (0), block.getChannelPointer (1), n, k);

        for (size_t c = 2; c < numChannels; ++c)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (c), k, n);
    }

    // Coding works in place, so there is nothing to size.
    void prepareImpl (const juce::dsp::ProcessSpec&) noexcept {}

    void processImpl (juce::dsp::AudioBlock<float> block) noexcept
    {
        if (enabled)
            encode (block);
    }

    const juce::Identifier stateChangeIdt { "stateChange" };

private:
    typename Base::Parameter* stateChange = nullptr;
    bool enabled = false;
    std::atomic<bool> pendingEnabled { false };
    const float k = std::pow (10.0f, -0.15f);
};

/** The input and output encoders of one signal path with their switches.
    Message thread: the switches; audio thread: the encoders' processing. */
template <bool OwnsBuffer>
class MidSideEncoderIO
{
public:
    template <typename... BufferArg>
    explicit MidSideEncoderIO (BufferArg&... crossfadeBuffer)
        : inputEncoder (crossfadeBuffer...), outputEncoder (crossfadeBuffer...)
    {
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        inputEncoder.prepare (spec);
        outputEncoder.prepare (spec);
    }

    // Both encoders are told both switches, so a change of either flag
    // crossfades both paths consistently.
    void setEncodeInput (bool shouldEncode)
    {
        encodeInput = shouldEncode;
        updateEncoders();
    }

    void setEncodeOutput (bool shouldEncode)
    {
        encodeOutput = shouldEncode;
        updateEncoders();
    }

    bool getEncodeInput() const noexcept { return encodeInput; }
    bool getEncodeOutput() const noexcept { return encodeOutput; }

    MidSideEncoder<OwnsBuffer>& getInputEncoder() noexcept { return inputEncoder; }
    MidSideEncoder<OwnsBuffer>& getOutputEncoder() noexcept { return outputEncoder; }

private:
    void updateEncoders()
    {
        inputEncoder.setEnabled (encodeInput);
        outputEncoder.setEnabled (encodeOutput);
    }

    bool encodeInput = false;
    bool encodeOutput = false;
    MidSideEncoder<OwnsBuffer> inputEncoder;
    MidSideEncoder<OwnsBuffer> outputEncoder;
};
} // namespace zov
