#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "DynamicFilter.h"
#include "../support/AllocationCounter.h"
#include "../support/Signals.h"

#include <complex>
#include <thread>

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double defaultCutoffs[] = { 60.0, 350.0, 1500.0, 7000.0 };
// Channels of a test sine start this many radians apart, so they differ.
constexpr double channelPhase = 0.4;

using zov_test::dftMagnitude;
using zov_test::logFrequencies;
using zov_test::makeSine;
using zov_test::maxDifference;

// One second-order Butterworth section (Q = 1/sqrt 2) designed in double under the
// bilinear transform, as the filters design and store their coefficients.
double sectionMagnitude (bool highPass, double f, double cutoff, double fs)
{
    const auto k = std::tan (pi * cutoff / fs);
    const auto n = highPass ? k : 1.0 / k;
    const auto c = 1.0 / (1.0 + std::sqrt (2.0) * n + n * n);
    const double b[] = { c, highPass ? -2.0 * c : 2.0 * c, c };
    const double a[] = { 1.0, 2.0 * c * (highPass ? n * n - 1.0 : 1.0 - n * n), c * (1.0 - std::sqrt (2.0) * n + n * n) };
    const auto z = std::polar (1.0, -2.0 * pi * f / fs);
    return std::abs ((b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z));
}

// A fourth-order Linkwitz-Riley edge: two identical sections.
double lowPassMagnitude (double f, double cutoff, double fs) { return std::pow (sectionMagnitude (false, f, cutoff, fs), 2.0); }
double highPassMagnitude (double f, double cutoff, double fs) { return std::pow (sectionMagnitude (true, f, cutoff, fs), 2.0); }

// The crossover's design: a high-pass at the lower cutoff, low-passes at every cutoff
// from the upper one up; the all-passes below do not change the magnitude.
double expectedBandMagnitude (int band, double f, double fs)
{
    auto magnitude = 1.0;

    if (band > 0)
        magnitude *= highPassMagnitude (f, defaultCutoffs[band - 1], fs);

    for (int k = band; k < 4; ++k)
        magnitude *= lowPassMagnitude (f, defaultCutoffs[k], fs);

    return magnitude;
}

template <typename Fn>
void forEachDynamicsProcessor (DynamicFilter& band, Fn&& fn)
{
    for (int i = 0; i < 2; ++i)
        fn (band.getCompressor().getProcessor (i));
}

/** One band driven the way the processor drives it: the main block is the signal
    after the input stages, the dry block a copy of it, and the detector input the
    side chain when there is one, else the main block. */
struct BandRig
{
    BandRig (int index, double rate, int block, int channels, int sidechainChannelCount = 0)
        : sampleRate (rate), blockSize (block), numChannels (channels), sidechainChannels (sidechainChannelCount)
    {
        crossfade.setSize (std::max (channels, sidechainChannels), blockSize);
        main.setSize (channels, blockSize);
        dry.setSize (channels, blockSize);
        sidechain.setSize (std::max (1, sidechainChannels), blockSize);
        band = std::make_unique<DynamicFilter> (index, crossfade);
        band->prepare (juce::dsp::ProcessSpec { rate, (juce::uint32) block, (juce::uint32) channels },
                       juce::dsp::ProcessSpec { rate, (juce::uint32) block, (juce::uint32) sidechainChannels });
    }

    /** Processes one block of n samples starting at `start`. Returns the band buffer;
        the main block after processing stays in `main`. */
    void processBlock (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>* sidechainInput, int start, int n)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            main.copyFrom (c, 0, input, std::min (c, input.getNumChannels() - 1), start, n);
            dry.copyFrom (c, 0, main, c, 0, n);
        }

        juce::dsp::AudioBlock<float> mainBlock (main.getArrayOfWritePointers(), (size_t) numChannels, (size_t) n);
        juce::dsp::AudioBlock<float> dryBlock (dry.getArrayOfWritePointers(), (size_t) numChannels, (size_t) n);
        auto detectorBlock = mainBlock;

        if (sidechainInput != nullptr && sidechainChannels > 0)
        {
            for (int c = 0; c < sidechainChannels; ++c)
                sidechain.copyFrom (c, 0, *sidechainInput, c, start, n);
            detectorBlock = juce::dsp::AudioBlock<float> (sidechain.getArrayOfWritePointers(), (size_t) sidechainChannels, (size_t) n);
        }

        band->process (mainBlock, dryBlock, detectorBlock);
    }

    /** Runs the whole input and collects the band output, or the main block in the
        key-listen state. */
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>* sidechainInput = nullptr)
    {
        juce::AudioBuffer<float> output (numChannels, input.getNumSamples());

        for (int start = 0; start < input.getNumSamples(); start += blockSize)
        {
            const auto n = std::min (blockSize, input.getNumSamples() - start);
            processBlock (input, sidechainInput, start, n);
            const auto& source = band->getBandState() == DynamicFilter::keyListenState ? main : band->getBandBuffer();

            for (int c = 0; c < numChannels; ++c)
                output.copyFrom (c, start, source, c, 0, n);
        }

        return output;
    }

    // The dynamics processors start above 0 dB; let them settle on silence.
    void warmUp (double seconds = 0.5)
    {
        juce::AudioBuffer<float> silence (numChannels, (int) (seconds * sampleRate));
        silence.clear();
        run (silence);
    }

    double sampleRate;
    int blockSize, numChannels, sidechainChannels;
    juce::AudioBuffer<float> crossfade, main, dry, sidechain;
    std::unique_ptr<DynamicFilter> band;
};

//==============================================================================
TEST (DynamicFilterTest, BandsMatchTheirCrossoverDesignAndSumFlat)
{
    // Low cutoffs at high rates are the hard case: float filter memories put the sum
    // 0.011 dB off around the 60 Hz crossover at 96 kHz; hence the dense points there.
    auto frequencies = logFrequencies (20.0, 20000.0, 40);
    for (double f = 40.0; f <= 120.0; f += 5.0)
        frequencies.push_back (f);

    for (const auto fs : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (fs);
        const int length = 32768;
        juce::AudioBuffer<float> impulse (2, length);
        impulse.clear();
        impulse.setSample (0, 0, 1.0f);
        impulse.setSample (1, 0, 1.0f);

        std::vector<double> sum ((size_t) length, 0.0);

        for (int b = 0; b < 5; ++b)
        {
            SCOPED_TRACE (b);
            BandRig rig (b, fs, 512, 2);
            rig.warmUp();
            const auto out = rig.run (impulse);

            std::vector<double> response ((size_t) length);
            for (int i = 0; i < length; ++i)
            {
                response[(size_t) i] = out.getSample (0, i);
                sum[(size_t) i] += out.getSample (0, i);
                ASSERT_EQ (out.getSample (0, i), out.getSample (1, i));
            }

            // What is left is the snapping of filter memories below 1e-8 to zero at block
            // ends, which cuts the impulse responses' tails (7e-8 with a single block).
            for (auto f : frequencies)
                EXPECT_NEAR (dftMagnitude (response, f, fs), expectedBandMagnitude (b, f, fs), 2.0e-5) << f << " Hz";
        }

        for (auto f : frequencies)
            EXPECT_NEAR (20.0 * std::log10 (dftMagnitude (sum, f, fs)), 0.0, 0.01) << f << " Hz";
    }
}

TEST (DynamicFilterTest, StatesAndSourcesChooseWhatTheBandOutputs)
{
    // Band 2 (350 - 1500 Hz). The dry input and the side chain carry different tones,
    // so the output shows which one the detector read.
    constexpr double fs = 48000.0;
    const auto input = makeSine (2, 4096, 900.0, fs, 0.5f, channelPhase);
    const auto other = makeSine (2, 4096, 600.0, fs, 0.3f, channelPhase);

    // Reference detector: the band's own range, built from plain filters.
    auto detectorReference = [&] (const juce::AudioBuffer<float>& signal, int channels)
    {
        juce::AudioBuffer<float> xfade (2, 512), out (channels, signal.getNumSamples());
        const juce::dsp::ProcessSpec spec { fs, 4096, (juce::uint32) channels };
        zov::MultiStateFilter<false> hp (zov::MSFilterType::ButterworthHighPass, 350.0f, 0.707f, 1.0f, 2, 2, spec, xfade);
        zov::MultiStateFilter<false> lp (zov::MSFilterType::ButterworthLowPass, 1500.0f, 0.707f, 1.0f, 2, 2, spec, xfade);
        hp.prepare (spec);
        lp.prepare (spec);
        for (int c = 0; c < channels; ++c)
            out.copyFrom (c, 0, signal, c, 0, signal.getNumSamples());
        juce::dsp::AudioBlock<float> block (out);
        hp.process (block);
        lp.process (block);
        return out;
    };

    // The crossover alone: a ratio-1 band at unity gain.
    BandRig crossoverRig (2, fs, 256, 2);
    crossoverRig.warmUp();
    const auto crossoverOutput = crossoverRig.run (input);

    struct Case
    {
        const char* name;
        int state, source, sidechainChannels;
        bool feedSidechain;
        enum { crossover, detectorOfInput, detectorOfSidechain, detectorOfMonoSidechain } expected;
    };

    const Case cases[] = {
        { "bypassed or muted", DynamicFilter::bypassState, DynamicFilter::bandSource, 0, false, Case::crossover },
        { "bypassed, side chain source", DynamicFilter::bypassState, DynamicFilter::sidechainSource, 2, true, Case::crossover },
        { "key-listen, band source", DynamicFilter::keyListenState, DynamicFilter::bandSource, 2, true, Case::detectorOfInput },
        { "key-listen, input source", DynamicFilter::keyListenState, DynamicFilter::inputSource, 2, true, Case::detectorOfInput },
        { "key-listen, side chain", DynamicFilter::keyListenState, DynamicFilter::sidechainSource, 2, true, Case::detectorOfSidechain },
        { "key-listen, mono side chain", DynamicFilter::keyListenState, DynamicFilter::sidechainSource, 1, true, Case::detectorOfMonoSidechain },
        { "key-listen, side chain source without one", DynamicFilter::keyListenState, DynamicFilter::sidechainSource, 0, false, Case::detectorOfInput },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        BandRig rig (2, fs, 256, 2, testCase.sidechainChannels);
        // Heavy compression and gain that a correct bypass or listen must not apply.
        forEachDynamicsProcessor (*rig.band, [] (auto& p) { p.setThreshold (-60.0f); p.setRatio (8.0f); p.setAttack (0.0f); });
        rig.band->setBandGain (0.25f);
        rig.band->setDetectorSource (testCase.source);
        rig.band->setBandState (testCase.state);

        // In the processor the detector filters follow the source: INPUT keeps them at
        // the band's range here so that the reference holds for both.
        const auto output = rig.run (input, testCase.feedSidechain ? &other : nullptr);

        juce::AudioBuffer<float> expected;
        switch (testCase.expected)
        {
            case Case::crossover: expected = crossoverOutput; break;
            case Case::detectorOfInput: expected = detectorReference (input, 2); break;
            case Case::detectorOfSidechain: expected = detectorReference (other, 2); break;
            case Case::detectorOfMonoSidechain:
            {
                const auto mono = detectorReference (other, 1);
                expected.setSize (2, mono.getNumSamples());
                expected.copyFrom (0, 0, mono, 0, 0, mono.getNumSamples());
                expected.copyFrom (1, 0, mono, 0, 0, mono.getNumSamples());
                break;
            }
        }

        EXPECT_LT (maxDifference (output, expected), 1.0e-5f);
    }
}

TEST (DynamicFilterTest, ASourceSwitchStartsTheDetectorFromSilence)
{
    // A key-listened band outputs its detector signal. After a switch it must equal a
    // freshly prepared band that has only ever been fed the new source, from the same
    // sample on: nothing of the old source may ring on in the detector filters.
    constexpr double fs = 48000.0;
    constexpr int block = 256, before = 4, after = 4;
    const auto input = makeSine (2, block * (before + after), 900.0, fs, 0.9f, channelPhase);
    const auto sidechain = makeSine (2, block * (before + after), 600.0, fs, 0.3f, channelPhase);

    auto tail = [&] (const juce::AudioBuffer<float>& signal)
    {
        juce::AudioBuffer<float> result (2, block * after);
        for (int c = 0; c < 2; ++c)
            result.copyFrom (c, 0, signal, c, block * before, block * after);
        return result;
    };

    struct Switch
    {
        int from, to;
    };

    for (const auto& [from, to] : { Switch { DynamicFilter::bandSource, DynamicFilter::sidechainSource },
                                    Switch { DynamicFilter::sidechainSource, DynamicFilter::inputSource },
                                    Switch { DynamicFilter::inputSource, DynamicFilter::sidechainSource },
                                    Switch { DynamicFilter::sidechainSource, DynamicFilter::bandSource } })
    {
        SCOPED_TRACE (juce::String (from) + " -> " + juce::String (to));

        BandRig switched (2, fs, block, 2, 2);
        switched.band->setBandState (DynamicFilter::keyListenState);
        switched.band->setDetectorSource (from);
        for (int b = 0; b < before; ++b)
            switched.processBlock (input, &sidechain, b * block, block);

        switched.band->setDetectorSource (to);
        juce::AudioBuffer<float> output (2, block * after);
        for (int b = 0; b < after; ++b)
        {
            switched.processBlock (input, &sidechain, (before + b) * block, block);
            for (int c = 0; c < 2; ++c)
                output.copyFrom (c, b * block, switched.main, c, 0, block);
        }

        BandRig fresh (2, fs, block, 2, 2);
        fresh.band->setBandState (DynamicFilter::keyListenState);
        fresh.band->setDetectorSource (to);
        const auto newSidechain = tail (sidechain);
        const auto expected = fresh.run (tail (input), &newSidechain);

        EXPECT_EQ (maxDifference (output, expected), 0.0f);
    }
}

TEST (DynamicFilterTest, DifferenceModeFadesInAndOutOverOneBlock)
{
    constexpr double fs = 48000.0;
    constexpr int block = 256;
    const auto input = makeSine (2, block * 6, 900.0, fs, 0.5f, channelPhase);

    BandRig reference (2, fs, block, 2);
    BandRig rig (2, fs, block, 2);
    reference.warmUp();
    rig.warmUp();
    const auto expected = reference.run (input);

    // Ratio 1: processed minus unprocessed is silence, so the output is the band
    // faded by (1 - i/N) when switching on and by i/N when switching off.
    struct Step
    {
        bool difference;
        std::function<float (int)> factor;
    };

    const Step steps[] = {
        { false, [] (int) { return 1.0f; } },
        { true, [] (int i) { return 1.0f - (float) i / block; } },
        { true, [] (int) { return 0.0f; } },
        { false, [] (int i) { return (float) i / block; } },
        { false, [] (int) { return 1.0f; } },
        { true, [] (int i) { return 1.0f - (float) i / block; } },
    };

    for (int s = 0; s < (int) std::size (steps); ++s)
    {
        SCOPED_TRACE (s);
        rig.band->setDifferenceMode (steps[s].difference);
        rig.processBlock (input, nullptr, s * block, block);

        float worst = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
                worst = std::max (worst, std::abs (rig.band->getBandBuffer().getSample (c, i)
                                                   - steps[s].factor (i) * expected.getSample (c, s * block + i)));
        EXPECT_LT (worst, 1.0e-5f);
    }
}

TEST (DynamicFilterTest, CompressingASteadySineSettlesOnTheStaticCurve)
{
    // Threshold -20 dB, ratio 4, a -8 dB tone: (1/4 - 1) x 12 = -9 dB once settled.
    // Attack and release 10 ms: the gain covers 1 - 1/e of the way in 10 ms.
    constexpr double fs = 48000.0;
    constexpr int block = 128;
    const auto amplitude = juce::Decibels::decibelsToGain (-8.0f);
    const auto input = makeSine (2, (int) (0.3 * fs), 1000.0, fs, amplitude, channelPhase);

    auto makeRig = [&] (float ratio)
    {
        auto rig = std::make_unique<BandRig> (2, fs, block, 2);
        // Detector wide open so it sees the tone's full level.
        rig->band->setDetectorSource (DynamicFilter::inputSource);
        rig->band->getDetectorFilter (0).setFrequency (20.0f);
        rig->band->getDetectorFilter (1).setFrequency (20000.0f);
        forEachDynamicsProcessor (*rig->band, [ratio] (auto& p)
                                  { p.setThreshold (-20.0f); p.setRatio (ratio); p.setAttack (10.0f); p.setRelease (10.0f); });
        rig->warmUp();
        return rig;
    };

    auto compressing = makeRig (4.0f);
    auto unity = makeRig (1.0f);
    const auto compressed = compressing->run (input);
    const auto uncompressed = unity->run (input);

    // Gain in dB around time t, from samples where the tone is well away from zero.
    auto gainAround = [&] (double seconds)
    {
        const auto centre = (int) (seconds * fs);
        double sum = 0.0;
        int count = 0;
        for (int i = centre - 24; i < centre + 24; ++i)
            if (std::abs (uncompressed.getSample (0, i)) > 0.1f)
            {
                sum += 20.0 * std::log10 (compressed.getSample (0, i) / uncompressed.getSample (0, i));
                ++count;
            }
        return sum / count;
    };

    EXPECT_NEAR (gainAround (0.010), -9.0 * (1.0 - std::exp (-1.0)), 0.5);
    EXPECT_NEAR (gainAround (0.25), -9.0, 0.4);

    // Both channels get the same (linked) gain.
    const auto i = (int) (0.25 * fs);
    EXPECT_NEAR (compressed.getSample (1, i) / uncompressed.getSample (1, i),
                 compressed.getSample (0, i) / uncompressed.getSample (0, i), 1.0e-3);
}

TEST (DynamicFilterTest, FrequencyResponseIsTheDetectorFiltersProduct)
{
    constexpr double fs = 48000.0;
    juce::AudioBuffer<float> xfade (2, 512);
    zov::FilterResponsePlotter plotter;
    plotter.setPixelWidth (400);

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        DynamicFilter band (b, xfade);
        band.prepare (juce::dsp::ProcessSpec { fs, 512, 2 }, juce::dsp::ProcessSpec { fs, 512, 0 });

        plotter.resetMagnitudes();
        band.getFrequencyResponse (plotter);

        for (int i = 0; i < plotter.getNumPoints(); ++i)
        {
            const auto f = plotter.getFrequencies()[i];
            auto expected = 1.0;
            if (b > 0)
                expected *= highPassMagnitude (f, defaultCutoffs[b - 1], fs);
            if (b < 4)
                expected *= lowPassMagnitude (f, defaultCutoffs[b], fs);
            ASSERT_NEAR (plotter.getMagnitudes()[i], expected, 1.0e-6) << f << " Hz";
        }
    }
}

TEST (DynamicFilterTest, PlotterDrawsTheDetectorResponseOfRegisteredBands)
{
    // A plot's combined curve over a registered band equals the band's own response.
    constexpr double fs = 48000.0;
    juce::AudioBuffer<float> xfade (2, 512);
    DynamicFilter band (3, xfade);
    band.prepare (juce::dsp::ProcessSpec { fs, 512, 2 }, juce::dsp::ProcessSpec { fs, 512, 0 });

    zov::FilterResponsePlotter plotter, reference;
    const juce::ScopedLock pausedWorker (plotter.getWorker().getPassLock());
    band.addToFilterPlotter (plotter);
    ASSERT_EQ (plotter.getNumFilters(), 2u);

    plotter.setClipperRectangles ({ 0, 0, 300, 100 }, { 0, 0, 300, 100 });
    plotter.markNeedsUpdate();
    plotter.updatePaths();

    reference.setPixelWidth (300);
    reference.resetMagnitudes();
    band.getFrequencyResponse (reference);

    ASSERT_EQ (plotter.getNumPoints(), reference.getNumPoints());
    for (int i = 0; i < plotter.getNumPoints(); ++i)
        ASSERT_DOUBLE_EQ (plotter.getMagnitudes()[i], reference.getMagnitudes()[i]) << i;

    // Not flat: the band's range is 1500 .. 7000 Hz.
    EXPECT_LT (plotter.getMagnitudes()[0], 1.0e-3);
}

TEST (DynamicFilterTest, ProcessingNeverAllocates)
{
    constexpr double fs = 48000.0;
    constexpr int block = 256;
    BandRig rig (0, fs, block, 2, 2);
    const auto input = makeSine (2, block, 100.0, fs, 0.5f, channelPhase);
    const auto sidechain = makeSine (2, block, 80.0, fs, 0.5f, channelPhase);

    // Type changes are designed on the message thread (allocating) before the count.
    rig.band->getDetectorFilter (0).changeFilterType (zov::MSFilterType::ButterworthHighPass);

    zov_test::AllocationCounter counter;

    // Each new source is applied, clearing the detector filters, inside a counted block.
    for (int source : { 1, 3, 2, 3, 1 })
        for (int state : { 0, 1, 3, 0 })
            for (bool difference : { true, false })
            {
                rig.band->setDetectorSource (source);
                rig.band->setBandState (state);
                rig.band->setDifferenceMode (difference);
                rig.band->setStereoMode ((source + state) % 6);
                rig.band->setBandGain (difference ? 0.5f : 1.0f);
                rig.band->getDetectorFilter (1).setFrequency (difference ? 300.0f : 400.0f);
                rig.processBlock (input, &sidechain, 0, block);
                rig.processBlock (input, &sidechain, 0, block / 2);
            }

    EXPECT_EQ (counter.count(), 0u);
}

TEST (DynamicFilterTest, ANarrowDetectorInputNeverLeavesStaleChannels)
{
    // Prepared for a stereo side chain, then handed a mono one: the second detector
    // channel repeats the first instead of holding old samples.
    constexpr double fs = 48000.0;
    BandRig rig (2, fs, 256, 2, 2);
    rig.band->setDetectorSource (DynamicFilter::sidechainSource);
    rig.band->setBandState (DynamicFilter::keyListenState);

    const auto loud = makeSine (2, 256, 900.0, fs, 0.9f, channelPhase);
    rig.run (loud, &loud);

    juce::AudioBuffer<float> mono (1, 256);
    mono.clear();
    juce::AudioBuffer<float> main (2, 256), dry (2, 256);
    main.clear();
    dry.clear();
    juce::dsp::AudioBlock<float> mainBlock (main), dryBlock (dry), detectorBlock (mono);

    for (int i = 0; i < 20; ++i)
        rig.band->process (mainBlock, dryBlock, detectorBlock);

    EXPECT_LT (main.getMagnitude (1, 0, 256), 1.0e-4f);
    EXPECT_LT (main.getMagnitude (0, 0, 256), 1.0e-4f);
}

TEST (DynamicFilterTest, SwitchingSourceAndStereoModeWhileProcessingIsSafe)
{
    constexpr double fs = 48000.0;
    constexpr int block = 64;
    BandRig rig (0, fs, block, 2, 1);
    const auto input = makeSine (2, block, 200.0, fs, 0.5f, channelPhase);
    const auto sidechain = makeSine (1, block, 100.0, fs, 0.5f, channelPhase);

    std::atomic<bool> done { false }, finite { true };
    std::thread audio ([&]
                       {
                           for (int i = 0; i < 20000; ++i)
                           {
                               rig.processBlock (input, &sidechain, 0, block - (i % 3));
                               const auto& out = rig.band->getBandState() == DynamicFilter::keyListenState ? rig.main : rig.band->getBandBuffer();
                               for (int c = 0; c < out.getNumChannels(); ++c)
                                   if (! std::isfinite (out.getMagnitude (c, 0, block - (i % 3))))
                                       finite = false;
                           }
                           done = true;
                       });

    juce::Random random (7);
    int switches = 0;

    while (! done.load())
    {
        rig.band->setDetectorSource (1 + random.nextInt (3));
        rig.band->setStereoMode (random.nextInt (6));
        rig.band->setBandState (random.nextBool() ? 0 : (random.nextBool() ? 1 : 3));
        rig.band->setDifferenceMode (random.nextBool());
        rig.band->getDetectorFilter (1).setFrequency (100.0f + (float) random.nextInt (2000));

        // The edge band's outer detector filter changes type with the source.
        if (++switches % 50 == 0)
            rig.band->getDetectorFilter (0).changeFilterType (random.nextBool() ? zov::MSFilterType::ButterworthHighPass
                                                                                 : zov::MSFilterType::AllPassButterworth);
    }

    audio.join();
    EXPECT_TRUE (finite.load());
    EXPECT_GT (switches, 1000);
}
} // namespace
