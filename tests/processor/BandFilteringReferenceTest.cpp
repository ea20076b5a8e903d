/*
 * Holds the processor's crossover, detector filters and compressors to separately kept reference
 * chains, down to -120 dB. The fixture's render builds a processor for a case, plays the noise in
 * fixed-size blocks and collects each band's internal buffers after each block; filterInBlocks
 * runs a reference chain over the same noise in the same blocks. Render also records the cutoffs
 * the parameters really took, and the reference chains are designed from those, so it has to run
 * first. Bypassed bands expose the plain crossover output, running bands the detectors and the
 * compression. Most tests repeat their body for each available instruction set.
 */
#include "ProcessorFixture.h"

#include "../dsp/reference/ReferenceBandFiltering.h"
#include "../dsp/reference/ReferenceGainComputers.h"

namespace
{
using quillon_test::ProcessorFixture;

constexpr int numBands = QuillonAudioProcessor::numBands;
// Playing stops at the last whole block, so the used length depends on the case: 5632 samples in
// blocks of 512, 4096 in one block of 4096, 5999 in blocks of 7.
constexpr int signalLength = 6000;

struct FilterCase
{
    const char* name;
    double rate;
    int blockSize; // every block has this size; also the prepared maximum
    int channels;  // main bus
    int sidechainChannels;
    std::array<float, 4> cutoffs;
    int source;
};

// Ordered from the lowest band edge up; entry k separates band k from band k + 1.
constexpr std::array<float, 4> defaults { 60.0f, 350.0f, 1500.0f, 7000.0f };

// Rates, block sizes, channel counts and detector sources are mixed so that each awkward setting
// appears at least once. The last case asks for a side chain that is not there, and its detectors
// are expected to follow the main input.
const FilterCase filterCases[] {
    { "defaults", 48000.0, 512, 2, 0, defaults, DynamicFilter::bandSource },
    { "single samples", 44100.0, 1, 2, 0, defaults, DynamicFilter::bandSource },
    { "odd blocks at 96 kHz", 96000.0, 7, 2, 0, defaults, DynamicFilter::bandSource },
    { "low cutoffs, mono, 96 kHz", 96000.0, 64, 1, 0, { 25.0f, 90.0f, 400.0f, 2000.0f }, DynamicFilter::bandSource },
    { "high cutoffs, long blocks", 44100.0, 4096, 2, 0, { 200.0f, 1200.0f, 6000.0f, 18000.0f }, DynamicFilter::bandSource },
    { "input source", 48000.0, 7, 2, 0, { 100.0f, 500.0f, 2500.0f, 9000.0f }, DynamicFilter::inputSource },
    { "side chain", 48000.0, 512, 2, 2, defaults, DynamicFilter::sidechainSource },
    { "mono main, stereo side chain", 44100.0, 64, 1, 2, { 80.0f, 300.0f, 3000.0f, 12000.0f }, DynamicFilter::sidechainSource },
    { "side-chain source without one", 96000.0, 1, 2, 0, defaults, DynamicFilter::sidechainSource },
};

// Each band gets its own pair of edges, 40 to 3000 Hz for band 0 up to 320 to 13000 Hz for band 4,
// so a mix-up between bands would show in the comparison.
float sourceHighpass (int band) { return 40.0f + 70.0f * (float) band; }
float sourceLowpass (int band) { return 3000.0f + 2500.0f * (float) band; }

/** What the processor left in its band and detector buffers, block after block. */
struct Rendered
{
    // Nothing clears these buffers: samples after the last whole block stay unset, and so do the
    // detectors of a bypassed render. Comparisons must stop at the whole-block length.
    std::vector<juce::AudioBuffer<float>> bands, detectors;
    juce::AudioBuffer<float> output;
};

struct BandFilteringFixture : ProcessorFixture
{
    juce::AudioBuffer<float> input = zov_test::makeNoise (2, signalLength, 0.5f, 11);
    juce::AudioBuffer<float> sidechain = zov_test::makeNoise (2, signalLength, 0.3f, 12);
    // Filled by render with the starting cutoffs and left alone by moves made during playback. It
    // describes the latest render, so reference chains must be built before the next one.
    std::array<double, 4> appliedCutoffs {};

    /** A fresh processor set up for the case; every band bypassed (the band buffers
        then hold the crossover's output) or every band running (the detectors run). */
    Rendered render (const FilterCase& c, bool bypassed, const std::function<void()>& configure = {},
                     const std::function<void (int)>& beforeBlock = {})
    {
        processor = std::make_unique<QuillonAudioProcessor> (settingsFolder.folder);

        using Set = juce::AudioChannelSet;
        const auto mainSet = c.channels == 1 ? Set::mono() : Set::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = { mainSet, c.sidechainChannels == 0 ? Set::disabled() : Set::canonicalChannelSet (c.sidechainChannels) };
        layout.outputBuses = { mainSet };
        // The layout has to be accepted before prepare, since the channel counts of the blocks
        // below depend on it.
        EXPECT_TRUE (processor->setBusesLayout (layout));

        for (int k = 0; k < 4; ++k)
        {
            set (cutoffNames[(size_t) k], c.cutoffs[(size_t) k]);
            // Read back because a parameter may store a slightly different value than was set, and
            // at -120 dB even a small cutoff error would count.
            appliedCutoffs[(size_t) k] = get (cutoffNames[(size_t) k]);
        }

        for (int b = 0; b < numBands; ++b)
        {
            bandTree (b).setProperty (sourceHighpassCutoffIdt, sourceHighpass (b), nullptr);
            bandTree (b).setProperty (sourceLowpassCutoffIdt, sourceLowpass (b), nullptr);
            bandTree (b).setProperty (detectorSourceIdt, c.source, nullptr);
            set (id (b, "_bypass"), bypassed ? 1.0f : 0.0f);
        }

        // The caller's settings come last, so they can override the case's, and still before the
        // preparation.
        if (configure)
            configure();

        prepare (c.rate, c.blockSize);

        const auto total = c.channels + c.sidechainChannels;
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> block (total, c.blockSize);

        // Silence first: a new detector source switches edge types through a crossfade.
        block.clear();
        for (int i = 0; i < 2; ++i)
            processor->processBlock (block, midi);

        Rendered result;
        result.output.setSize (c.channels, signalLength);

        for (int b = 0; b < numBands; ++b)
        {
            result.bands.emplace_back (c.channels, signalLength);
            // The detector's width depends on its source: a mono band with a stereo side chain can
            // have more detector channels than band channels.
            result.detectors.emplace_back (band (b).getDetectorChannels (c.source), signalLength);
        }

        for (int start = 0; start + c.blockSize <= signalLength; start += c.blockSize)
        {
            // The block index counts from the first block of noise; the two silent blocks before
            // it are not included.
            if (beforeBlock)
                beforeBlock (start / c.blockSize);

            // Processing works in place, so the output of the previous block has to be replaced by
            // fresh input each time.
            for (int ch = 0; ch < c.channels; ++ch)
                block.copyFrom (ch, 0, input, ch, start, c.blockSize);
            // Side-chain channels follow directly after the main ones: for mono with a stereo side
            // chain they are channels 1 and 2.
            for (int ch = 0; ch < c.sidechainChannels; ++ch)
                block.copyFrom (c.channels + ch, 0, sidechain, ch, start, c.blockSize);

            processor->processBlock (block, midi);

            for (int ch = 0; ch < c.channels; ++ch)
                result.output.copyFrom (ch, start, block, ch, 0, c.blockSize);

            // The bands reuse their buffers, so each block must be copied out before the next
            // processBlock overwrites it.
            for (int b = 0; b < numBands; ++b)
            {
                for (int ch = 0; ch < c.channels; ++ch)
                    result.bands[(size_t) b].copyFrom (ch, start, band (b).getBandBuffer(), ch, 0, c.blockSize);

                // A bypassed band does not run its detector, so there would be nothing meaningful
                // to copy.
                if (! bypassed)
                    for (int ch = 0; ch < result.detectors[(size_t) b].getNumChannels(); ++ch)
                        result.detectors[(size_t) b].copyFrom (ch, start, band (b).getDetectorBuffer(), ch, 0, c.blockSize);
            }
        }

        return result;
    }

    /** The reference chain over `source` in the case's blocks. */
    static juce::AudioBuffer<float> filterInBlocks (reference::Chain chain, const juce::AudioBuffer<float>& source,
                                                    int numChannels, int blockSize,
                                                    const std::function<void (reference::Chain&, int)>& beforeBlock = {})
    {
        juce::AudioBuffer<float> result (numChannels, signalLength);
        result.clear();

        // If the source has fewer channels than asked for, its last one is repeated.
        for (int ch = 0; ch < numChannels; ++ch)
            result.copyFrom (ch, 0, source, std::min (ch, source.getNumChannels() - 1), 0, signalLength);

        // The reference runs in the same blocks as the processor because block ends matter to the
        // result: filter memories may be snapped there. The chain came by value, so its memories
        // start fresh for each call and the caller's copy is untouched.
        for (int start = 0; start + blockSize <= signalLength; start += blockSize)
        {
            if (beforeBlock)
                beforeBlock (chain, start / blockSize);

            // A view into `result`, so the chain filters the copied signal in place.
            juce::AudioBuffer<float> block (result.getArrayOfWritePointers(), numChannels, start, blockSize);
            chain.process (block.getArrayOfWritePointers(), numChannels, blockSize);
        }

        return result;
    }

    reference::Chain referenceDetector (const FilterCase& c, int b) const
    {
        // An input or side-chain source uses the band's own source edges, not the crossover's.
        if (c.source != DynamicFilter::bandSource)
            return reference::detector (sourceHighpass (b), sourceLowpass (b), c.rate, false, false);

        // Band 2 at the default cutoffs listens from 350 to 1500 Hz, entries 1 and 2. The outer
        // bands have no neighbour on one side, so they take 10 Hz or 20000 Hz there, and the flags
        // mark those edges as the outer ones.
        const auto highPass = b == 0 ? 10.0 : appliedCutoffs[(size_t) b - 1];
        const auto lowPass = b == numBands - 1 ? 20000.0 : appliedCutoffs[(size_t) b];
        return reference::detector (highPass, lowPass, c.rate, b == 0, b == numBands - 1);
    }

    void checkEveryCase();

    /** -120 dB below the reference's own peak, over [from, length). */
    static void expectClose (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected, int length,
                             int from = 0)
    {
        ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
        const auto peak = expected.getMagnitude (0, length);
        // A silent reference would reduce the limit to zero and prove nothing, so it fails here.
        ASSERT_GT (peak, 0.0f);
        // The limit follows the reference: a peak of 0.5 allows a difference of 5e-7. The peak is
        // taken from the start of the signal even when the comparison begins later at `from`.
        EXPECT_LE (zov_test::maxDifference (actual, expected, from, length - from), 1.0e-6f * peak);
    }

    /** The largest change from one sample to the next over [from, to). */
    static float largestStep (const juce::AudioBuffer<float>& x, int from, int to)
    {
        float largest = 0.0f;
        // Starting at 1 keeps the index of the previous sample valid. With a later `from`, the
        // step into that first sample counts as well, so a jump right at a move is caught.
        for (int ch = 0; ch < x.getNumChannels(); ++ch)
            for (int i = std::max (1, from); i < to; ++i)
                largest = std::max (largest, std::abs (x.getSample (ch, i) - x.getSample (ch, i - 1)));
        return largest;
    }
};

/** Runs the test body on the loops of every instruction set this build and processor
    have (scalar, SSE2, AVX2), leaving the automatic choice behind. */
struct EveryInstructionSet
{
    template <typename Fn>
    static void run (Fn&& fn)
    {
        for (const auto set : zov::InstructionSets::all)
        {
            if (! zov::InstructionSets::isAvailable (set))
                continue;

            SCOPED_TRACE (std::string (zov::InstructionSets::nameOf (set)) + " loops");
            // The choice lasts for this pass of the loop and is undone at its end, so the
            // processors that `fn` builds and runs use the chosen loops, and later tests do not.
            const zov::InstructionSets::ScopedChoice lanes (set);
            fn();
        }
    }
};

TEST_F (BandFilteringFixture, BandsAndDetectorsMatchTheReferenceChains)
{
    EveryInstructionSet::run ([this] { checkEveryCase(); });
}

void BandFilteringFixture::checkEveryCase()
{
    for (const auto& c : filterCases)
    {
        SCOPED_TRACE (c.name);
        // Integer division rounds down to whole blocks: 6000 / 7 * 7 = 5999.
        const auto length = signalLength / c.blockSize * c.blockSize;

        // The bypassed render comes first: with no gain changes, the band buffers can be compared
        // with the crossover alone and the output with the plain sum of the bands.
        const auto crossover = render (c, true);
        juce::AudioBuffer<float> sum (c.channels, signalLength);
        sum.clear();

        for (int b = 0; b < numBands; ++b)
        {
            SCOPED_TRACE (b);
            const auto expected = filterInBlocks (reference::crossover (b, appliedCutoffs, c.rate), input, c.channels, c.blockSize);
            expectClose (crossover.bands[(size_t) b], expected, length);

            // Where the former snapping did no harm, the new one sounds the same.
            if (c.blockSize >= 512)
                expectClose (filterInBlocks (reference::crossover (b, appliedCutoffs, c.rate, reference::formerSnapLimit),
                                             input, c.channels, c.blockSize),
                             expected, length);

            // The reference bands are added up rather than the rendered ones, so the output check
            // does not depend on the processor's own band buffers.
            for (int ch = 0; ch < c.channels; ++ch)
                sum.addFrom (ch, 0, expected, ch, 0, signalLength);
        }

        expectClose (crossover.output, sum, length);

        // A second render with the bands running, since the detector buffers are filled only then.
        // It applies the same cutoffs, so appliedCutoffs still fits.
        const auto running = render (c, false);
        // A side-chain source without a side chain falls back to the main input. A band source
        // also starts from the main input, since its detector chain does the band limiting itself.
        const auto& detectorInput = c.source == DynamicFilter::sidechainSource && c.sidechainChannels > 0 ? sidechain : input;

        for (int b = 0; b < numBands; ++b)
        {
            SCOPED_TRACE (b);
            const auto& actual = running.detectors[(size_t) b];
            const auto expected = filterInBlocks (referenceDetector (c, b), detectorInput, actual.getNumChannels(), c.blockSize);
            expectClose (actual, expected, length);
        }
    }
}

// A cutoff move reaches the filters at the next block as new coefficients over the
// memories they hold, whichever bands are routed and whichever other bands share the
// moved sections. The shared sections run in another order than a band's own chain,
// so the few milliseconds after a move differ from it (both are smooth); once settled
// the band matches the reference that moved its own filters in place at that block.
TEST_F (BandFilteringFixture, CutoffMovesPlayInPlaceWhateverIsRouted)
{
    struct Move
    {
        int block, cutoff;
        float frequency;
    };

    struct MoveCase
    {
        const char* name;
        int solo;
        std::vector<Move> moves;
    };

    // Moves are listed in block order, which the step check below relies on. The latest one, in
    // block 6, falls at sample 6 * 256 = 1536.
    const MoveCase moveCases[] {
        { "two cutoffs in one block", Bands::none, { { 4, 1, 420.0f }, { 4, 2, 1800.0f } } },
        { "the soloed band's all-pass", 2, { { 3, 0, 90.0f } } },
        { "a cutoff the soloed band lacks, then its own", 1, { { 3, 3, 9000.0f }, { 6, 1, 300.0f } } },
        { "the highest band soloed", 4, { { 2, 0, 45.0f }, { 5, 3, 6000.0f } } },
    };

    // A copy, so the shorter block does not alter the shared table; 6000 samples then give 23
    // blocks, or 5888 samples.
    auto c = filterCases[0];
    c.blockSize = 256;
    const auto length = signalLength / c.blockSize * c.blockSize;

    EveryInstructionSet::run ([&]
    {
        for (const auto& m : moveCases)
        {
            SCOPED_TRACE (m.name);
            // The callback fills this while render is playing, with the frequencies the parameters
            // really took, so it is complete only once render has returned.
            std::vector<Move> applied;

            const auto rendered = render (
                c, true, [&] { set ("soloBand", (float) m.solo); },
                [&] (int block)
                {
                    for (const auto& move : m.moves)
                    {
                        if (move.block != block)
                            continue;

                        set (cutoffNames[(size_t) move.cutoff], move.frequency);
                        applied.push_back ({ block, move.cutoff, get (cutoffNames[(size_t) move.cutoff]) });
                    }
                });

            // A move placed after the last block would never happen and the test would pass
            // without it. Inside this lambda a failed assertion ends the current run, not the
            // whole test.
            ASSERT_EQ (applied.size(), m.moves.size());
            // Filter k of a reference chain belongs to cutoff k, so the index of the moved
            // parameter also picks the filter. Moving it retunes the running chain before the
            // block is filtered, the same moment at which the processor gets its change.
            auto moveReference = [&] (reference::Chain& chain, int block)
            {
                for (const auto& move : applied)
                    if (move.block == block)
                        chain.filters[(size_t) move.cutoff].moveTo (move.frequency, c.rate);
            };

            for (int b = 0; b < numBands; ++b)
            {
                // Under a solo just the audible band is compared.
                if (m.solo != Bands::none && b != m.solo)
                    continue;

                SCOPED_TRACE (b);
                // The chain starts from the cutoffs render set at first; moveReference then
                // applies the later changes at their blocks.
                const auto expected = filterInBlocks (reference::crossover (b, appliedCutoffs, c.rate), input, c.channels,
                                                      c.blockSize, moveReference);
                // Settled, the band is where the in-place move leaves it...
                const auto settled = length - 1024;
                // From 4864 to 5888 only. The last move is at 1536 at the latest, which leaves at
                // least 3328 samples, about 69 ms at 48 kHz, for the two orders of sections to
                // converge.
                expectClose (rendered.bands[(size_t) b], expected, length, settled);

                // ...and on the way, no step beyond what the unshared chain takes.
                const auto moveStart = applied.front().block * c.blockSize;
                // The allowance is ten percent over the largest step of the reference. A click
                // from cleared or mismatched filter memories would stand out against it.
                EXPECT_LE (largestStep (rendered.bands[(size_t) b], moveStart, settled), 1.1f * largestStep (expected, 0, settled));

                // With one band soloed the output must be that band and nothing else.
                if (m.solo == b)
                    expectClose (rendered.output, expected, length, settled);
            }
        }
    });
}

// Bypassed, the five bands sum to an all-pass: flat within 0.01 dB at every common rate.
// Low cutoffs at high rates are the hard case, hence the dense points around 60 Hz.
TEST_F (BandFilteringFixture, TheBandsSumFlatAtEveryRate)
{
    auto frequencies = zov_test::logFrequencies (20.0, 20000.0, 40);
    // Adds 17 points from 40 to 120 Hz, 5 Hz apart, to the logarithmic grid.
    for (double f = 40.0; f <= 120.0; f += 5.0)
        frequencies.push_back (f);

    // Long enough for the low filters to ring out, about 0.34 s even at 96 kHz; a response cut
    // short would show up as false ripple at low frequencies.
    constexpr int length = 32768;
    constexpr float height = 0.5f;

    EveryInstructionSet::run ([&]
    {
        for (const auto fs : { 44100.0, 48000.0, 96000.0 })
        {
            SCOPED_TRACE (fs);
            processor = std::make_unique<QuillonAudioProcessor> (settingsFolder.folder);
            for (int b = 0; b < numBands; ++b)
                set (id (b, "_bypass"), 1.0f);
            prepare (fs, 512);

            juce::AudioBuffer<float> impulse (2, length);
            impulse.clear();
            impulse.setSample (0, 0, height);
            impulse.setSample (1, 0, height);
            // The impulse response holds the gain at every frequency, so a single pass serves the
            // whole list.
            process (impulse, 512);

            for (int ch = 0; ch < 2; ++ch)
            {
                std::vector<double> response ((size_t) length);
                // Dividing by the impulse's height turns the output into the response to a unit
                // impulse, whose DFT magnitude is the gain itself. A pure delay would not change
                // that magnitude.
                for (int i = 0; i < length; ++i)
                    response[(size_t) i] = impulse.getSample (ch, i) / height;

                for (auto f : frequencies)
                    EXPECT_NEAR (20.0 * std::log10 (zov_test::dftMagnitude (response, f, fs)), 0.0, 0.01) << f << " Hz";
            }
        }
    });
}

// Every band compressing, as a user hears it: the kept crossover and detector chains
// feeding the kept gain computers, with the live compressors' settings, give each band
// within -120 dB of what the processor renders.
TEST_F (BandFilteringFixture, CompressingBandsMatchTheKeptChainsAndGainComputers)
{
    // A stereo case in long blocks, one in blocks of 7 at 96 kHz and a mono one. All three use the
    // band source, so the main input feeds both reference chains below.
    const FilterCase cases[] { filterCases[0], filterCases[2], filterCases[3] };

    EveryInstructionSet::run ([&]
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto length = signalLength / c.blockSize * c.blockSize;

            const auto running = render (c, false, [&]
            {
                for (int b = 0; b < numBands; ++b)
                {
                    // Thresholds rise by 3 dB per band, from -40 to -28 dB, which gives each band
                    // its own amount of compression.
                    set (id (b, "_threshold"), -40.0f + 3.0f * (float) b);
                    set (id (b, "_attack"), 2.0f);
                    set (id (b, "_release"), 60.0f);
                }
            });

            for (int b = 0; b < numBands; ++b)
            {
                SCOPED_TRACE (b);
                // This refers into the processor of the latest render, so the settings must be
                // read before another render replaces it.
                auto& live = band (b).getCompressor();
                zov_reference::StereoCompressor<true> kept;

                // The settings are copied from the live compressor rather than repeated as
                // numbers, so the comparison covers the gain computation and not how parameters
                // are converted.
                for (int i = 0; i < zov::StereoCompressor<true>::numProcessors; ++i)
                {
                    const auto& from = live.getProcessor (i);
                    auto& to = kept.getProcessor (i);
                    to.setThreshold (from.getThreshold());
                    to.setRatio (from.getRatio());
                    to.setDownwardExpander (from.isDownwardExpander());
                    to.setExpanderMaxGain (from.getExpanderMaxGain());
                    to.setAttack (from.getAttack());
                    to.setRelease (from.getRelease());
                    to.setHold (from.getHold());
                    to.setPunch (from.getPunch());
                    to.setPunchEnabled (from.isPunchEnabled());
                    to.setRmsWindow (from.getRmsWindowMs());
                }

                // The comparison holds only for a linked, running compressor; otherwise the copied
                // settings would not describe what was rendered.
                ASSERT_TRUE (live.isEnabled() && live.isLinked());
                const auto channels = c.channels;
                kept.prepare (juce::dsp::ProcessSpec { c.rate, (juce::uint32) c.blockSize, (juce::uint32) channels });

                // This buffer starts as the reference band before compression and is compressed in
                // place below; the detector signal stays separate and unchanged.
                auto bandSignal = filterInBlocks (reference::crossover (b, appliedCutoffs, c.rate), input, channels, c.blockSize);
                const auto detector = filterInBlocks (referenceDetector (c, b), input, channels, c.blockSize);

                // The processor played two silent blocks before the signal.
                juce::AudioBuffer<float> silence (channels, c.blockSize);
                // The gain computers have memory, so the kept one must live through the same
                // silence to start the noise in the same state. The buffer is cleared each time
                // because processing writes into it.
                for (int i = 0; i < 2; ++i)
                {
                    silence.clear();
                    juce::dsp::AudioBlock<float> quiet (silence);
                    kept.process (quiet, quiet);
                }

                for (int start = 0; start + c.blockSize <= signalLength; start += c.blockSize)
                {
                    // The sub-block points into bandSignal, so each processed block is already
                    // where the final comparison reads it.
                    auto block = juce::dsp::AudioBlock<float> (bandSignal).getSubBlock ((size_t) start, (size_t) c.blockSize);
                    const auto detectorBlock = juce::dsp::AudioBlock<const float> (detector).getSubBlock ((size_t) start, (size_t) c.blockSize);
                    // The detector signal is const and process takes writable blocks, so each
                    // block is copied first.
                    juce::AudioBuffer<float> detectorCopy (channels, c.blockSize);
                    for (int ch = 0; ch < channels; ++ch)
                        detectorCopy.copyFrom (ch, 0, detectorBlock.getChannelPointer ((size_t) ch), c.blockSize);
                    kept.process (block, juce::dsp::AudioBlock<float> (detectorCopy));
                }

                expectClose (running.bands[(size_t) b], bandSignal, length);
            }
        }
    });
}

// A host that prepares again at another rate: the shared crossover takes the bands'
// redesigned coefficients, although no cutoff moved.
TEST_F (BandFilteringFixture, APreparationAtAnotherRatePlaysTheNewDesign)
{
    const auto& c = filterCases[0];
    const auto length = signalLength / c.blockSize * c.blockSize;

    EveryInstructionSet::run ([&]
    {
        // The callback runs before render's own preparation, so 96 kHz comes first and the case's
        // 48 kHz second. Four blocks of noise in between leave the filters with coefficients and
        // memories from the old rate.
        const auto rendered = render (c, true, [&]
        {
            prepare (96000.0, c.blockSize);
            juce::AudioBuffer<float> block (c.channels, c.blockSize);
            juce::MidiBuffer midi;

            for (int i = 0; i < 4; ++i)
            {
                for (int ch = 0; ch < c.channels; ++ch)
                    block.copyFrom (ch, 0, input, ch, i * c.blockSize, c.blockSize);
                processor->processBlock (block, midi);
            }
        });

        for (int b = 0; b < numBands; ++b)
        {
            SCOPED_TRACE (b);
            // The expected bands come from a fresh chain at the second rate, so anything left over
            // from the 96 kHz run would show as a difference.
            expectClose (rendered.bands[(size_t) b],
                         filterInBlocks (reference::crossover (b, appliedCutoffs, c.rate), input, c.channels, c.blockSize), length);
        }
    });
}

// Snapping memories at 1e-8 at the end of every block used to silence the lowest band
// in hosts that play very short blocks.
TEST_F (BandFilteringFixture, TheLowestBandSoundsTheSameInSingleSampleBlocks)
{
    auto c = filterCases[0];
    // The processor is compared with itself here, 512 samples against one sample at a time, with
    // no reference chain in between.
    const auto longBlocks = render (c, true);
    c.blockSize = 1;
    const auto single = render (c, true);

    // The long blocks end at 5632 samples, so the comparison stops there although the single
    // samples fill all 6000.
    expectClose (single.bands[0], longBlocks.bands[0], signalLength / 512 * 512);
}
} // namespace
