namespace zov
{
namespace
{
constexpr float maximumRmsWindowMs = 1000.0f;

// One-pole coefficient for a time constant; 0 ms or less means no smoothing.
double smoothingCoefficient (float ms, float sampleRate) noexcept
{
    return ms > 0.0f ? 1.0 - std::exp (-1.0 / (0.001 * (double) ms * (double) sampleRate)) : 1.0;
}

// A gain in dB limited to what the linear conversion accepts.
float limitForConversion (float dB) noexcept
{
    return std::min (std::max (dB, FastDecibels::lowestDecibels), FastDecibels::highestDecibels);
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

DynamicsProcessor::DynamicsProcessor (float, float, float, float, float, float, float) {}

int DynamicsProcessor::lengthInSamples (float ms) const noexcept
{
    const auto samples = (double) sampleRate.load() * (double) ms * 0.001;
    return samples > 0.0 ? (int) std::min (samples, (double) std::numeric_limits<int>::max()) : 0;
}

int DynamicsProcessor::windowLengthFor (float clampedMs) const noexcept
{
    const auto samples = (int) ((double) sampleRate.load() * ((double) clampedMs / 1000.0));
    return std::min (samples, (int) rmsRing.size());
}

void DynamicsProcessor::setRmsWindow (float ms) noexcept
{
    const auto clampedMs = ms > 0.0f ? std::min (ms, maximumRmsWindowMs) : 0.0f;
    rmsWindowMs.store (clampedMs);
    rmsWindowSamples.store (windowLengthFor (clampedMs));
}

void DynamicsProcessor::prepare (double newSampleRate, int maxBlockSize)
{
    kernels = &GainComputerKernels::forSet (InstructionSets::chosen());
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
    smoothedGains.assign (levels.size(), 0.0);
    rmsRing.assign ((size_t) std::max (0, (int) fs), 0.0f);

    rmsWindowSamples.store (windowLengthFor (rmsWindowMs.load()));
    appliedRmsWindow = rmsWindowSamples.load();

    resetHistory();
    wasAttacking = false;
    blockExtremeGain = 0.0;
}

void DynamicsProcessor::resetHistory() noexcept
{
    currentGain = 0.0;
    holdCounter = 0;
    std::fill (rmsRing.begin(), rmsRing.end(), 0.0f);
    rmsPosition = 0;
    rmsSum = 0.0;
}

void DynamicsProcessor::updateTimeSettings() noexcept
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

void DynamicsProcessor::updateRmsWindow() noexcept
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

DynamicsProcessor::GainLaw DynamicsProcessor::makeGainLaw() const noexcept
{
    const auto r = ratio.load();
    const auto downward = downwardExpander.load();

    GainLaw law;
    law.thresholdOffset = 100.0f - threshold.load();

    if (approximatelyEqualJuce8 (r, 1.0f))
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

void DynamicsProcessor::process (const juce::dsp::AudioBlock<float>& block, const juce::dsp::AudioBlock<float>& detector) noexcept
{
    updateTimeSettings();
    updateRmsWindow();
    processFeedforward (block, detector);
}

void DynamicsProcessor::computeLevels (const juce::dsp::AudioBlock<float>& detector, size_t start, int numSamples) noexcept
{
    auto* out = levels.data();
    const auto numChannels = std::min<size_t> (detector.getNumChannels(), 2);

    if (numChannels == 2)
        kernels->stereoLevels (detector.getChannelPointer (0) + start, detector.getChannelPointer (1) + start, out, numSamples);
    else if (numChannels == 1)
        kernels->monoLevels (detector.getChannelPointer (0) + start, out, numSamples);
    else
        std::fill (out, out + numSamples, 0.0f);
}

void DynamicsProcessor::applyRms (int numSamples) noexcept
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

void DynamicsProcessor::computeTargets (const GainLaw& law, int numSamples) noexcept
{
    auto* value = levels.data();
    const auto fall = envelopeFallCoefficient;
    auto env = envelope;

    // The envelope works on a level offset by 100 dB so that it stays positive; its
    // rise coefficient is 0, so it jumps up and decays down. Taking the larger of the
    // input and the decayed value equals adding a decay limited to >= 0 (both inputs
    // are >= 0), and needs no branch.
   #pragma GCC unroll 4
    for (int i = 0; i < numSamples; ++i)
    {
        const auto e = value[i];
        env = std::max (e, e + (env - e) * fall);
        value[i] = env;
    }

    envelope = env;
    kernels->targets (value, smoothedGains.data(), numSamples, law.slope, law.overMin, law.overMax);
}

namespace
{
template <bool attackRaisesGain>
bool isAttack (double difference) noexcept
{
    return attackRaisesGain ? difference > 0.0 : difference < 0.0;
}

// Smooths gains in place from sample i on while they stay in the given phase; returns
// where the phase changes (or the end).
template <bool attackRaisesGain, bool attacking>
int followPhase (double* gains, int i, int end, double& g, double coefficient) noexcept
{
    auto current = g;

   #pragma GCC unroll 4
    for (; i < end; ++i)
    {
        const auto difference = gains[i] - current;

        if (isAttack<attackRaisesGain> (difference) != attacking)
            break;

        current += difference * coefficient;
        gains[i] = current;
    }

    g = current;
    return i;
}
} // namespace

template <bool attackRaisesGain>
void DynamicsProcessor::computeGains (int numSamples) noexcept
{
    // Everything the loop reads lives in locals: the stores could otherwise alias the
    // members and force reloads every sample.
    auto* gain = smoothedGains.data(); // targets in, gains out
    const double coefficients[2] = { releaseCoefficient, attackCoefficient };
    const auto punchStart = punchEnabled ? punchLength : 0;
    const auto hold = holdLength;
    auto g = currentGain;
    auto attacking = wasAttacking;
    auto counter = holdCounter;
    auto coefficient = coefficientInUse;

    for (int i = 0; i < numSamples;)
    {
        // Most samples stay in the phase of the one before with no counter running.
        if (counter < 1)
        {
            i = attacking ? followPhase<attackRaisesGain, true> (gain, i, numSamples, g, coefficient)
                          : followPhase<attackRaisesGain, false> (gain, i, numSamples, g, coefficient);

            if (i == numSamples)
                break;
        }

        // A phase change, or a sample that waits.
        const auto difference = gain[i] - g;
        const auto attack = isAttack<attackRaisesGain> (difference);

        if (attack != attacking)
        {
            attacking = attack;
            coefficient = coefficients[attack];
            counter = attack ? punchStart : hold;
        }

        if (counter < 1)
            g += difference * coefficient;
        else
            --counter;

        gain[i++] = g;
    }

    currentGain = g;
    wasAttacking = attacking;
    holdCounter = counter;
    coefficientInUse = coefficient;
}

void DynamicsProcessor::computeGains (const GainLaw& law, int numSamples) noexcept
{
    if (law.attackDirection > 0.0f)
        computeGains<true> (numSamples);
    else
        computeGains<false> (numSamples);
}

void DynamicsProcessor::applyGains (const juce::dsp::AudioBlock<float>& block, size_t start, int numSamples) noexcept
{
    const auto numChannels = block.getNumChannels();

    if (numChannels == 2)
    {
        kernels->applyToStereo (gains.data(), block.getChannelPointer (0) + start, block.getChannelPointer (1) + start, numSamples);
    }
    else if (numChannels == 1)
    {
        kernels->applyToMono (gains.data(), block.getChannelPointer (0) + start, numSamples);
    }
    else if (numChannels > 2)
    {
        FastDecibels::decibelsToGains (gains.data(), numSamples, GainComputerKernels::floorDb);

        for (size_t ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (ch) + start, gains.data(), numSamples);
    }
}

void DynamicsProcessor::processFeedforward (const juce::dsp::AudioBlock<float>& block, const juce::dsp::AudioBlock<float>& detector) noexcept
{
    jassert (detector.getNumSamples() >= block.getNumSamples());

    const auto capacity = (int) levels.size();
    const auto numSamples = (int) std::min (block.getNumSamples(), detector.getNumSamples());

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

        // The envelope's input: the level in dB, offset so that the threshold sits at 100.
        kernels->envelopeInputs (levels.data(), count, law.thresholdOffset);

        computeTargets (law, count);
        computeGains (law, count);
        const auto range = kernels->narrow (smoothedGains.data(), gains.data(), count);

        // Limiting keeps order, so these are the extremes of the limited gains.
        const auto chunkLowest = limitForConversion (range.lowest), chunkHighest = limitForConversion (range.highest);
        lowest = std::min (lowest, chunkLowest);
        highest = std::max (highest, chunkHighest);

        // A band at rest sits at exactly 0 dB: nothing to apply.
        if (chunkLowest == 0.0f && chunkHighest == 0.0f)
            continue;

        // Only extreme upward expansion leaves the range the linear conversion accepts.
        if (chunkLowest != range.lowest || chunkHighest != range.highest)
            for (int i = 0; i < count; ++i)
                gains[(size_t) i] = limitForConversion (gains[(size_t) i]);

        applyGains (block, (size_t) start, count);
    }

    blockExtremeGain = law.tracksMaximum ? highest : lowest;
}
} // namespace zov
