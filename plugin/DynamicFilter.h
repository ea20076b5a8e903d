#pragma once

#include <zov_tools/include_zov_tools.h>

#include "ValueSets.h"

/** One band of the five-band processor.

    The band cuts itself out of the full-band signal with one filter per cutoff (a
    high-pass at its lower cutoff, low-passes at its upper cutoff and every cutoff
    above, all-passes at the cutoffs below), so that the five bands sum to an all-pass
    version of the input. A detector path (source selection, stereo mode, a high-pass
    and a low-pass) drives the stereo compressor; an optional difference mode outputs
    only what the dynamics changed; the band gain stage comes last.

    Threads: prepareImpl belongs to the host's preparation and never overlaps
    processing. Every setting that may change while audio runs (detector source, band
    state, difference mode, stereo mode, compressor, gain, filter frequencies and
    types) is handed over through atomics or crossfade flags and applied by the audio
    thread at the start of a block, so nothing is reallocated behind its back. */
class DynamicFilter : public zov::ParameterCrossfadingProcessor<DynamicFilter, false>,
                      public zov::PlottableFilter
{
public:
    using Filter = zov::MultiStateFilter<false>;

    /** Values of the band tree's DETECTOR_SOURCE. */
    enum DetectorSource
    {
        bandSource = 1,      // the dry input between the band's own cutoffs
        inputSource = 2,     // the dry input between the source cutoffs
        sidechainSource = 3  // the side chain (or, without one, the main signal)
    };

    enum BandState
    {
        normalState = 0,
        keyListenState = 1, // the band writes its detector signal into the main block
        bypassState = 3     // bypassed or muted: the crossover output only
    };

    static constexpr int numCutoffs = Bands::numCutoffs;
    static constexpr int numBands = Bands::count;
    static constexpr int maxDetectorChannels = 2;

    /** Message thread. Filters start at the default cutoffs, 44.1 kHz. */
    DynamicFilter (int bandIndex, juce::AudioBuffer<float>& sharedCrossfadeBuffer);
    ~DynamicFilter() override;

    /** Host preparation only. Sizes everything for the main bus and for the side chain
        (sidechainSpec.numChannels is 0 without one), so a later detector source change
        needs no preparation. */
    void prepareImpl (const juce::dsp::ProcessSpec& bandSpec, const juce::dsp::ProcessSpec& sidechainSpec);

    /** Audio thread, through process(). The band's output goes to its band buffer;
        mainBlock is only written in the key-listen state. detectorInput is the side
        chain while it is active, else the main signal. */
    void processImpl (juce::dsp::AudioBlock<float>& mainBlock,
                      juce::dsp::AudioBlock<float> dryBlock,
                      juce::dsp::AudioBlock<float>& detectorInput) noexcept;

    //==============================================================================
    // Settings, any thread; the audio thread applies them at its next block.

    /** The block that first reads a new source clears the detector filters' memories,
        so the detector never carries on from another signal. */
    void setDetectorSource (int source) noexcept { detectorSource.store (source); }
    int getDetectorSource() const noexcept { return detectorSource.load(); }

    void setBandState (int state) noexcept { bandState.store (state); }
    int getBandState() const noexcept { return bandState.load(); }

    /** F-UG mode: output band gain x (processed - unprocessed), faded over one block. */
    void setDifferenceMode (bool shouldOutputDifference) noexcept { pendingDifference.store (shouldOutputDifference); }
    bool getDifferenceMode() const noexcept { return pendingDifference.load(); }

    /** Detector stereo mode 0..5, played as a crossfade. */
    void setStereoMode (int mode) noexcept { stereoMode.setMode (mode); }

    /** Linear band gain; the caller maps -100 dB and below to 0. */
    void setBandGain (float linearGain) noexcept { bandGain.setTargetGain (linearGain); }

    /** Audio thread, before this block's processing: the band buffer already holds the
        block's crossover output (the processor's shared crossover wrote it), so the
        band skips its own band filters once. */
    void setCrossoverSupplied (bool supplied) noexcept { crossoverSupplied = supplied; }

    /** Design of band filter cutoffIndex in band bandIndex: a high-pass at the band's
        lower cutoff, all-passes below it, low-passes from its upper cutoff up. */
    static zov::MSFilterType crossoverType (int bandIndex, int cutoffIndex) noexcept;

    //==============================================================================
    /** Band filter k sits at cutoff k. */
    Filter& getBandFilter (int cutoffIndex) noexcept { return *bandFilters.getUnchecked (cutoffIndex); }
    /** 0 is the detector's lower edge (high-pass), 1 its upper edge (low-pass). */
    Filter& getDetectorFilter (int index) noexcept { return *detectorFilters.getUnchecked (index); }
    zov::StereoCompressor<true>& getCompressor() noexcept { return compressor; }
    zov::StereoModeProcessor<false>& getStereoModeProcessor() noexcept { return stereoMode; }
    zov::GainProcessor<float, true>& getBandGainProcessor() noexcept { return bandGain; }

    /** The band's output after processing; its clear flag says whether it holds signal. */
    const juce::AudioBuffer<float>& getBandBuffer() const noexcept { return bandBuffer; }
    juce::AudioBuffer<float>& getBandBuffer() noexcept { return bandBuffer; }

    /** The detector signal of the last block (its detector channels, that block's
        samples); not written in the bypassed state. */
    const juce::AudioBuffer<float>& getDetectorBuffer() const noexcept { return detectorBuffer; }

    /** Gain reduction in dB (0 while bypassed or key-listened). */
    zov::SignalTap<float>& getGainReductionTap() noexcept { return gainReductionTap; }
    /** Largest absolute detector sample since the last read. */
    zov::GainTap<float>& getDetectorPeakTap() noexcept { return detectorPeakTap; }

    int getBandIndex() const noexcept { return bandIndex; }
    /** Detector channels of the current source, as prepared. */
    int getDetectorChannels (int source) const noexcept;

    //==============================================================================
    void addToFilterPlotter (zov::FilterResponsePlotter& plotter) override;
    void getFrequencyResponse (zov::FilterResponsePlotter& plotter) override;

private:
    void fillDetector (const juce::dsp::AudioBlock<float>& input, int numChannels, size_t numSamples) noexcept;
    void applyDifference (juce::dsp::AudioBlock<float>& band, bool live) noexcept;

    juce::AudioBuffer<float> bandBuffer;
    juce::AudioBuffer<float> detectorBuffer;

    juce::OwnedArray<Filter> bandFilters;
    juce::OwnedArray<Filter> detectorFilters;

    zov::StereoCompressor<true> compressor;
    zov::GainProcessor<float, true> bandGain;
    zov::SignalTap<float> gainReductionTap;
    zov::GainTap<float> detectorPeakTap;
    zov::StereoModeProcessor<false> stereoMode;

    bool previousDifference = false;
    std::atomic<bool> pendingDifference { false };
    juce::AudioBuffer<float> invertedBand;

    std::atomic<int> detectorSource { bandSource };
    int appliedDetectorSource = bandSource; // audio thread (and preparation)
    std::atomic<int> bandState { normalState };
    bool crossoverSupplied = false; // audio thread
    const int bandIndex;

    // Written by prepareImpl only.
    int bandChannels = 0, sidechainChannels = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicFilter)
};
