#pragma once

#include <zov_tools/include_zov_tools.h>

#include "DeferredTreeWrite.h"
#include "DynamicFilter.h"
#include "LookaheadDelay.h"
#include "PluginState.h"
#include "SharedCrossover.h"
#include "SharedConstants.h"
#include "SpectrumAnalyzer.h"

/** The plug-in's processor: five dynamics bands between input gain, optional
    mid/side coding, a lookahead delay, output gain and a limiter.

    Parameter values reach the DSP through one immediate callback per parameter;
    the non-parameter settings in rootTree through valueTreePropertyChanged. Both
    only store atomics or raise crossfade flags, so the audio thread takes no lock.
    The editor reads the public DSP members and taps directly. */
class QuillonAudioProcessor : public juce::AudioProcessor,
                              public juce::AudioProcessorValueTreeState::Listener,
                              public zov::PluginWithDebugger,
                              public zov::ValueTreeListener
{
public:
    static constexpr int numBands = DynamicFilter::numBands;
    static constexpr int numCutoffs = DynamicFilter::numCutoffs;
    static constexpr float maximumLookaheadMs = lookaheadRange.maximum;

    /** settingsBaseFolder: where the settings file lives; empty means the system's
        real settings folders. Tests pass a temporary folder. */
    explicit QuillonAudioProcessor (const juce::File& settingsBaseFolder = {});
    ~QuillonAudioProcessor() override;

    const juce::String getName() const override { return "Quillon"; }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** setStateInformation that reports whether the data was a state of this product
        and was applied, so a preset the processor refuses can be reported. */
    bool applyState (const void* data, int sizeInBytes);

    /** The current preset's name and file, saved and restored with the state. */
    juce::ValueTree getPresetTree() const { return state.getPresetTree(); }

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String&, float) override {}
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    //==============================================================================
    /** Applies the four cutoff parameters to the DSP: each one whose value lies strictly
        between its neighbours' values (20 Hz below the first, 22000 Hz above the last)
        moves its filter in every band and the adjacent band-range detectors. Any thread;
        a state restore calls it once all cutoffs are set. */
    void applyCutoffSet();

    /** Sends the property-change messages a new editor needs to synchronise with
        rootTree: current band, key listen, expander maximum gain, gain origin,
        side-chain availability and limiter state, in that order. Message thread. */
    void resendStateForEditor();

    static bool isBandIndex (int index) noexcept;

    /** Latency the lookahead gives at a sample rate: whole samples, truncated. */
    static int lookaheadToSamples (double milliseconds, double sampleRate) noexcept;

    bool isBandMuted (int bandIndex) const noexcept;
    int getSoloBandIndex() const noexcept { return soloBandIndex.load(); }
    int getKeyListenBandIndex() const noexcept { return keyListenBandIndex.load(); }
    int getCurrentBandIndex() const noexcept { return currentBandIndex.load(); }
    bool isSidechainActive() const noexcept { return sidechainActive.load(); }

    //==============================================================================
    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };
    juce::AudioProcessorValueTreeState parameters;
    juce::ValueTree rootTree;
    juce::OwnedArray<DynamicFilter> bands;
    SharedCrossover sharedCrossover { bands };
    juce::AudioBuffer<float> crossfadeBuffer;
    std::vector<zov::SignalTap<float>*> bandSignalTaps;

    /** Bit i set: band i is muted. One word, so the message and audio threads can
        change different bits at once. */
    std::atomic<juce::uint32> mutedBands { 0 };

    zov::GainProcessor<float, true> inputGainProcessor;
    zov::GainProcessor<float, true> outputGainProcessor;
    zov::Limiter<false> limiter { crossfadeBuffer };
    zov::GainTap<float> outputPeakTap;
    zov::MidSideEncoderIO<false> mainMidSide { crossfadeBuffer };
    zov::MidSideEncoderIO<false> detectorMidSide { crossfadeBuffer };
    LookaheadDelay lookaheadDelay;
    juce::AudioBuffer<float> dryInputCopy;
    SpectrumAnalyzer inputAnalyser;
    SpectrumAnalyzer outputAnalyser;
    zov::ZOVApplicationProperties settings;

private:
    static BusesProperties createBuses();

    //==============================================================================
    // Parameter callbacks: any thread, values in the parameters' own units.
    void cutoffChanged (int cutoffIndex, float value);
    void bandGainChanged (int band, float dB);
    void thresholdChanged (int band, float dB);
    void ratioChanged (int band, float ratio);
    void punchChanged (int band, float ms);
    void attackChanged (int band, float ms);
    void holdChanged (int band, float ms);
    void releaseChanged (int band, float ms);
    void bypassChanged (int band, float value);
    void muteChanged (int band, float value);
    void dynamicsModeChanged (int band, float value);
    void soloBandChanged (float value);
    void lookaheadChanged (float ms);
    void inputGainChanged (float dB);
    void outputGainChanged (float dB);

    void bindParameters();
    void registerParameterCallbacks();
    void applyWholeTree (juce::ValueTree tree);
    void addCallback (const juce::String& parameterID, std::function<void (float)> fn);

    void landPendingKeyListenClear();
    void detectorSourceChanged (int band, int source);
    void keyListenBandChanged (int band);
    void updateBandState (int band);
    void applyCutoff (int cutoffIndex, float frequency);
    void applyDetectorFrequencies (int band);
    void setBandMuted (int band, bool muted) noexcept;
    int bandIndexOfTree (const juce::ValueTree& tree) const;

    template <typename Fn>
    void forEachDynamicsProcessor (int band, Fn&& fn);

    float rawValue (const juce::String& parameterID) const;
    void setParameterNotifyingHost (juce::RangedAudioParameter* parameter, float value);

    void processPiece (juce::AudioBuffer<float>& buffer);
    void routeBands (juce::AudioBuffer<float>& buffer, juce::dsp::AudioBlock<float>& mainBlock,
                     juce::dsp::AudioBlock<float>& dryBlock, juce::dsp::AudioBlock<float>& detectorBlock,
                     int numSamples);
    void addBandToOutput (juce::AudioBuffer<float>& buffer, int band, int numSamples);

    //==============================================================================
    zov::APVTSCallbacks parameterCallbacks;

    std::atomic<int> currentBandIndex { 0 };
    std::atomic<int> keyListenBandIndex { -1 };
    std::atomic<int> soloBandIndex { -1 };
    std::atomic<bool> sidechainActive { false };

    // Raw values of parameters that reactions consult on the audio thread.
    std::array<std::atomic<float>*, numCutoffs> cutoffValues {};
    std::array<std::atomic<float>*, numBands> ratioValues {}, modeValues {};
    // Each band's bypass and mute switches, made exclusive of each other.
    std::array<zov::SwitchParameter*, numBands> bypassParameters {}, muteParameters {};
    juce::RangedAudioParameter* soloParameter = nullptr;

    // The crossover frequencies the bands use, and each band's detector source cutoffs,
    // so preparation can re-apply detector frequencies without reading the tree.
    std::array<std::atomic<float>, numCutoffs> appliedCutoffs;
    std::array<std::atomic<float>, numBands> sourceHighpass, sourceLowpass;

    std::atomic<double> preparedSampleRate { 44100.0 };
    int preparedBlockSize = 0;
    int sidechainChannels = 0;

    PluginState state { parameters, rootTree };

    DeferredTreeWrite<int> keyListenClear { rootTree, keyListenBandIdt };
    DeferredTreeWrite<bool> sidechainAvailableWrite { rootTree, sidechainAvailableIdt };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillonAudioProcessor)
};
