/*
 * Plays one detector signal through the current gain computer and through the reference one, each
 * applied to a band of ones, so what comes out is the applied gain itself. A row of the settings
 * table goes to both sides through apply, makeDetector builds the signal, and runBoth feeds the
 * blocks, compares readouts after each and hands the collected gains to firstMismatch. The tests
 * differ in what they vary: fixed settings over many block sizes, settings replaced mid-run, and a
 * scripted run of the stereo compressor. Each run holds a chosen instruction set for as long as
 * its processors live.
 */
#include <zov_tools/include_zov_tools.h>

#include "reference/ReferenceGainComputers.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

// The live gain computers against a kept copy of their earlier form: every applied
// gain within 1e-6 relative (-120 dB) and every gain-reduction readout within the
// same bound, over every mode, ballistics setting, rate and block size.

namespace
{
constexpr double relativeBound = 1.0e-6;
// The readouts are in decibels, where a ratio becomes a difference, so the relative bound turns
// into an absolute one: 20 * log10 (1.000001) is about 8.7e-6 dB.
const double readoutBoundDb = 20.0 * std::log10 (1.0 + relativeBound);
// Both sides are prepared with this size. The block lists below also hold 1500, which is
// deliberately larger.
constexpr int maxBlockSize = 1024;

// Filled by position in the table below, so reordering or inserting a field shifts the values of
// every row.
struct Settings
{
    const char* name;
    float threshold, ratio;
    bool downward;
    float expanderMaxGain, attack, release, hold, punch;
    bool punchEnabled;
    float rmsMs;
};

// Row order matters: the stereo test picks neighbouring rows by index (2 and 3, then 12 and 13),
// and the settings-change test steps through the 20 rows with a stride of 7. Inserting a row
// changes which settings those tests use, and a row count divisible by 7 would leave the stepping
// stuck on one row.
const Settings settingGroups[] = {
    { "compressor 4:1", -20.0f, 4.0f, false, 6.0f, 5.0f, 80.0f, 0.0f, 0.0f, false, 0.0f },
    { "compressor, instant", -30.0f, 2.5f, false, 6.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, 0.0f },
    { "compressor, punch and hold", -30.0f, 3.0f, false, 6.0f, 2.0f, 50.0f, 5.0f, 1.0f, true, 0.0f },
    { "compressor, plug-in defaults", -40.0f, 4.0f, false, 6.0f, 0.1f, 200.0f, 0.0f, 0.1f, true, 0.0f },
    { "compressor, punch time but disabled", -24.0f, 4.0f, false, 6.0f, 1.0f, 20.0f, 0.0f, 3.0f, false, 0.0f },
    { "compressor, slowest ballistics", -50.0f, 8.0f, false, 6.0f, 250.0f, 5000.0f, 2000.0f, 50.0f, true, 0.0f },
    { "limiter 12:1", -10.0f, 12.0f, false, 6.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, 0.0f },
    { "limiter 12.1:1 with hold", -40.0f, 12.1f, false, 6.0f, 0.1f, 150.0f, 10.0f, 0.5f, true, 0.0f },
    { "upward 1:3, 6 dB", -20.0f, 1.0f / 3.0f, false, 6.0f, 10.0f, 100.0f, 0.0f, 0.0f, false, 0.0f },
    { "upward 1:12.1, 24 dB, hold", -35.0f, 1.0f / 12.1f, false, 24.0f, 3.0f, 60.0f, 20.0f, 2.0f, true, 0.0f },
    { "upward, no headroom", -20.0f, 0.5f, false, 0.0f, 1.0f, 40.0f, 0.0f, 0.0f, false, 0.0f },
    { "upward past what the gain conversion takes", -60.0f, 1.0e-4f, false, 24.0f, 0.0f, 5.0f, 0.0f, 0.0f, false, 0.0f },
    { "downward 2:1", -30.0f, 2.0f, true, 6.0f, 1.0f, 30.0f, 0.0f, 0.0f, false, 0.0f },
    { "downward 12:1", -30.0f, 12.0f, true, 6.0f, 0.1f, 20.0f, 3.0f, 0.2f, true, 0.0f },
    { "downward 12:1, instant", -45.0f, 12.0f, true, 6.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, 0.0f },
    { "ratio 1", -20.0f, 1.0f, false, 6.0f, 5.0f, 50.0f, 0.0f, 0.0f, false, 0.0f },
    { "threshold above full scale", 6.0f, 4.0f, false, 6.0f, 5.0f, 50.0f, 0.0f, 0.0f, false, 0.0f },
    { "RMS 10 ms compressor", -30.0f, 4.0f, false, 6.0f, 5.0f, 80.0f, 0.0f, 0.1f, true, 10.0f },
    { "RMS 1000 ms downward", -40.0f, 3.0f, true, 6.0f, 5.0f, 80.0f, 4.0f, 0.0f, false, 1000.0f },
    { "RMS 0.5 ms upward", -25.0f, 0.25f, false, 12.0f, 2.0f, 30.0f, 0.0f, 0.0f, false, 0.5f },
};

// A template, so the same calls reach both processor types. A field added to Settings must also be
// passed on here; otherwise both sides keep their own default and the comparison passes without
// having tried it.
template <typename Processor>
void apply (Processor& p, const Settings& s)
{
    p.setThreshold (s.threshold);
    p.setRatio (s.ratio);
    p.setDownwardExpander (s.downward);
    p.setExpanderMaxGain (s.expanderMaxGain);
    p.setAttack (s.attack);
    p.setRelease (s.release);
    p.setHold (s.hold);
    p.setPunch (s.punch);
    p.setPunchEnabled (s.punchEnabled);
    p.setRmsWindow (s.rmsMs);
}

/** Stereo detector signals of `length` samples. */
enum class Signal { noise, bursts, silence, veryLoud, veryQuiet, everything };

// A new signal has to be listed here to be tested. The enumerator order counts too, because the
// first test derives the band's channel count from the enumerator's value.
const Signal allSignals[] = { Signal::noise, Signal::bursts, Signal::silence, Signal::veryLoud, Signal::veryQuiet, Signal::everything };

const char* nameOf (Signal s)
{
    switch (s)
    {
        case Signal::noise: return "noise";
        case Signal::bursts: return "bursts";
        case Signal::silence: return "silence";
        case Signal::veryLoud: return "very loud";
        case Signal::veryQuiet: return "very quiet";
        case Signal::everything: return "all in turn";
    }
    return "";
}

// One random number is drawn before the switch, so even silence consumes one per call. The
// combined signal calls back into this function and so consumes two; the recursion ends there
// because its parts don't include itself.
float sampleOf (Signal s, int channel, int i, double sampleRate, juce::Random& random)
{
    const auto noise = 2.0f * random.nextFloat() - 1.0f;

    switch (s)
    {
        case Signal::noise: return 0.5f * noise;
        case Signal::silence: return 0.0f;
        // Every third sample is about 1e-40, below the smallest normal float (about 1.2e-38), so
        // denormals reach the level detection. The others stay near 1e-7, about -140 dB.
        case Signal::veryQuiet: return (i % 3 == 0 ? 1.0e-40f : 1.0e-7f) * noise;
        case Signal::veryLoud:
        {
            // Samples 5, 1002, 1999 and so on are not finite: infinity on the first channel, NaN
            // on the other. A one-channel detector therefore meets only the infinities.
            if (i % 997 == 5)
                return channel == 0 ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
            return 1000.0f * noise;
        }
        case Signal::bursts:
        {
            // Alternating loud and quiet tone bursts of uneven lengths, one channel lagging.
            const auto period = 1500 + 300 * channel;
            // Channel 0 is loud for 700 samples and quiet for 800; channel 1 is loud for 700 and
            // quiet for 1100. Their second bursts start at 1500 and 1800, so the overlap between
            // the channels keeps changing.
            const auto amplitude = (i % period) < 700 ? 0.9f : 0.003f;
            return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * 330.0 * i / sampleRate);
        }
        case Signal::everything:
        {
            // Each part lasts 2400 samples, so a full round takes 14400. Silence stands at both
            // ends, so a longer run gets 4800 silent samples after the very loud part before the
            // quiet one returns.
            const Signal parts[] = { Signal::silence, Signal::veryQuiet, Signal::bursts, Signal::noise, Signal::veryLoud, Signal::silence };
            return sampleOf (parts[(i / 2400) % 6], channel, i, sampleRate, random);
        }
    }
    return 0.0f;
}

juce::AudioBuffer<float> makeDetector (Signal s, int channels, int length, double sampleRate)
{
    juce::AudioBuffer<float> buffer (channels, length);
    // The fixed seed makes each call with the same arguments return the same samples. Channels
    // draw in turn within a sample, so the noise on channel 0 also depends on how many channels
    // there are.
    juce::Random random (11);

    for (int i = 0; i < length; ++i)
        for (int c = 0; c < channels; ++c)
            buffer.setSample (c, i, sampleOf (s, c, i, sampleRate, random));

    return buffer;
}

/** First sample where two gain runs differ by more than the bound, as a message; empty when none. */
std::string firstMismatch (const juce::AudioBuffer<float>& live, const juce::AudioBuffer<float>& reference)
{
    for (int c = 0; c < live.getNumChannels(); ++c)
        for (int i = 0; i < live.getNumSamples(); ++i)
        {
            const auto a = (double) live.getSample (c, i), b = (double) reference.getSample (c, i);

            // Written as a negated "within bound" so that a NaN gain counts as a mismatch, since
            // comparisons with NaN are false. Two zero gains pass because 0 <= 0. As an example,
            // 0.5 against 0.5000004 differs by 4e-7 and passes, as the bound there is about 5e-7.
            if (! (std::abs (a - b) <= relativeBound * std::max (std::abs (a), std::abs (b))))
            {
                std::ostringstream message;
                // Nine significant digits are enough to tell any two different floats apart, so
                // the two printed gains never look equal.
                message << std::setprecision (9) << "channel " << c << " sample " << i << ": live " << a << ", earlier " << b;
                return message.str();
            }
        }

    return {};
}

/** Runs both processors over the detector in blocks of `blockSize` (or the sizes from
    `nextBlockSize`), on a band of ones so that the band holds the applied gains;
    `betweenBlocks` may change settings of both. Compares readouts after every block. */
template <typename Live, typename Earlier, typename ProcessFn, typename ReadoutFn, typename BetweenFn>
void runBoth (Live& live, Earlier& earlier, const juce::AudioBuffer<float>& detector, int bandChannels,
              std::function<int (int)> blockSizeOf, ProcessFn&& process, ReadoutFn&& readout, BetweenFn&& betweenBlocks)
{
    const auto length = detector.getNumSamples();
    juce::AudioBuffer<float> liveGains (bandChannels, length), earlierGains (bandChannels, length);
    liveGains.clear();
    earlierGains.clear();
    // Each side reads its own copy of the detector, so nothing one processor writes there can
    // reach the other.
    juce::AudioBuffer<float> liveDetector (detector), earlierDetector (detector);

    int blockIndex = 0;
    for (int start = 0; start < length; ++blockIndex)
    {
        // The last block is cut to what remains. The size function must return at least 1, because
        // a block of 0 would never move start forward and the loop would not end.
        const auto count = std::min (blockSizeOf (blockIndex), length - start);
        // Called before the block is processed, block 0 included, so a change made for block 10
        // already governs block 10.
        betweenBlocks (blockIndex);

        // The ones go in just before the processing call, so each sample of the block ends up as 1
        // times its gain.
        for (auto* gains : { &liveGains, &earlierGains })
            for (int c = 0; c < bandChannels; ++c)
                juce::FloatVectorOperations::fill (gains->getWritePointer (c, start), 1.0f, count);

        // The block only refers to the buffer's memory, so the processor writes straight into the
        // gain buffers, and after the loop they hold the whole run without any copying.
        auto bandBlock = [&] (juce::AudioBuffer<float>& b) { return juce::dsp::AudioBlock<float> (b).getSubBlock ((size_t) start, (size_t) count); };
        process (live, bandBlock (liveGains), bandBlock (liveDetector));
        process (earlier, bandBlock (earlierGains), bandBlock (earlierDetector));

        const auto a = readout (live), b = readout (earlier);
        // A failing assertion returns from this function only. Callers with further combinations
        // to run have to ask HasFatalFailure and stop by themselves.
        ASSERT_NEAR (a, b, readoutBoundDb) << "readout after block " << blockIndex << " at sample " << start;
        start += count;
    }

    // The gains are compared once, over the whole run, so the message gives a sample index counted
    // from the start of the signal and not from a block.
    const auto mismatch = firstMismatch (liveGains, earlierGains);
    ASSERT_TRUE (mismatch.empty()) << mismatch;
}

const double sampleRates[] = { 44100.0, 48000.0, 96000.0 };

// The baseline build of the vector passes (what the scalar and SSE2 loops run), and
// the AVX2 build where this processor runs it.
std::vector<zov::InstructionSet> vectorBuilds()
{
    std::vector<zov::InstructionSet> sets { zov::InstructionSet::scalar };
    if (zov::InstructionSets::isAvailable (zov::InstructionSet::avx2))
        sets.push_back (zov::InstructionSet::avx2);
    return sets;
}

std::string nameOf (zov::InstructionSet set)
{
    return set == zov::InstructionSet::avx2 ? ", AVX2 vectors" : ", baseline vectors";
}

// 1500 is longer than the prepared maximum: processed in pieces.
const int blockSizes[] = { 1, 7, 64, 512, maxBlockSize, 1500 };

// Generic lambdas, so one of each serves both the live and the reference type in runBoth.
auto processGainComputer = [] (auto& p, juce::dsp::AudioBlock<float> band, juce::dsp::AudioBlock<float> detector) { p.process (band, detector); };
auto gainComputerReadout = [] (const auto& p) { return p.getBlockExtremeGain(); };
} // namespace

// For each vector build this makes 20 groups * 3 rates * 6 signals * 6 block sizes = 2160 runs.
// Each starts with two new processors, so no state carries over from one combination to the next.
TEST (GainComputerEquivalence, EverySettingGroupSignalRateAndBlockSize)
{
    for (const auto set : vectorBuilds())
        for (const auto& settings : settingGroups)
            for (auto rate : sampleRates)
            {
                const auto length = (int) (0.2 * rate);

                for (auto signal : allSignals)
                {
                    // A one-channel detector on the quietest and busiest signals is enough to
                    // cover the single-channel level path.
                    const auto detectorChannels = (signal == Signal::everything || signal == Signal::veryQuiet) ? 1 : 2;
                    // The band below takes 1 + signal % 3 channels: noise (0) gets one, bursts (1)
                    // two, silence (2) three, then the same again for the last three signals. A
                    // one-channel detector thus drives bands of two and three channels.
                    const auto detector = makeDetector (signal, detectorChannels, length, rate);
                    // Bands of one to three channels.
                    const auto bandChannels = 1 + (int) signal % 3;

                    for (auto blockSize : blockSizes)
                    {
                        SCOPED_TRACE (std::string (settings.name) + ", " + nameOf (signal) + ", " + std::to_string ((int) rate) + " Hz, blocks of "
                                      + std::to_string (blockSize) + nameOf (set));
                        // Declared ahead of the processors, so that their construction,
                        // preparation and processing all happen under the chosen set. The choice
                        // ends with this iteration.
                        const zov::InstructionSets::ScopedChoice lanes (set);
                        zov::DynamicsProcessor live;
                        zov_reference::DynamicsProcessor earlier;
                        // Here the settings arrive before prepare. The next test also sends them
                        // to processors that are already prepared and running.
                        apply (live, settings);
                        apply (earlier, settings);
                        live.prepare (rate, maxBlockSize);
                        earlier.prepare (rate, maxBlockSize);

                        runBoth (live, earlier, detector, bandChannels, [blockSize] (int) { return blockSize; },
                                 processGainComputer, gainComputerReadout, [] (int) {});

                        // Without this check the remaining combinations would still run after a
                        // failure and bury the first message.
                        if (HasFatalFailure())
                            return;
                    }
                }
            }
}

TEST (GainComputerEquivalence, SettingsChangedBetweenBlocks)
{
    // Every few blocks the next group's settings arrive, so each mode and ballistics
    // setting takes over mid-flight from another's gain, envelope, hold and RMS state.
    const int blockPatterns[][4] = { { 64, 64, 64, 64 }, { 1, 7, 300, 513 }, { 512, 1024, 1500, 33 } };

    for (const auto set : vectorBuilds())
        for (auto rate : sampleRates)
            for (const auto& pattern : blockPatterns)
                for (int changeEvery : { 1, 3 })
                {
                    SCOPED_TRACE (std::to_string ((int) rate) + " Hz, blocks from " + std::to_string (pattern[0]) + ", change every "
                                  + std::to_string (changeEvery) + nameOf (set));
                    // Half a second is 22050 samples at the lowest rate, more than the 14400 of a
                    // full round, so each part of the combined signal is played at all three
                    // rates.
                    const auto detector = makeDetector (Signal::everything, 2, (int) (0.5 * rate), rate);
                    const zov::InstructionSets::ScopedChoice lanes (set);
                    zov::DynamicsProcessor live;
                    zov_reference::DynamicsProcessor earlier;
                    // Block 0 applies group 0 once more, since its index works out as 0. The first
                    // real change comes at block number changeEvery.
                    apply (live, settingGroups[0]);
                    apply (earlier, settingGroups[0]);
                    live.prepare (rate, maxBlockSize);
                    earlier.prepare (rate, maxBlockSize);

                    constexpr auto numGroups = (int) std::size (settingGroups);
                    // The four sizes repeat through the run. The pattern { 1, 7, 300, 513 }, for
                    // instance, advances 821 samples every four blocks, so changes fall at uneven
                    // positions in the signal.
                    runBoth (live, earlier, detector, 2, [&] (int block) { return pattern[block % 4]; },
                             processGainComputer, gainComputerReadout,
                             [&] (int block)
                             {
                                 // With a change every 3 blocks, blocks 0, 3, 6 and 9 take groups
                                 // 0, 7, 14 and 1 (21 wrapped at 20). The blocks between return
                                 // here and keep the settings they have.
                                 if (block % changeEvery != 0)
                                     return;
                                 // A stride coprime to the group count visits every pair order in turn.
                                 const auto& next = settingGroups[(block / changeEvery * 7) % numGroups];
                                 apply (live, next);
                                 apply (earlier, next);
                             });

                    if (HasFatalFailure())
                        return;
                }
}

TEST (GainComputerEquivalence, StereoCompressorLinkedUnlinkedAndReprepared)
{
    using Live = zov::StereoCompressor<true>;
    using Earlier = zov_reference::StereoCompressor<true>;

    for (const auto set : vectorBuilds())
        for (auto rate : sampleRates)
            for (int detectorChannels : { 1, 2 })
            {
                SCOPED_TRACE (std::to_string ((int) rate) + " Hz, detector channels " + std::to_string (detectorChannels)
                              + nameOf (set));
                const zov::InstructionSets::ScopedChoice lanes (set);
                Live live;
                Earlier earlier;

                // Gives the two inner processors different settings, firstGroup and the row after
                // it, so firstGroup may be at most the second-last row.
                auto configure = [&] (int firstGroup)
                {
                    for (int i = 0; i < 2; ++i)
                    {
                        apply (live.getProcessor (i), settingGroups[firstGroup + i]);
                        apply (earlier.getProcessor (i), settingGroups[firstGroup + i]);
                    }
                };

                // Starts with two compressors that use punch. The later call with 12 swaps in two
                // downward expanders.
                configure (2);
                const juce::dsp::ProcessSpec spec { rate, (juce::uint32) maxBlockSize, (juce::uint32) detectorChannels };
                live.prepare (spec);
                earlier.prepare (spec);

                // The script below needs this length. Blocks of 512 and 97 advance 609 samples per
                // pair, so block 50, the last event, starts at sample 15225, and 0.4 s at 44.1 kHz
                // gives 17640.
                const auto detector = makeDetector (Signal::everything, detectorChannels, (int) (0.4 * rate), rate);

                runBoth (live, earlier, detector, detectorChannels, [] (int block) { return block % 2 == 0 ? 512 : 97; },
                         [] (auto& c, juce::dsp::AudioBlock<float> band, juce::dsp::AudioBlock<float> d) { c.process (band, d); },
                         [] (const auto& c) { return c.getGainReduction(); },
                         [&] (int block)
                         {
                             // Unlink, relink, change the detector topology (which restarts the
                             // gain history), move settings, prepare again and disable.
                             if (block == 10 || block == 40)
                             {
                                 // The comparison doubles as the argument: false at block 10
                                 // unlinks, true at block 40 links again.
                                 live.setLinked (block == 40);
                                 earlier.setLinked (block == 40);
                             }
                             else if (block == 25)
                             {
                                 live.setCompressorMode (0);
                                 earlier.setCompressorMode (0);
                             }
                             else if (block == 30)
                             {
                                 configure (12);
                             }
                             else if (block == 45)
                             {
                                 // Prepares in the middle of the signal with the same spec, so
                                 // both sides must carry on alike from whatever state preparation
                                 // leaves.
                                 live.prepare (spec);
                                 earlier.prepare (spec);
                             }
                             else if (block == 50)
                             {
                                 // The remaining blocks still go through the same gain and readout
                                 // comparison, so the switch to disabled is checked as well as the
                                 // state after it.
                                 live.setEnabled (false);
                                 earlier.setEnabled (false);
                             }
                         });
            }
}
