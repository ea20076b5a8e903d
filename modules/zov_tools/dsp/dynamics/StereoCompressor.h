#pragma once

namespace zov
{
/** A band's compressor: two gain computers, linked by default so that the first one
    derives one gain from both detector channels and applies it to every channel.

    Linking, enabling and the detector topology change through one-block crossfades.
    Only the form that owns its crossfade buffer exists: its owner sizes the buffer
    through prepare(). */
template <bool OwnsCrossfadeBuffer>
class StereoCompressor : public ParameterCrossfadingProcessor<StereoCompressor<OwnsCrossfadeBuffer>, OwnsCrossfadeBuffer>
{
    static_assert (OwnsCrossfadeBuffer, "the compressor always owns its crossfade buffer");

public:
    static constexpr int numProcessors = 2;

    /** The construction values are not used: both gain computers start from their
        defaults and the owner writes the real values before audio runs. */
    StereoCompressor (float = 0.0f, float = 0.0f, float = 0.0f, float = 0.0f,
                      float = 0.0f, float = 0.0f, float = 0.0f)
    {
        for (int i = 0; i < numProcessors; ++i)
            processors.add (new DynamicsProcessor());

        this->addCrossfadeParameter (compressorModeId, [this] (juce::dsp::AudioBlock<float>)
        {
            compressorMode = compressorModePending.load();

            for (auto* processor : processors)
            {
                processor->setDetectorTopology (compressorMode);
                processor->resetHistory();
            }
        });

        this->addCrossfadeParameter (enabledId, [this] (juce::dsp::AudioBlock<float>) { enabled = enabledPending.load(); });
        this->addCrossfadeParameter (linkedId, [this] (juce::dsp::AudioBlock<float>) { linked = linkedPending.load(); });
    }

    /** The settings of both gain computers are written through these (any thread). */
    DynamicsProcessor& getProcessor (int index) noexcept { return *processors.getUnchecked (index); }
    const DynamicsProcessor& getProcessor (int index) const noexcept { return *processors.getUnchecked (index); }

    // Any thread; each takes effect through a crossfade in a later block.
    void setLinked (bool shouldLink) noexcept { this->setPending (linkedPending, shouldLink, linkedId); }
    void setEnabled (bool shouldBeEnabled) noexcept { this->setPending (enabledPending, shouldBeEnabled, enabledId); }
    void setCompressorMode (int topology) noexcept { this->setPending (compressorModePending, topology, compressorModeId); }

    // Live values, audio thread.
    bool isLinked() const noexcept { return linked; }
    bool isEnabled() const noexcept { return enabled; }
    int getCompressorMode() const noexcept { return compressorMode; }

    /** dB, after a block: the reduction (or, for expanders below ratio 1, the boost)
        to show on the band's meter. Audio thread. */
    double getGainReduction() const noexcept
    {
        const auto first = processors.getUnchecked (0)->getBlockExtremeGain();
        return linked ? first : std::min (first, processors.getUnchecked (1)->getBlockExtremeGain());
    }

    /** Allocates. The detector's process spec: its rate, block size and channels
        (the crossfade buffer must hold the band's channels too; bands have at most
        as many channels as their detector). */
    void prepareImpl (const juce::dsp::ProcessSpec& detectorSpec)
    {
        this->crossfadeBuffer.setSize ((int) detectorSpec.numChannels, (int) detectorSpec.maximumBlockSize, false, true, true);
        this->crossfadeBuffer.clear();

        for (auto* processor : processors)
            processor->prepare (detectorSpec.sampleRate, (int) detectorSpec.maximumBlockSize);
    }

    /** Audio thread, through process(). */
    void processImpl (juce::dsp::AudioBlock<float> block, const juce::dsp::AudioBlock<float>& detector) noexcept
    {
        if (! enabled)
            return;

        if (linked)
        {
            processors.getUnchecked (0)->process (block, detector);
            return;
        }

        if (block.getNumChannels() == 0)
            return;

        processors.getUnchecked (0)->process (block.getSingleChannelBlock (0), detectorChannel (detector, 0));

        if (block.getNumChannels() == 2)
            processors.getUnchecked (1)->process (block.getSingleChannelBlock (1),
                                                  detectorChannel (detector, detector.getNumChannels() == 2 ? 1 : 0));
    }

private:
    static juce::dsp::AudioBlock<float> detectorChannel (const juce::dsp::AudioBlock<float>& detector, size_t channel) noexcept
    {
        return detector.getNumChannels() == 0 ? detector : detector.getSingleChannelBlock (channel);
    }

    juce::OwnedArray<DynamicsProcessor> processors;

    const juce::Identifier linkedId { "linked" }, compressorModeId { "compressorMode" }, enabledId { "enabled" };
    std::atomic<bool> linkedPending { true };
    bool linked = true;
    std::atomic<int> compressorModePending { 0 };
    int compressorMode = 0;
    std::atomic<bool> enabledPending { true };
    bool enabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoCompressor)
};
} // namespace zov
