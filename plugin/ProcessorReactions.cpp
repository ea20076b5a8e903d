/*
 * Turns changed parameter values and tree properties into setter calls on the bands, gain stages,
 * delay and limiter. Related settings consult each other's stored values, so ratio and mode, or
 * neighbouring cutoffs, may arrive in either order. Cutoffs and detector sources meet in
 * appliedCutoffs, sourceHighpass and sourceLowpass, which are filled even while a band does not
 * use them and read when its source changes. Bypass, mute and key listen all end in
 * updateBandState, and starting a solo or a key listen ends the other.
 */
#include "PluginProcessor.h"

// The parameter callbacks and tree reactions that carry settings into the DSP.

namespace
{
// The outer edges of the lowest and highest band, which have no neighbouring cutoff to take them
// from; used only while the detector follows the band's own range.
constexpr float lowestBandDetectorHighpass = 10.0f;
constexpr float highestBandDetectorLowpass = 20000.0f;

// Amplitude gain, so -20 dB gives 0.1 and 0 dB gives 1. At -100 dB and below the result is exactly
// zero, making the bottom of a gain range true silence.
float decibelsToGain (float dB) noexcept
{
    return dB > -100.0f ? std::pow (10.0f, 0.05f * dB) : 0.0f;
}
} // namespace

// Gives both processors of the band's compressor the same setting, so they cannot drift apart. The
// band index is not checked here; callers must pass a valid one.
template <typename Fn>
void QuillonAudioProcessor::forEachDynamicsProcessor (int band, Fn&& fn)
{
    auto& compressor = bands.getUnchecked (band)->getCompressor();

    for (int i = 0; i < 2; ++i)
        fn (compressor.getProcessor (i));
}

//==============================================================================
void QuillonAudioProcessor::cutoffChanged (int, float)
{
    // The whole set is checked again, so cutoffs that arrive one by one (a restore,
    // automation of several at once) end where their parameters are once in order.
    applyCutoffSet();
}

// Compares parameter values with each other, not with the frequencies in use. If the first two
// cutoffs go from 100 and 500 to 3000 and 5000 and the first arrives alone, 3000 is not below 500,
// so both are skipped and the filters keep their old frequencies. When 5000 arrives, the first
// passes. Equal neighbours fail too, because the comparison is strict.
void QuillonAudioProcessor::applyCutoffSet()
{
    for (int i = 0; i < numCutoffs; ++i)
    {
        const auto lower = i > 0 ? cutoffValues[(size_t) i - 1]->load() : Cutoffs::lowestLimit;
        const auto upper = i < numCutoffs - 1 ? cutoffValues[(size_t) i + 1]->load() : Cutoffs::highestLimit;
        const auto value = cutoffValues[(size_t) i]->load();

        if (lower < value && value < upper)
            applyCutoff (i, value);
    }
}

void QuillonAudioProcessor::applyCutoff (int cutoffIndex, float frequency)
{
    // Recorded whatever the detector sources are, so a band that later switches to its own range
    // finds the current edge.
    appliedCutoffs[(size_t) cutoffIndex].store (frequency);

    for (auto* band : bands)
        band->getBandFilter (cutoffIndex).setFrequency (frequency);

    // Cutoff i is the upper edge of band i and the lower edge of band i + 1. With one cutoff fewer
    // than bands, both indices exist.
    auto* below = bands.getUnchecked (cutoffIndex);
    auto* above = bands.getUnchecked (cutoffIndex + 1);

    if (below->getDetectorSource() == DynamicFilter::bandSource)
        below->getDetectorFilter (1).setFrequency (frequency);

    if (above->getDetectorSource() == DynamicFilter::bandSource)
        above->getDetectorFilter (0).setFrequency (frequency);
}

// Detector filter 0 takes the lower edge and filter 1 the upper. Following its own range, band 2
// runs from cutoff 1 to cutoff 2, and band 0 from 10 Hz to cutoff 0; with another source, the
// band's own stored pair applies.
void QuillonAudioProcessor::applyDetectorFrequencies (int b)
{
    auto* band = bands.getUnchecked (b);
    float highpass, lowpass;

    if (band->getDetectorSource() == DynamicFilter::bandSource)
    {
        highpass = b == 0 ? lowestBandDetectorHighpass : appliedCutoffs[(size_t) b - 1].load();
        lowpass = b == numBands - 1 ? highestBandDetectorLowpass : appliedCutoffs[(size_t) b].load();
    }
    else
    {
        highpass = sourceHighpass[(size_t) b].load();
        lowpass = sourceLowpass[(size_t) b].load();
    }

    band->getDetectorFilter (0).setFrequency (highpass);
    band->getDetectorFilter (1).setFrequency (lowpass);
}

void QuillonAudioProcessor::bandGainChanged (int b, float dB)
{
    bands.getUnchecked (b)->setBandGain (decibelsToGain (dB));
}

void QuillonAudioProcessor::thresholdChanged (int b, float dB)
{
    forEachDynamicsProcessor (b, [dB] (auto& p) { p.setThreshold (dB); });
}

void QuillonAudioProcessor::punchChanged (int b, float ms)
{
    forEachDynamicsProcessor (b, [ms] (auto& p) { p.setPunch (ms); });
}

void QuillonAudioProcessor::attackChanged (int b, float ms)
{
    forEachDynamicsProcessor (b, [ms] (auto& p) { p.setAttack (ms); });
}

void QuillonAudioProcessor::holdChanged (int b, float ms)
{
    forEachDynamicsProcessor (b, [ms] (auto& p) { p.setHold (ms); });
}

void QuillonAudioProcessor::releaseChanged (int b, float ms)
{
    forEachDynamicsProcessor (b, [ms] (auto& p) { p.setRelease (ms); });
}

void QuillonAudioProcessor::ratioChanged (int b, float ratio)
{
    const auto mode = (int) modeValues[(size_t) b]->load();
    // Mode 2 works with the reciprocal, so a ratio of 4 is applied as 0.25. dynamicsModeChanged
    // makes the same conversion, and the two must agree.
    const auto applied = mode == 2 ? 1.0f / ratio : ratio;
    forEachDynamicsProcessor (b, [applied] (auto& p) { p.setRatio (applied); });
}

void QuillonAudioProcessor::dynamicsModeChanged (int b, float value)
{
    const auto mode = (int) value;
    const auto ratio = ratioValues[(size_t) b]->load();

    // The order within the cases keeps the downward expander from running with mode 2's reciprocal
    // ratio: leaving mode 3 switches it off before the ratio changes, and entering mode 3 restores
    // the plain ratio before switching it on. Other mode values change nothing.
    switch (mode)
    {
        case 1:
            forEachDynamicsProcessor (b, [] (auto& p) { p.setDownwardExpander (false); });
            forEachDynamicsProcessor (b, [ratio] (auto& p) { p.setRatio (ratio); });
            break;
        case 2:
            forEachDynamicsProcessor (b, [] (auto& p) { p.setDownwardExpander (false); });
            forEachDynamicsProcessor (b, [ratio] (auto& p) { p.setRatio (1.0f / ratio); });
            break;
        case 3:
            forEachDynamicsProcessor (b, [ratio] (auto& p) { p.setRatio (ratio); });
            forEachDynamicsProcessor (b, [] (auto& p) { p.setDownwardExpander (true); });
            break;
        default:
            break;
    }
}

void QuillonAudioProcessor::bypassChanged (int b, float)
{
    // Bypassing a muted band has already switched its mute off; that change came first.
    updateBandState (b);
}

void QuillonAudioProcessor::muteChanged (int b, float value)
{
    // Muting a bypassed band has already switched its bypass off.
    setBandMuted (b, value > 0.5f);
    updateBandState (b);
}

void QuillonAudioProcessor::updateBandState (int b)
{
    // A key-listened band keeps listening whatever its bypass and mute say; the
    // others stay out of the dynamics while bypassed or muted. The switches' own
    // values lead their notifications, so no in-between state shows. Reactions on
    // two threads may meet here: whoever read inputs that changed before its store
    // landed goes again, so the last store fits the last inputs.
    auto& band = *bands.getUnchecked (b);

    for (;;)
    {
        const auto listened = keyListenBandIndex.load();
        const auto bypassed = bypassParameters[(size_t) b]->get();
        const auto muted = muteParameters[(size_t) b]->get();

        band.setBandState (listened == b ? DynamicFilter::keyListenState
                           : (bypassed || muted) ? DynamicFilter::bypassState
                                                 : DynamicFilter::normalState);

        // Example: one thread reads -1 for the listener, another then selects this band and stores
        // keyListenState, and the first overwrites that with normalState. Its second look finds
        // the changed index, so it loops and stores keyListenState again.
        if (listened == keyListenBandIndex.load() && bypassed == bypassParameters[(size_t) b]->get()
            && muted == muteParameters[(size_t) b]->get())
            return;
    }
}

void QuillonAudioProcessor::setBandMuted (int b, bool muted) noexcept
{
    const auto bit = (juce::uint32) 1 << b;

    if (muted)
        mutedBands.fetch_or (bit);
    else
        mutedBands.fetch_and (~bit);
}

bool QuillonAudioProcessor::isBandMuted (int b) const noexcept
{
    // The index test comes first because shifting by a negative or oversized count is undefined.
    return isBandIndex (b) && (mutedBands.load() & ((juce::uint32) 1 << b)) != 0;
}

void QuillonAudioProcessor::soloBandChanged (float value)
{
    const auto solo = (int) value;
    // Stored before the key listen is cleared. The -1 that keyListenBandChanged sends to the solo
    // parameter stops at the test below, so the two do not keep clearing each other.
    soloBandIndex.exchange (solo);

    // Only a listened band needs clearing, so automation on the audio thread rarely
    // has to hand a write over.
    if (solo != -1 && keyListenBandIndex.load() != -1)
        keyListenClear.write (-1);
}

int QuillonAudioProcessor::lookaheadToSamples (double milliseconds, double sampleRate) noexcept
{
    // 5 ms at 44100 Hz is 220.5 samples and gives 220.
    return (int) std::floor (milliseconds * sampleRate / 1000.0);
}

void QuillonAudioProcessor::lookaheadChanged (float ms)
{
    // One number is both the delay and the latency the host compensates.
    const auto samples = lookaheadToSamples ((double) ms, preparedSampleRate.load());
    lookaheadDelay.setDelayMilliseconds (ms);
    lookaheadDelay.setDelaySamples (samples);

    // Small moves often truncate to the same count, as 5.00 and 5.01 ms do at 44100 Hz, and then
    // the host has no new latency to hear of.
    if (samples != getLatencySamples())
        setLatencySamples (samples);
}

void QuillonAudioProcessor::inputGainChanged (float dB)
{
    inputGainProcessor.setTargetGain (decibelsToGain (dB));
}

void QuillonAudioProcessor::outputGainChanged (float dB)
{
    outputGainProcessor.setTargetGain (decibelsToGain (dB));
}

//==============================================================================
int QuillonAudioProcessor::bandIndexOfTree (const juce::ValueTree& tree) const
{
    // A band's index is its tree's position among the children, so their order must match the
    // bands array. A tree with another parent, or none, gives -1.
    const auto parent = tree.getParent();
    return parent.hasType (bandsIdt) ? parent.indexOf (tree) : -1;
}

void QuillonAudioProcessor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto value = tree[property];

    if (tree.hasType (stereoModeTreeIdt))
    {
        if (property == stereoModeIdt)
            for (auto* band : bands)
                band->setStereoMode ((int) value);
        return;
    }

    if (tree.hasType (midSideTreeIdt))
    {
        const auto encode = (bool) value;

        // Main signal and detector switch together, so the detector measures the same mid/side or
        // left/right channels that the dynamics process.
        for (auto* pair : { &mainMidSide, &detectorMidSide })
        {
            if (property == msEncodeInIdt)
                pair->setEncodeInput (encode);
            else if (property == msEncodeOutIdt)
                pair->setEncodeOutput (encode);
        }
        return;
    }

    const auto b = bandIndexOfTree (tree);

    if (property == currentBandIndexIdt)
    {
        currentBandIndex.exchange ((int) value);
    }
    else if (property == keyListenBandIdt)
    {
        keyListenBandChanged ((int) value);
    }
    else if (property == limiterStateIdt)
    {
        // The tree counts limiter states from 1, the limiter its modes from 0.
        limiter.setMode ((int) value - 1);
    }
    else if (property == expanderMaxGainIdt)
    {
        const auto dB = (float) (double) value;
        for (int i = 0; i < numBands; ++i)
            forEachDynamicsProcessor (i, [dB] (auto& p) { p.setExpanderMaxGain (dB); });
    }
    else if (property == FUGModeIdt)
    {
        for (auto* band : bands)
            band->setDifferenceMode ((bool) value);
    }
    else if (! isBandIndex (b))
    {
        // The branches above serve the whole plug-in and accept a tree without a band. Those below
        // index arrays unchecked, so they must stay after this return.
        return;
    }
    else if (property == detectorSourceIdt)
    {
        detectorSourceChanged (b, (int) value);
    }
    else if (property == sourceHighpassCutoffIdt || property == sourceLowpassCutoffIdt)
    {
        const auto frequency = (float) (double) value;
        const auto isHighpass = property == sourceHighpassCutoffIdt;
        (isHighpass ? sourceHighpass : sourceLowpass)[(size_t) b].store (frequency);

        // While the band follows its own range the value only waits in the array;
        // applyDetectorFrequencies picks it up when the source changes.
        if ((int) tree[detectorSourceIdt] != DynamicFilter::bandSource && std::isfinite (frequency))
            bands.getUnchecked (b)->getDetectorFilter (isHighpass ? 0 : 1).setFrequency (frequency);
    }
    else if (property == rmsWindowIdt)
    {
        const auto ms = (float) (int) value;
        forEachDynamicsProcessor (b, [ms] (auto& p) { p.setRmsWindow (ms); });
    }
    else if (property == punchEnabledIdt)
    {
        const auto enabled = (bool) value;
        forEachDynamicsProcessor (b, [enabled] (auto& p)
                                  {
                                      p.setPunchEnabled (enabled);
                                      // Sends the processor its own window again, after the
                                      // switch, so that the window is set under the new punch
                                      // state.
                                      p.setRmsWindow (p.getRmsWindowMs());
                                  });
    }
}

void QuillonAudioProcessor::detectorSourceChanged (int b, int source)
{
    auto* band = bands.getUnchecked (b);
    // Must precede applyDetectorFrequencies, which asks the band for its source to choose the
    // frequencies.
    band->setDetectorSource (source);

    // The bands were prepared for the main bus and the side chain alike, so a new source
    // needs no preparation: only the outer edges of the lowest and highest band change type.
    const auto isBandRange = source == DynamicFilter::bandSource;

    auto changeTypeIfNeeded = [] (DynamicFilter::Filter& filter, zov::MSFilterType type)
    {
        if (filter.getType() != type)
            filter.changeFilterType (type);
    };

    // Following its own range, the lowest band has nothing below it to reject, so its lower edge
    // becomes an all-pass. Another source needs a real high-pass there. The highest band's upper
    // edge mirrors this.
    if (b == 0)
        changeTypeIfNeeded (band->getDetectorFilter (0), isBandRange ? zov::MSFilterType::AllPassButterworth
                                                                     : zov::MSFilterType::ButterworthHighPass);
    if (b == numBands - 1)
        changeTypeIfNeeded (band->getDetectorFilter (1), isBandRange ? zov::MSFilterType::AllPassButterworth
                                                                     : zov::MSFilterType::ButterworthLowPass);

    applyDetectorFrequencies (b);
}

void QuillonAudioProcessor::keyListenBandChanged (int requested)
{
    // Anything outside the bands (a damaged state) means nobody listens.
    const auto k = isBandIndex (requested) ? requested : -1;
    // Stored before the solo is reset and the bands are updated, since updateBandState reads the
    // index from here.
    keyListenBandIndex.exchange (k);

    if (k != -1)
    {
        // Listening replaces difference mode and solo. The property change comes back through
        // valueTreePropertyChanged, which switches the mode off in the bands.
        rootTree.setProperty (FUGModeIdt, false, nullptr);
        setParameterNotifyingHost (soloParameter, -1.0f);
    }

    // Covers every band because the previous listener must also return to its normal or bypassed
    // state. Bands other than the listener have their gain reduction reading zeroed; with k at -1
    // that means all of them.
    for (int i = 0; i < numBands; ++i)
    {
        updateBandState (i);

        if (i != k)
            bands.getUnchecked (i)->getGainReductionTap().publish (0.0f);
    }
}
