#pragma once

// The gain computers as they were before their per-sample work was restructured,
// kept verbatim (apart from the namespace) so that tests can hold the live code to
// the same gains.

#include <zov_tools/include_zov_tools.h>

namespace zov_reference
{
/** Branch-free log2 and exp2 that the compiler can vectorise, for per-sample
    decibel conversions in hot loops. Both are accurate to a few float ulps
    (well under 1e-5 dB), far tighter than any audible or metered difference. */
namespace FastDecibels
{
/** log2 of a positive, normal float. */
inline float log2 (float x) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));

    // Mantissa into [0.707, 1.414) so that the series below converges fast; decided
    // on the bits (0x3fb504f3 is sqrt 2) to stay free of branches.
    std::int32_t mantissaBits = (bits & 0x007fffff) | 0x3f800000;
    const std::int32_t high = mantissaBits > 0x3fb504f3;
    const auto exponent = (bits >> 23) - 127 + high;
    mantissaBits -= high << 23;
    float m;
    std::memcpy (&m, &mantissaBits, sizeof (m));

    // log2 (m) = 2 / ln 2 * atanh ((m - 1) / (m + 1)), |t| <= 0.172.
    const auto t = (m - 1.0f) / (m + 1.0f);
    const auto t2 = t * t;
    const auto series = t * (2.88539008f + t2 * (0.961796694f + t2 * (0.577078016f + t2 * (0.412198583f + t2 * 0.320598898f))));
    return (float) exponent + series;
}

/** 2 to the power y, for y within [-126, 127]. */
inline float exp2 (float y) noexcept
{
    // Nearest integer n (floor of y + 0.5 without a library call), remainder in [-0.5, 0.5).
    const auto shifted = y + 0.5f;
    auto n = (std::int32_t) shifted;
    n -= (std::int32_t) ((float) n > shifted);
    const auto f = y - (float) n;

    // Taylor series of e^(f ln 2).
    const auto p = 1.0f + f * (0.693147181f + f * (0.240226507f + f * (0.0555041087f + f * (0.00961812911f + f * (0.00133335581f + f * 0.000154035304f)))));

    const std::int32_t scaleBits = (n + 127) << 23;
    float scale;
    std::memcpy (&scale, &scaleBits, sizeof (scale));
    return p * scale;
}

/** Levels (linear, >= 0) to dB in place, never below floorDb (which must be above -120). */
inline void levelsToDecibels (float* data, int numSamples, float floorDb) noexcept
{
    constexpr float dbPerOctave = 6.02059991f; // 20 log10 (2)

    constexpr std::int32_t smallestLevelBits = 0x358637bd; // 1.0e-6f, -120 dB

    for (int i = 0; i < numSamples; ++i)
    {
        // Levels are >= 0, so their bit patterns order like their values; a float
        // max here would keep the loop from vectorising.
        std::int32_t bits;
        std::memcpy (&bits, &data[i], sizeof (bits));
        bits = std::max (bits, smallestLevelBits);
        float level;
        std::memcpy (&level, &bits, sizeof (level));

        data[i] = std::max (dbPerOctave * log2 (level), floorDb);
    }
}

/** Bounds of the dB values decibelsToGains accepts: the gain stays a normal float
    and the exponent an int. */
constexpr float lowestDecibels = -1.0e6f, highestDecibels = 760.0f;

/** dB (within the bounds above) to linear gains in place; at or below floorDb
    (which must be above -760) the gain is exactly 0. */
inline void decibelsToGains (float* data, int numSamples, float floorDb) noexcept
{
    constexpr float octavesPerDb = 0.166096404f; // log2 (10) / 20

    for (int i = 0; i < numSamples; ++i)
    {
        const auto dB = data[i];
        const auto gain = exp2 (dB * octavesPerDb);

        // Zeroed through a bit mask (a select would keep the loop from vectorising);
        // this also discards the meaningless exponent of very low values.
        const auto keep = -(std::int32_t) (dB > floorDb);
        std::int32_t gainBits;
        std::memcpy (&gainBits, &gain, sizeof (gainBits));
        gainBits &= keep;
        std::memcpy (&data[i], &gainBits, sizeof (gainBits));
    }
}
} // namespace FastDecibels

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
    void computeGains (const GainLaw& law, int numSamples) noexcept;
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

    std::vector<float> levels, gains; // per-sample level, then dB, then gain
    std::vector<float> rmsRing;
    int rmsPosition = 0;
    double rmsSum = 0.0; // double: float accumulation drifts and can go negative

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicsProcessor)
};

namespace
{
constexpr float minimumDb = -100.0f;
constexpr float maximumLevel = 200.0f; // about +46 dB
constexpr float maximumRmsWindowMs = 1000.0f;

// One-pole coefficient for a time constant; 0 ms or less means no smoothing.
double smoothingCoefficient (float ms, float sampleRate) noexcept
{
    return ms > 0.0f ? 1.0 - std::exp (-1.0 / (0.001 * (double) ms * (double) sampleRate)) : 1.0;
}

// Copies a setting into its applied value; true when that changed it (always while
// the applied value is NaN).
bool takeChange (const std::atomic<float>& setting, float& applied) noexcept
{
    const auto value = setting.load();

    if (value == applied)
        return false;

    applied = value;
    return true;
}
} // namespace

inline DynamicsProcessor::DynamicsProcessor (float, float, float, float, float, float, float) {}

inline int DynamicsProcessor::lengthInSamples (float ms) const noexcept
{
    const auto samples = (double) sampleRate.load() * (double) ms * 0.001;
    return samples > 0.0 ? (int) std::min (samples, (double) std::numeric_limits<int>::max()) : 0;
}

inline int DynamicsProcessor::windowLengthFor (float clampedMs) const noexcept
{
    const auto samples = (int) ((double) sampleRate.load() * ((double) clampedMs / 1000.0));
    return std::min (samples, (int) rmsRing.size());
}

inline void DynamicsProcessor::setRmsWindow (float ms) noexcept
{
    const auto clampedMs = ms > 0.0f ? std::min (ms, maximumRmsWindowMs) : 0.0f;
    rmsWindowMs.store (clampedMs);
    rmsWindowSamples.store (windowLengthFor (clampedMs));
}

inline void DynamicsProcessor::prepare (double newSampleRate, int maxBlockSize)
{
    const auto fs = (float) newSampleRate;
    sampleRate.store (fs);

    // Every time setting is derived afresh for the new rate.
    appliedAttackMs = appliedReleaseMs = appliedHoldMs = appliedPunchMs = std::numeric_limits<float>::quiet_NaN();
    updateTimeSettings();
    coefficientInUse = attackCoefficient;

    // The level envelope rises at once and falls with a 20 ms time setting.
    envelopeFallCoefficient = std::exp (-juce::MathConstants<float>::twoPi * 1000.0f / (fs * 20.0f));
    envelope = 0.0f;

    levels.assign ((size_t) std::max (0, maxBlockSize), 0.0f);
    gains.assign (levels.size(), 0.0f);
    rmsRing.assign ((size_t) std::max (0, (int) fs), 0.0f);

    rmsWindowSamples.store (windowLengthFor (rmsWindowMs.load()));
    appliedRmsWindow = rmsWindowSamples.load();

    resetHistory();
    wasAttacking = false;
    blockExtremeGain = 0.0;
}

inline void DynamicsProcessor::resetHistory() noexcept
{
    currentGain = 0.0;
    holdCounter = 0;
    std::fill (rmsRing.begin(), rmsRing.end(), 0.0f);
    rmsPosition = 0;
    rmsSum = 0.0;
}

inline void DynamicsProcessor::updateTimeSettings() noexcept
{
    punchEnabled = punchEnabledPending.load();

    const auto fs = sampleRate.load();

    if (takeChange (punchMs, appliedPunchMs))
        punchLength = lengthInSamples (appliedPunchMs);

    if (takeChange (holdMs, appliedHoldMs))
        holdLength = lengthInSamples (appliedHoldMs);

    if (takeChange (attackMs, appliedAttackMs))
        attackCoefficient = smoothingCoefficient (appliedAttackMs, fs);

    if (takeChange (releaseMs, appliedReleaseMs))
        releaseCoefficient = smoothingCoefficient (appliedReleaseMs, fs);

    // With neither hold nor punch there is nothing left to wait for.
    if (holdLength < 1 && punchLength < 1)
        holdCounter = 0;
}

inline void DynamicsProcessor::updateRmsWindow() noexcept
{
    const auto window = std::min (rmsWindowSamples.load(), (int) rmsRing.size());

    if (window == appliedRmsWindow)
        return;

    // Only the first `window` entries are read until the window changes again.
    std::fill (rmsRing.begin(), rmsRing.begin() + std::max (0, window), 0.0f);
    rmsPosition = 0;
    rmsSum = 0.0;
    appliedRmsWindow = window;
}

inline DynamicsProcessor::GainLaw DynamicsProcessor::makeGainLaw() const noexcept
{
    const auto r = ratio.load();
    const auto downward = downwardExpander.load();

    GainLaw law;
    law.thresholdOffset = 100.0f - threshold.load();

    if (zov::approximatelyEqualJuce8 (r, 1.0f))
        law.slope = 0.0f;
    else
        law.slope = downward ? r - 1.0f : 1.0f / r - 1.0f;

    if (r >= 12.0f)
        law.slope = downward ? 999.0f : -1.0f;

    if (downward)
    {
        law.overMin = -70.0f;
        law.overMax = 0.0f;
    }
    else if (law.slope < 0.0f)
    {
        law.overMin = 0.0f;
        law.overMax = 100.0f;
    }
    else
    {
        law.overMin = 0.0f;
        law.overMax = std::max (0.0f, expanderMaxGain.load());
    }

    law.attackDirection = (downward || r < 1.0f) ? 1.0f : -1.0f;
    law.tracksMaximum = r < 1.0f;
    return law;
}

inline void DynamicsProcessor::process (const juce::dsp::AudioBlock<float>& block, const juce::dsp::AudioBlock<float>& detector) noexcept
{
    updateTimeSettings();
    updateRmsWindow();
    processFeedforward (block, detector);
}

inline void DynamicsProcessor::computeLevels (const juce::dsp::AudioBlock<float>& detector, size_t start, int numSamples) noexcept
{
    auto* out = levels.data();
    const auto numChannels = std::min<size_t> (detector.getNumChannels(), 2);

    // Written so that NaN and infinity read as the loudest level.
    if (numChannels == 2)
    {
        const auto* a = detector.getChannelPointer (0) + start;
        const auto* b = detector.getChannelPointer (1) + start;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = std::max (std::abs (a[i]), std::abs (b[i]));
            out[i] = x < maximumLevel ? x : maximumLevel;
        }
    }
    else if (numChannels == 1)
    {
        const auto* a = detector.getChannelPointer (0) + start;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = std::abs (a[i]);
            out[i] = x < maximumLevel ? x : maximumLevel;
        }
    }
    else
    {
        std::fill (out, out + numSamples, 0.0f);
    }
}

inline void DynamicsProcessor::applyRms (int numSamples) noexcept
{
    auto* level = levels.data();
    auto* ring = rmsRing.data();
    const auto window = appliedRmsWindow;
    const auto inverseWindow = 1.0 / (double) window;
    auto position = rmsPosition;
    auto sum = rmsSum;

    // The sum covers the newest window - 1 squares and is divided by the window.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto square = level[i] * level[i];
        ring[position] = square;
        sum += (double) square;

        if (++position >= window)
            position = 0;

        sum -= (double) ring[position];
        const auto mean = sum * inverseWindow;
        level[i] = mean > 0.0 ? (float) std::sqrt (mean) : 0.0f;
    }

    rmsPosition = position;
    rmsSum = sum;
}

inline void DynamicsProcessor::computeGains (const GainLaw& law, int numSamples) noexcept
{
    const auto* levelDb = levels.data();
    auto* gain = gains.data();
    const auto fall = envelopeFallCoefficient;
    const auto punchStart = punchEnabled ? punchLength : 0;
    auto env = envelope;
    auto g = currentGain;
    auto attacking = wasAttacking;
    auto counter = holdCounter;
    auto coefficient = coefficientInUse;

    for (int i = 0; i < numSamples; ++i)
    {
        // The envelope works on a level offset by 100 dB so that it stays positive;
        // its rise coefficient is 0, so it jumps up and decays down.
        const auto e = std::abs (levelDb[i] + law.thresholdOffset);
        env = e + std::max (0.0f, (env - e) * fall);
        const auto over = env - 100.0f;
        const auto target = (double) (law.slope * std::min (std::max (over, law.overMin), law.overMax));

        const auto attack = law.attackDirection * (target - g) > 0.0;

        if (attack != attacking)
        {
            attacking = attack;
            coefficient = attack ? attackCoefficient : releaseCoefficient;
            counter = attack ? punchStart : holdLength;
        }

        if (counter < 1)
            g += (target - g) * coefficient;
        else
            --counter;

        gain[i] = (float) std::min (std::max (g, (double) FastDecibels::lowestDecibels), (double) FastDecibels::highestDecibels);
    }

    envelope = env;
    currentGain = g;
    wasAttacking = attacking;
    holdCounter = counter;
    coefficientInUse = coefficient;
}

inline void DynamicsProcessor::processFeedforward (const juce::dsp::AudioBlock<float>& block, const juce::dsp::AudioBlock<float>& detector) noexcept
{
    jassert (detector.getNumSamples() >= block.getNumSamples());

    const auto capacity = (int) levels.size();
    const auto numSamples = (int) std::min (block.getNumSamples(), detector.getNumSamples());
    const auto numChannels = block.getNumChannels();

    if (capacity == 0)
    {
        jassertfalse; // processed before prepare()
        blockExtremeGain = 0.0;
        return;
    }

    const auto law = makeGainLaw();
    auto lowest = 0.0f, highest = 0.0f;

    for (int start = 0; start < numSamples; start += capacity)
    {
        const auto count = std::min (capacity, numSamples - start);

        computeLevels (detector, (size_t) start, count);

        if (appliedRmsWindow > 1)
            applyRms (count);

        FastDecibels::levelsToDecibels (levels.data(), count, minimumDb);
        computeGains (law, count);

        const auto range = juce::FloatVectorOperations::findMinAndMax (gains.data(), count);
        lowest = std::min (lowest, range.getStart());
        highest = std::max (highest, range.getEnd());

        // A band at rest sits at exactly 0 dB: nothing to apply.
        if (range.getStart() == 0.0f && range.getEnd() == 0.0f)
            continue;

        FastDecibels::decibelsToGains (gains.data(), count, minimumDb);

        for (size_t ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (ch) + start, gains.data(), count);
    }

    blockExtremeGain = law.tracksMaximum ? highest : lowest;
}

/** A band's compressor: two gain computers, linked by default so that the first one
    derives one gain from both detector channels and applies it to every channel.

    Linking, enabling and the detector topology change through one-block crossfades.
    Only the form that owns its crossfade buffer exists: its owner sizes the buffer
    through prepare(). */
template <bool OwnsCrossfadeBuffer>
class StereoCompressor : public zov::ParameterCrossfadingProcessor<StereoCompressor<OwnsCrossfadeBuffer>, OwnsCrossfadeBuffer>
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
} // namespace zov_reference
