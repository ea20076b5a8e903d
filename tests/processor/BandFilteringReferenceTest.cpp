#include "ProcessorFixture.h"

#include "../dsp/reference/ReferenceBandFiltering.h"

namespace
{
using quillon_test::ProcessorFixture;

constexpr int numBands = QuillonAudioProcessor::numBands;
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

constexpr std::array<float, 4> defaults { 60.0f, 350.0f, 1500.0f, 7000.0f };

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

float sourceHighpass (int band) { return 40.0f + 70.0f * (float) band; }
float sourceLowpass (int band) { return 3000.0f + 2500.0f * (float) band; }

/** What the processor left in its band and detector buffers, block after block. */
struct Rendered
{
    std::vector<juce::AudioBuffer<float>> bands, detectors;
    juce::AudioBuffer<float> output;
};

struct BandFilteringFixture : ProcessorFixture
{
    juce::AudioBuffer<float> input = zov_test::makeNoise (2, signalLength, 0.5f, 11);
    juce::AudioBuffer<float> sidechain = zov_test::makeNoise (2, signalLength, 0.3f, 12);
    std::array<double, 4> appliedCutoffs {};

    /** A fresh processor set up for the case; every band bypassed (the band buffers
        then hold the crossover's output) or every band running (the detectors run). */
    Rendered render (const FilterCase& c, bool bypassed)
    {
        processor = std::make_unique<QuillonAudioProcessor> (settingsFolder.folder);

        using Set = juce::AudioChannelSet;
        const auto mainSet = c.channels == 1 ? Set::mono() : Set::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = { mainSet, c.sidechainChannels == 0 ? Set::disabled() : Set::canonicalChannelSet (c.sidechainChannels) };
        layout.outputBuses = { mainSet };
        EXPECT_TRUE (processor->setBusesLayout (layout));

        for (int k = 0; k < 4; ++k)
        {
            set (cutoffNames[(size_t) k], c.cutoffs[(size_t) k]);
            appliedCutoffs[(size_t) k] = get (cutoffNames[(size_t) k]);
        }

        for (int b = 0; b < numBands; ++b)
        {
            bandTree (b).setProperty (sourceHighpassCutoffIdt, sourceHighpass (b), nullptr);
            bandTree (b).setProperty (sourceLowpassCutoffIdt, sourceLowpass (b), nullptr);
            bandTree (b).setProperty (detectorSourceIdt, c.source, nullptr);
            set (id (b, "_bypass"), bypassed ? 1.0f : 0.0f);
        }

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
            result.detectors.emplace_back (band (b).getDetectorChannels (c.source), signalLength);
        }

        for (int start = 0; start + c.blockSize <= signalLength; start += c.blockSize)
        {
            for (int ch = 0; ch < c.channels; ++ch)
                block.copyFrom (ch, 0, input, ch, start, c.blockSize);
            for (int ch = 0; ch < c.sidechainChannels; ++ch)
                block.copyFrom (c.channels + ch, 0, sidechain, ch, start, c.blockSize);

            processor->processBlock (block, midi);

            for (int ch = 0; ch < c.channels; ++ch)
                result.output.copyFrom (ch, start, block, ch, 0, c.blockSize);

            for (int b = 0; b < numBands; ++b)
            {
                for (int ch = 0; ch < c.channels; ++ch)
                    result.bands[(size_t) b].copyFrom (ch, start, band (b).getBandBuffer(), ch, 0, c.blockSize);

                if (! bypassed)
                    for (int ch = 0; ch < result.detectors[(size_t) b].getNumChannels(); ++ch)
                        result.detectors[(size_t) b].copyFrom (ch, start, band (b).getDetectorBuffer(), ch, 0, c.blockSize);
            }
        }

        return result;
    }

    /** The reference chain over `source` in the case's blocks. */
    static juce::AudioBuffer<float> filterInBlocks (reference::Chain chain, const juce::AudioBuffer<float>& source,
                                                    int numChannels, int blockSize)
    {
        juce::AudioBuffer<float> result (numChannels, signalLength);
        result.clear();

        for (int ch = 0; ch < numChannels; ++ch)
            result.copyFrom (ch, 0, source, std::min (ch, source.getNumChannels() - 1), 0, signalLength);

        for (int start = 0; start + blockSize <= signalLength; start += blockSize)
        {
            juce::AudioBuffer<float> block (result.getArrayOfWritePointers(), numChannels, start, blockSize);
            chain.process (block.getArrayOfWritePointers(), numChannels, blockSize);
        }

        return result;
    }

    reference::Chain referenceDetector (const FilterCase& c, int b) const
    {
        if (c.source != DynamicFilter::bandSource)
            return reference::detector (sourceHighpass (b), sourceLowpass (b), c.rate, false, false);

        const auto highPass = b == 0 ? 10.0 : appliedCutoffs[(size_t) b - 1];
        const auto lowPass = b == numBands - 1 ? 20000.0 : appliedCutoffs[(size_t) b];
        return reference::detector (highPass, lowPass, c.rate, b == 0, b == numBands - 1);
    }

    void checkEveryCase();

    /** -120 dB below the reference's own peak. */
    static void expectClose (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected, int length)
    {
        ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
        const auto peak = expected.getMagnitude (0, length);
        ASSERT_GT (peak, 0.0f);
        EXPECT_LE (zov_test::maxDifference (actual, expected, 0, length), 1.0e-6f * peak);
    }
};

/** Runs the test body on the SSE2 loops and, where the processor has them, on the
    AVX2 ones, leaving the automatic choice behind. */
struct BothLaneWidths
{
    template <typename Fn>
    static void run (Fn&& fn)
    {
        for (const auto wide : { false, true })
        {
            if (wide && ! zov::WideLanes::isSupported())
                continue;

            SCOPED_TRACE (wide ? "AVX2 loops" : "SSE2 loops");
            zov::WideLanes::setEnabled (wide);
            fn();
        }

        zov::WideLanes::setEnabled (true);
    }
};

TEST_F (BandFilteringFixture, BandsAndDetectorsMatchTheReferenceChains)
{
    BothLaneWidths::run ([this] { checkEveryCase(); });
}

void BandFilteringFixture::checkEveryCase()
{
    for (const auto& c : filterCases)
    {
        SCOPED_TRACE (c.name);
        const auto length = signalLength / c.blockSize * c.blockSize;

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

            for (int ch = 0; ch < c.channels; ++ch)
                sum.addFrom (ch, 0, expected, ch, 0, signalLength);
        }

        expectClose (crossover.output, sum, length);

        const auto running = render (c, false);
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

// Snapping memories at 1e-8 at the end of every block used to silence the lowest band
// in hosts that play very short blocks.
TEST_F (BandFilteringFixture, TheLowestBandSoundsTheSameInSingleSampleBlocks)
{
    auto c = filterCases[0];
    const auto longBlocks = render (c, true);
    c.blockSize = 1;
    const auto single = render (c, true);

    expectClose (single.bands[0], longBlocks.bands[0], signalLength / 512 * 512);
}
} // namespace
