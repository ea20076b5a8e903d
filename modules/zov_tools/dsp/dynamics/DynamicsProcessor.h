#pragma once

namespace zov
{
/** Gain computer of one band: turns a detector block into a smoothed gain in dB
    (compression above the threshold, upward expansion above it, or downward
    expansion below it) and multiplies a block by it.

    Setters may be called from any thread; the audio thread picks the values up at
    the start of its next block. prepare() must not overlap process(). */
class DynamicsProcessor
{
public:
    /** The construction values are not used: every setting starts from its default
        and the owner writes the real values before audio runs. */
    DynamicsProcessor (float = 0.0f, float = 0.0f, float = 0.0f, float = 0.0f,
                       float = 0.0f, float = 0.0f, float = 0.0f);

    void setThreshold (float dB) noexcept { threshold.store (dB); }
    /** Above 1 compresses (or expands downward), below 1 expands upward; 12 or more limits. */
    void setRatio (float newRatio) noexcept { ratio.store (newRatio); }
    void setDownwardExpander (bool shouldExpandDownward) noexcept { downwardExpander.store (shouldExpandDownward); }
    /** Caps the over-threshold amount an upward expander reacts to; negative acts as 0. */
    void setExpanderMaxGain (float dB) noexcept { expanderMaxGain.store (dB); }
    void setAttack (float ms) noexcept { attackMs.store (ms); }
    void setRelease (float ms) noexcept { releaseMs.store (ms); }
    void setHold (float ms) noexcept { holdMs.store (ms); }
    void setPunch (float ms) noexcept { punchMs.store (ms); }
    void setPunchEnabled (bool shouldPunch) noexcept { punchEnabledPending.store (shouldPunch); }
    /** 0..1000 ms; 0 or 1 sample means peak detection. */
    void setRmsWindow (float ms) noexcept;
    /** Only the feed-forward detector (0) exists; the value is kept for the owner. */
    void setDetectorTopology (int topology) noexcept { detectorTopology.store (topology); }

    float getThreshold() const noexcept { return threshold.load(); }
    float getRatio() const noexcept { return ratio.load(); }
    bool isDownwardExpander() const noexcept { return downwardExpander.load(); }
    float getExpanderMaxGain() const noexcept { return expanderMaxGain.load(); }
    float getAttack() const noexcept { return attackMs.load(); }
    float getRelease() const noexcept { return releaseMs.load(); }
    float getHold() const noexcept { return holdMs.load(); }
    float getPunch() const noexcept { return punchMs.load(); }
    bool isPunchEnabled() const noexcept { return punchEnabledPending.load(); }
    float getRmsWindowMs() const noexcept { return rmsWindowMs.load(); }
    int getRmsWindowSamples() const noexcept { return rmsWindowSamples.load(); }
    int getDetectorTopology() const noexcept { return detectorTopology.load(); }
    float getSampleRate() const noexcept { return sampleRate.load(); }

    /** Allocates; resets the gain history. Blocks longer than maxBlockSize are
        processed in pieces of that size. */
    void prepare (double newSampleRate, int maxBlockSize);

    /** Audio thread: back to 0 dB, hold counter cleared, RMS history forgotten. */
    void resetHistory() noexcept;

    /** Audio thread. Multiplies every channel of block by the gain derived from the
        loudest of the detector's first two channels; both must have the same length. */
    void process (const juce::dsp::AudioBlock<float>& block, const juce::dsp::AudioBlock<float>& detector) noexcept;

    /** dB. After a block: its smallest gain (0 when nothing went below 0 dB), or its
        largest gain while the ratio is below 1. Audio thread. */
    double getBlockExtremeGain() const noexcept { return blockExtremeGain; }

private:
    struct GainLaw
    {
        float thresholdOffset; // 100 - threshold: keeps the envelope's input positive
        float slope, overMin, overMax;
        float attackDirection; // +1 when a rising gain is the attack, else -1
        bool tracksMaximum;
    };

    void updateTimeSettings() noexcept;
    void updateRmsWindow() noexcept;
    GainLaw makeGainLaw() const noexcept;
    void processFeedforward (const juce::dsp::AudioBlock<float>& block, const juce::dsp::AudioBlock<float>& detector) noexcept;
    void computeLevels (const juce::dsp::AudioBlock<float>& detector, size_t start, int numSamples) noexcept;
    void applyRms (int numSamples) noexcept;
    /** Envelope inputs in levels to target gains in dB in smoothedGains. */
    void computeTargets (const GainLaw& law, int numSamples) noexcept;
    /** Target gains to smoothed gains in dB, in place. */
    void computeGains (const GainLaw& law, int numSamples) noexcept;
    template <bool attackRaisesGain>
    void computeGains (int numSamples) noexcept;
    /** Multiplies every channel of the block by the gains in dB. */
    void applyGains (const juce::dsp::AudioBlock<float>& block, size_t start, int numSamples) noexcept;
    int lengthInSamples (float ms) const noexcept;
    int windowLengthFor (float clampedMs) const noexcept;

    // Settings, written by any thread.
    std::atomic<float> sampleRate { 44100.0f };
    std::atomic<float> threshold { 0.0f };
    std::atomic<float> ratio { 1.0f };
    std::atomic<bool> downwardExpander { false };
    std::atomic<float> expanderMaxGain { 6.0f };
    std::atomic<float> attackMs { 15.0f }, releaseMs { 25.0f }, holdMs { 0.0f }, punchMs { 0.0f };
    std::atomic<bool> punchEnabledPending { false };
    std::atomic<float> rmsWindowMs { 0.0f };
    std::atomic<int> rmsWindowSamples { 0 };
    std::atomic<int> detectorTopology { 0 };

    // Values the derived state was last computed from (NaN: not yet).
    float appliedAttackMs = std::numeric_limits<float>::quiet_NaN(), appliedReleaseMs = appliedAttackMs,
          appliedHoldMs = appliedAttackMs, appliedPunchMs = appliedAttackMs;
    int appliedRmsWindow = 0;

    const GainComputerKernels* kernels = &GainComputerKernels::baseline();

    // Audio-thread state.
    bool punchEnabled = false;
    int holdLength = 0, punchLength = 0;
    double attackCoefficient = 1.0, releaseCoefficient = 1.0;
    float envelopeFallCoefficient = 0.0f;
    float envelope = 0.0f;
    double currentGain = 0.0;
    bool wasAttacking = false;
    int holdCounter = 0;
    double coefficientInUse = 1.0;
    double blockExtremeGain = 0.0;

    std::vector<float> levels;         // per-sample level, envelope input, then envelope
    std::vector<double> smoothedGains; // target gain in dB, then smoothed gain
    std::vector<float> gains;          // smoothed gain in dB as applied
    std::vector<float> rmsRing;
    int rmsPosition = 0;
    double rmsSum = 0.0; // double: float accumulation drifts and can go negative

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicsProcessor)
};
} // namespace zov
