/*
 * Runs the multi-band audio path and connects it to the parameters, the state tree and the editor.
 * The constructor creates the bands, binds parameter pointers, applies the tree and registers the
 * callbacks last; prepareToPlay then sizes the buffers, without which processBlock leaves audio
 * untouched. A block passes input gain, mid/side encoding, lookahead, crossover, band routing,
 * output encoding, output gain and limiter, feeding meters and analysers on the way. Key listen,
 * solo and mute reach the audio thread as atomics that are read afresh for each block.
 */
#include "PluginProcessor.h"

#include "ParameterLayout.h"
#include "RootTree.h"
#include "SharedConstants.h"
#include "editor/BandArtwork.h"
#include "editor/PluginEditor.h"

// Also serves as the test for "none": the -1 that key listen holds when it is off fails it, as
// does numBands itself.
bool QuillonAudioProcessor::isBandIndex (int index) noexcept
{
    return juce::isPositiveAndBelow (index, numBands);
}


// The order matters: prepareToPlay takes input bus 0 as the main input and bus 1 as the side
// chain. The side chain starts disabled, so a host has to enable it.
juce::AudioProcessor::BusesProperties QuillonAudioProcessor::createBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

//==============================================================================
QuillonAudioProcessor::QuillonAudioProcessor (const juce::File& settingsBaseFolder)
    : AudioProcessor (createBuses()),
      zov::PluginWithDebugger ("quillon"),
      parameters (*this, nullptr, "Parameters", createParameterLayout()),
      rootTree (createRootTree()),
      settings ("Quillon", settingsBaseFolder)
{
    if (auto* common = settings.getCommonSettings (true))
        common->setValue (zov::saveDataTagIdt.toString(), saveStateTitle);

    addAsListenerToTree (rootTree);

    // Records the same frequencies that the band filters receive below, so the applied set and the
    // filters start in agreement.
    for (int i = 0; i < numCutoffs; ++i)
        appliedCutoffs[(size_t) i].store (initCutoffs[(size_t) i]);

    for (int b = 0; b < numBands; ++b)
    {
        // All bands work with the one crossfadeBuffer, so they have to be processed one after
        // another, never in parallel.
        auto* band = bands.add (new DynamicFilter (b, crossfadeBuffer));

        for (int i = 0; i < numCutoffs; ++i)
            band->getBandFilter (i).setFrequency (initCutoffs[(size_t) i]);

        // The tap lives inside the band, which is allocated separately on the heap, so the pointer
        // stays valid while the array grows and for as long as the band exists.
        bandSignalTaps.push_back (&band->getGainReductionTap());
    }

    bindParameters();

    // A fresh instance must sound as it does once its own state is restored into it.
    applyWholeTree (rootTree);

    // No callback is registered yet, so the mute state is taken from the parameters by hand. A
    // switch's raw value is a float, and anything above 0.5 counts as on.
    for (int b = 0; b < numBands; ++b)
        setBandMuted (b, rawValue (ParameterIDs::ofBand (b, ParameterIDs::mute)) > 0.5f);

    // Comes last so that a callback finds complete bands and bound pointers.
    registerParameterCallbacks();
}

QuillonAudioProcessor::~QuillonAudioProcessor()
{
    // The callbacks capture this, so they are removed before any member they use is destroyed.
    parameterCallbacks.clear();
    clearValueTreesAsListener();
}

//==============================================================================
void QuillonAudioProcessor::applyWholeTree (juce::ValueTree tree)
{
    // Every property's reaction runs once, as a change of it would run it.
    for (int i = 0; i < tree.getNumProperties(); ++i)
        valueTreePropertyChanged (tree, tree.getPropertyName (i));

    // Goes depth first, so a node's own properties are applied before those of its children. A
    // ValueTree is a handle to shared data, so passing it by value copies no content.
    for (auto child : tree)
        applyWholeTree (child);
}

// Looks each parameter up by its string once and keeps the pointer, so later reads need no search.
// The pointers belong to parameters and must not be used beyond its lifetime.
void QuillonAudioProcessor::bindParameters()
{
    for (int i = 0; i < numCutoffs; ++i)
        cutoffValues[(size_t) i] = parameters.getRawParameterValue (cutoffNames[(size_t) i]);

    for (int b = 0; b < numBands; ++b)
    {
        ratioValues[(size_t) b] = parameters.getRawParameterValue (ParameterIDs::ofBand (b, ParameterIDs::ratio));
        modeValues[(size_t) b] = parameters.getRawParameterValue (ParameterIDs::ofBand (b, ParameterIDs::dynamicsMode));

        auto* bypass = dynamic_cast<zov::SwitchParameter*> (parameters.getParameter (ParameterIDs::ofBand (b, ParameterIDs::bypass)));
        auto* mute = dynamic_cast<zov::SwitchParameter*> (parameters.getParameter (ParameterIDs::ofBand (b, ParameterIDs::mute)));
        jassert (bypass != nullptr && mute != nullptr);
        bypassParameters[(size_t) b] = bypass;
        muteParameters[(size_t) b] = mute;

        // The switches clear each other inside the parameter, outside JUCE's listener
        // locks: a reaction that set the other switch from within its own listener
        // call could deadlock with a thread switching the other one.
        zov::SwitchParameter::makeExclusive (*bypass, *mute);
    }

    soloParameter = parameters.getParameter (ParameterIDs::soloBand);
}

void QuillonAudioProcessor::registerParameterCallbacks()
{
    for (int i = 0; i < numCutoffs; ++i)
        addCallback (cutoffNames[(size_t) i], [this, i] (float v) { cutoffChanged (i, v); });

    using BandCallback = void (QuillonAudioProcessor::*) (int, float);
    // The handlers share one signature, band index and value, so a single loop can register them
    // for every band. A new band parameter needs an entry here for its changes to reach a handler.
    const std::pair<const juce::String&, BandCallback> bandCallbacks[] {
        { ParameterIDs::bandGain, &QuillonAudioProcessor::bandGainChanged },
        { ParameterIDs::threshold, &QuillonAudioProcessor::thresholdChanged },
        { ParameterIDs::ratio, &QuillonAudioProcessor::ratioChanged },
        { ParameterIDs::punch, &QuillonAudioProcessor::punchChanged },
        { ParameterIDs::attack, &QuillonAudioProcessor::attackChanged },
        { ParameterIDs::hold, &QuillonAudioProcessor::holdChanged },
        { ParameterIDs::release, &QuillonAudioProcessor::releaseChanged },
        { ParameterIDs::bypass, &QuillonAudioProcessor::bypassChanged },
        { ParameterIDs::mute, &QuillonAudioProcessor::muteChanged },
        { ParameterIDs::dynamicsMode, &QuillonAudioProcessor::dynamicsModeChanged },
    };

    // The lambda copies the band index and the member pointer, since the table is local and gone
    // when the callback runs. The pointer gets a new name in the capture because C++17 does not
    // allow capturing a structured binding directly.
    for (int b = 0; b < numBands; ++b)
        for (const auto& [suffix, callback] : bandCallbacks)
            addCallback (ParameterIDs::ofBand (b, suffix), [this, b, cb = callback] (float v) { (this->*cb) (b, v); });

    addCallback (ParameterIDs::soloBand, [this] (float v) { soloBandChanged (v); });
    addCallback (ParameterIDs::lookahead, [this] (float v) { lookaheadChanged (v); });
    addCallback (ParameterIDs::inputGain, [this] (float v) { inputGainChanged (v); });
    addCallback (ParameterIDs::outputGain, [this] (float v) { outputGainChanged (v); });
}

void QuillonAudioProcessor::addCallback (const juce::String& parameterID, std::function<void (float)> fn)
{
    // Catches an ID without a parameter in debug builds, where it would otherwise show only as a
    // control without effect.
    jassert (parameters.getParameter (parameterID) != nullptr);

    // Automation can hand over anything; a value that is not a number must not reach the DSP.
    parameterCallbacks.add (parameters, parameterID, nullptr, [fn = std::move (fn)] (float v)
                            {
                                if (std::isfinite (v))
                                    fn (v);
                            });
}

// An unknown ID reads as 0, which for a switch means off.
float QuillonAudioProcessor::rawValue (const juce::String& parameterID) const
{
    auto* value = parameters.getRawParameterValue (parameterID);
    return value != nullptr ? value->load() : 0.0f;
}

// Takes the value in the parameter's own units and normalises it, as the host expects 0..1: a
// threshold of -32 dB in the range -70..6 is sent as 38 / 76 = 0.5. A null parameter is ignored.
void QuillonAudioProcessor::setParameterNotifyingHost (juce::RangedAudioParameter* parameter, float value)
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

//==============================================================================
void QuillonAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const auto* mainBus = getBus (true, 0);
    const auto* sidechainBus = getBus (true, 1);
    const auto mainIn = mainBus != nullptr ? mainBus->getNumberOfChannels() : 0;

    // Must be filled before the stages below, which take their rate, block size and channel count
    // from it.
    processSpec = { sampleRate, (juce::uint32) maximumBlockSize, (juce::uint32) mainIn };
    preparedSampleRate.store (sampleRate);

    mainMidSide.prepare (processSpec);

    dryInputCopy.setSize (mainIn, maximumBlockSize);

    // The side chain counts as active only when its bus exists, is enabled and has channels.
    // Otherwise its channel count becomes 0, and the detector stages are prepared with that.
    const auto active = sidechainBus != nullptr && sidechainBus->isEnabled() && sidechainBus->getNumberOfChannels() > 0;
    sidechainActive.store (active);
    sidechainChannels = active ? sidechainBus->getNumberOfChannels() : 0;
    sidechainAvailableWrite.write (active);

    const juce::dsp::ProcessSpec sidechainSpec { sampleRate, (juce::uint32) maximumBlockSize, (juce::uint32) sidechainChannels };

    // The line is sized for the longest lookahead rather than the current one, so moving the
    // parameter later needs no allocation on the audio thread.
    lookaheadDelay.prepare (processSpec, lookaheadToSamples (maximumLookaheadMs, sampleRate));
    // The setting is kept in milliseconds and has to be converted again for each rate: 10 ms is
    // 480 samples at 48 kHz but 960 at 96 kHz.
    lookaheadChanged (lookaheadDelay.getDelayMilliseconds());

    // Every crossfading stage shares this buffer, the side chain's detector stages too.
    crossfadeBuffer.setSize (std::max (mainIn, sidechainChannels), maximumBlockSize);

    for (auto* band : bands)
        band->prepare (processSpec, sidechainSpec);

    sharedCrossover.reset();

    // Frequencies that the old sample rate refused may fit the new one.
    applyCutoffSet();
    for (int b = 0; b < numBands; ++b)
        applyDetectorFrequencies (b);

    detectorMidSide.prepare (sidechainSpec);

    for (auto* analyser : { &inputAnalyser, &outputAnalyser })
    {
        analyser->setupAnalyser (processSpec);
        analyser->clearAverage();
    }

    inputGainProcessor.prepare (processSpec);
    outputGainProcessor.prepare (processSpec);
    // Set at the end because a value of 0 is what makes processBlock return early; on a first
    // preparation everything is sized before audio gets through.
    preparedBlockSize = maximumBlockSize;
}

bool QuillonAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOut = layouts.getMainOutputChannelSet();

    if (mainOut != juce::AudioChannelSet::mono() && mainOut != juce::AudioChannelSet::stereo())
        return false;

    // The main signal is processed in place, so input and output need the same channels.
    if (layouts.getMainInputChannelSet() != mainOut)
        return false;

    // Covers the side chain as well: it may be mono, stereo or disabled, which counts as size 0.
    for (const auto& input : layouts.inputBuses)
        if (input.size() > 2)
            return false;

    return true;
}

//==============================================================================
void QuillonAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Decaying filter tails would otherwise sink into denormal numbers, which many processors
    // handle very slowly.
    juce::ScopedNoDenormals noDenormals;

    // Every buffer is sized for the prepared block size: a host that sends more gets
    // its block processed in pieces rather than written past those buffers, and a
    // block before any preparation passes untouched.
    const auto maximum = preparedBlockSize;

    if (maximum == 0)
        return;

    if (buffer.getNumSamples() <= maximum)
    {
        processPiece (buffer);
        return;
    }

    // Each piece is a view into the host's buffer at an offset, so results land in place. With 512
    // prepared, a block of 1200 samples runs as 512, 512 and 176.
    for (int start = 0; start < buffer.getNumSamples(); start += maximum)
    {
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (maximum, buffer.getNumSamples() - start));
        processPiece (piece);
    }
}

void QuillonAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer)
{
    const auto n = buffer.getNumSamples();
    const auto totalIn = getTotalNumInputChannels();
    const auto totalOut = getTotalNumOutputChannels();

    // Output channels without a matching input may arrive with arbitrary content.
    for (auto c = totalIn; c < totalOut; ++c)
        buffer.clear (c, 0, n);

    // Both counts are checked against the buffer actually received: a stereo main input with a
    // stereo side chain needs four channels, and with fewer the side chain is ignored for this
    // block.
    const auto mainIn = std::min ((int) processSpec.numChannels, buffer.getNumChannels());
    const auto sidechain = sidechainActive.load()
                        && mainIn + sidechainChannels <= buffer.getNumChannels()
                        && sidechainChannels > 0;

    auto* const* channels = buffer.getArrayOfWritePointers();
    juce::dsp::AudioBlock<float> mainBlock (channels, (size_t) mainIn, (size_t) n);

    dryInputCopy.setNotClear();
    // The copy is taken before input gain, encoding and lookahead change the buffer in place, so
    // the bands receive the input as the host sent it beside the processed signal.
    const auto dryChannels = std::min (dryInputCopy.getNumChannels(), mainIn);
    for (int c = 0; c < dryChannels; ++c)
        juce::FloatVectorOperations::copy (dryInputCopy.getWritePointer (c), buffer.getReadPointer (c), n);

    juce::dsp::AudioBlock<float> dryBlock (dryInputCopy.getArrayOfWritePointers(),
                                           (size_t) dryInputCopy.getNumChannels(), (size_t) n);
    // Side-chain channels follow the main ones in the buffer. Without a side chain the detector
    // block is the main block itself, the same memory, so whatever is done to one shows in the
    // other.
    auto detectorBlock = sidechain ? juce::dsp::AudioBlock<float> (channels, (size_t) buffer.getNumChannels(), (size_t) n)
                                         .getSubsetChannelBlock ((size_t) mainIn, (size_t) sidechainChannels)
                                   : mainBlock;

    inputGainProcessor.process (mainBlock);
    mainMidSide.getInputEncoder().process (mainBlock);

    // Mid/side needs a pair of channels, so a mono side chain stays as it is. Testing for the side
    // chain also keeps the main block, which stands in for it otherwise, from being encoded twice.
    if (sidechain && detectorBlock.getNumChannels() == 2)
        detectorMidSide.getInputEncoder().process (detectorBlock);

    // Only the main block is delayed; an external side chain and the dry copy run ahead of it by
    // the lookahead.
    lookaheadDelay.process (mainBlock);

    const auto current = currentBandIndex.load();
    // The input analyser switches to the side chain only while key listen is on and the selected
    // band takes its detector signal from there.
    const auto showSidechain = sidechain && keyListenBandIndex.load() != -1 && isBandIndex (current)
                            && bands.getUnchecked (current)->getDetectorSource() == DynamicFilter::sidechainSource;
    // Has to happen before routing, which overwrites the buffer with the bands' output.
    inputAnalyser.addAudioData (buffer, showSidechain ? mainIn : 0, showSidechain ? sidechainChannels : mainIn, n);

    // Every band's crossover at once, whichever bands are routed below: the network's
    // memories then never go stale while a band is soloed or listened to.
    sharedCrossover.process (mainBlock);
    routeBands (buffer, mainBlock, dryBlock, detectorBlock, n);

    mainMidSide.getOutputEncoder().process (mainBlock);
    outputGainProcessor.applyGain (mainBlock);
    // This peak is taken ahead of the limiter, while the channel taps below measure what leaves
    // it.
    outputPeakTap.push (zov::kernels::blockPeak (mainBlock));
    limiter.process (mainBlock);

    auto& outputTaps = outputGainProcessor.getTaps();
    const auto tappedChannels = std::min (mainIn, outputGainProcessor.getNumChannels());
    for (int c = 0; c < tappedChannels; ++c)
        outputTaps.getTap (c).push (zov::kernels::channelPeak (mainBlock.getChannelPointer ((size_t) c), n));

    outputAnalyser.addAudioData (buffer, 0, mainIn, n);
}

void QuillonAudioProcessor::routeBands (juce::AudioBuffer<float>& buffer, juce::dsp::AudioBlock<float>& mainBlock,
                                        juce::dsp::AudioBlock<float>& dryBlock,
                                        juce::dsp::AudioBlock<float>& detectorBlock, int n)
{
    // Key listen is tested first and so wins over solo. Nothing is cleared or added in this
    // branch: the output is whatever the band's process leaves in the main block.
    const auto listened = keyListenBandIndex.load();

    if (isBandIndex (listened))
    {
        bands.getUnchecked (listened)->process (mainBlock, dryBlock, detectorBlock);
        return;
    }

    const auto solo = soloBandIndex.load();

    if (isBandIndex (solo))
    {
        bands.getUnchecked (solo)->process (mainBlock, dryBlock, detectorBlock);
        // Cleared only after processing, because the main block is a view of this buffer and the
        // band would otherwise be fed silence.
        buffer.clear();

        // Solo does not override mute: a band that is both gives silence.
        if (! isBandMuted (solo))
            addBandToOutput (buffer, solo, n);
        return;
    }

    // Muted bands are processed too, so their filters and envelopes keep following the signal and
    // are up to date when the mute is lifted.
    for (auto* band : bands)
        band->process (mainBlock, dryBlock, detectorBlock);

    buffer.clear();
    const auto muted = mutedBands.load();

    // Bit b stands for band b: a mask of 5, binary 101, leaves bands 0 and 2 out of the sum. The
    // mask is loaded once, so the whole sum uses one consistent set.
    for (int b = 0; b < numBands; ++b)
        if ((muted & ((juce::uint32) 1 << b)) == 0)
            addBandToOutput (buffer, b, n);
}

void QuillonAudioProcessor::addBandToOutput (juce::AudioBuffer<float>& buffer, int b, int n)
{
    const auto& bandBuffer = bands.getUnchecked (b)->getBandBuffer();
    // The buffer can also hold side-chain channels behind the main ones; the output count keeps
    // the band's signal out of them, and the other two limits prevent access past either buffer.
    const auto numChannels = std::min ({ getTotalNumOutputChannels(), buffer.getNumChannels(), bandBuffer.getNumChannels() });

    for (int c = 0; c < numChannels; ++c)
        buffer.addFrom (c, 0, bandBuffer, c, 0, n);
}

//==============================================================================
juce::AudioProcessorEditor* QuillonAudioProcessor::createEditor()
{
    // Held until the editor has bound its band, so the cache keeps them. The GL driver
    // loads for the window's renderer probe while they decode.
    const auto pictures = BandArtwork::decodeForOpening ((int) rootTree[currentBandIndexIdt],
                                                         [] { zov::RendererProbe::defaultDisplayRenderer(); });
    auto* editor = new QuillonAudioProcessorEditor (*this, parameters, rootTree, bandSignalTaps);
    // Runs once the editor exists, since values set in the tree earlier sent it no change message.
    resendStateForEditor();
    return editor;
}

void QuillonAudioProcessor::resendStateForEditor()
{
    // Sends change messages although no value changes. They go to every listener of the tree,
    // including this processor, so the reactions to these properties must tolerate being repeated.
    for (const auto& property : { currentBandIndexIdt, keyListenBandIdt, expanderMaxGainIdt,
                                  gainOriginIdt, sidechainAvailableIdt, limiterStateIdt })
        rootTree.sendPropertyChangeMessage (property);
}

//==============================================================================
void QuillonAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    landPendingKeyListenClear();
    state.save (destData);
}

void QuillonAudioProcessor::landPendingKeyListenClear()
{
    // A solo set off the message thread clears key listen through a tree write that
    // waits for the message thread. A state saved before it lands would hold both, and
    // a restore, which lets key listen win, would not give the same state back.
    if (! keyListenClear.isPending() || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // The wait for the message thread ends early if the calling JUCE thread is asked to exit. The
    // lock is then not gained, and the state is saved with the clear still pending.
    const juce::MessageManagerLock lock (juce::Thread::getCurrentThread());

    if (lock.lockWasGained())
        keyListenClear.flush();
}

void QuillonAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    applyState (data, sizeInBytes);
}

bool QuillonAudioProcessor::applyState (const void* data, int sizeInBytes)
{
    // Data that cannot be restored ends here with false, before the cutoffs are applied again.
    if (! state.restore (data, sizeInBytes))
        return false;

    // Follows the restore so that the cutoffs are applied together from the restored values, not
    // from a mix of old and new.
    applyCutoffSet();
    return true;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The plug-in wrapper that calls this takes ownership of the instance.
    return new QuillonAudioProcessor();
}
