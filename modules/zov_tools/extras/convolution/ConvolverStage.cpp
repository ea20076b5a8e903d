/*
 * Convolves blocks in place and takes up requests from other threads between them. A request
 * leaves a flag or a queue entry for the next block: process loads a queued response and performs
 * a reset, while processWithChanges also runs one named change. When that change asks for a reset,
 * the same input is convolved before and after it and the two results are crossfaded.
 */
namespace zov
{
ConvolverStage::ConvolverStage (juce::String stageName, int impulseResponseSlots)
    : name (std::move (stageName)), impulseResponses (impulseResponseSlots)
{
    addChange (enableChangeKey, [this] (juce::dsp::AudioBlock<float>) { applyEnableRequest(); });
}

void ConvolverStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    // A response queued before preparation is in place for the first block.
    loadPendingImpulseResponse();
    convolution.prepare (spec);
    dryCopy.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
}

void ConvolverStage::addChange (const juce::String& key, ChangeAction action)
{
    // operator[] builds the Change inside the map, since its atomic can be neither copied nor
    // moved; adding a key again replaces its action.
    changes[key].action = std::move (action);
}

bool ConvolverStage::requestChange (const juce::String& key) noexcept
{
    const auto it = changes.find (key);

    if (it == changes.end())
        return false;

    it->second.pending = true;
    return true;
}

void ConvolverStage::requestEnable (bool shouldBeEnabled) noexcept
{
    // The wanted state is stored before the change is flagged, so the block that takes the flag
    // reads this value or a newer one.
    enableRequested = shouldBeEnabled;
    requestChange (enableChangeKey);
}

bool ConvolverStage::queueImpulseResponse (ImpulseResponse&& impulseResponse)
{
    return impulseResponses.push (std::move (impulseResponse));
}

void ConvolverStage::loadPendingImpulseResponse()
{
    ImpulseResponse newest;

    if (impulseResponses.takeLatest (newest))
        convolution.loadImpulseResponse (std::move (newest.buffer), newest.sampleRate,
                                         newest.stereo, newest.trim, newest.normalise);
}

void ConvolverStage::process (juce::dsp::AudioBlock<float> block) noexcept
{
    loadPendingImpulseResponse();

    // exchange clears the request as it reads it, so one request gives one reset.
    if (resetRequested.exchange (false))
        convolution.reset();

    // With a response size of 0 the block passes through unchanged.
    if (convolution.getCurrentIRSize() > 0)
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
}

ConvolverStage::Change* ConvolverStage::takePendingChange() noexcept
{
    // Stops at the first flag it clears; later keys stay pending, so three requested changes take
    // three blocks.
    for (auto& entry : changes)
        if (entry.second.pending.exchange (false))
            return &entry.second;

    return nullptr;
}

void ConvolverStage::processWithChanges (juce::dsp::AudioBlock<float> block) noexcept
{
    auto* change = takePendingChange();

    if (change == nullptr)
    {
        process (block);
        return;
    }

    const auto numChannels = (int) block.getNumChannels();
    const auto numSamples = (int) block.getNumSamples();
    if (numChannels > dryCopy.getNumChannels() || numSamples > dryCopy.getNumSamples())
    {
        jassertfalse; // a block larger than prepared: this allocates
        dryCopy.setSize (juce::jmax (numChannels, dryCopy.getNumChannels()),
                         juce::jmax (numSamples, dryCopy.getNumSamples()));
    }

    auto dry = juce::dsp::AudioBlock<float> (dryCopy)
                   .getSubsetChannelBlock (0, (size_t) numChannels)
                   .getSubBlock (0, (size_t) numSamples);
    // process overwrites block, so the input is kept for the second pass.
    dry.copyFrom (block);

    process (block);

    if (change->action != nullptr)
        change->action (block);

    // Only a reset gives the convolution a new state to fade to. Without one it has
    // already taken this block; running it again would feed it the block twice.
    if (! resetRequested.load())
        return;

    // This call finds the reset still requested and performs it before convolving the saved input.
    process (dry);

    // One linear crossfade: the old output out, the new one in, summing to unity.
    for (int c = 0; c < numChannels; ++c)
    {
        kernels::applyGainRamp (block.getChannelPointer ((size_t) c), numSamples, 1.0f, 0.0f);
        kernels::applyGainRamp (dry.getChannelPointer ((size_t) c), numSamples, 0.0f, 1.0f);
    }

    block.add (dry);
}

void ConvolverStage::applyEnableRequest()
{
    enabled = enableRequested.load();

    if (! enabled.load())
        requestReset();
}
} // namespace zov
