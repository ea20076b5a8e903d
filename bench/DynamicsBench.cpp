#include <zov_tools/include_zov_tools.h>

#include <benchmark/benchmark.h>

#include <array>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

struct StereoSignal
{
    juce::AudioBuffer<float> band { 2, blockSize }, detector { 2, blockSize };

    StereoSignal()
    {
        juce::Random random (7);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                detector.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * 0.7f);
    }
};

// One call of process (band, detector) per block of the stereo signal, band cleared first.
template <typename Process>
void timeBlocks (benchmark::State& state, Process&& process)
{
    StereoSignal signal;

    for (auto _ : state)
    {
        signal.band.clear();
        juce::dsp::AudioBlock<float> band (signal.band), detector (signal.detector);
        process (band, detector);
        benchmark::DoNotOptimize (signal.band.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

void configure (zov::DynamicsProcessor& processor, float rmsMs)
{
    processor.setThreshold (-24.0f);
    processor.setRatio (4.0f);
    processor.setAttack (5.0f);
    processor.setRelease (80.0f);
    processor.setHold (2.0f);
    processor.setPunch (1.0f);
    processor.setPunchEnabled (true);
    processor.setRmsWindow (rmsMs);
}

// Cost per stereo sample of one band's gain computer; the argument is the RMS window in ms.
void BM_DynamicsProcessorStereo (benchmark::State& state)
{
    zov::DynamicsProcessor processor;
    configure (processor, (float) state.range (0));
    processor.prepare (sampleRate, blockSize);
    timeBlocks (state, [&] (auto& band, auto& detector) { processor.process (band, detector); });
}
BENCHMARK (BM_DynamicsProcessorStereo)->Arg (0)->Arg (10);

// The same through the band's linked stereo compressor (crossfade map walk included).
void BM_StereoCompressorLinked (benchmark::State& state)
{
    zov::StereoCompressor<true> compressor;
    for (int i = 0; i < 2; ++i)
        configure (compressor.getProcessor (i), (float) state.range (0));
    compressor.prepare (juce::dsp::ProcessSpec { sampleRate, (juce::uint32) blockSize, 2 });
    timeBlocks (state, [&] (auto& band, auto& detector) { compressor.process (band, detector); });
}
BENCHMARK (BM_StereoCompressorLinked)->Arg (0)->Arg (10);
} // namespace

/** Five bands' linked stereo compressors with the plug-in's default ballistics and
    thresholds at -40 dB, each fed its own noise-like detector, at 48 kHz. The band
    signals are the detector signals themselves, laid out in full so that the profiled
    loop only walks blocks. */
struct FiveBandCompressors
{
    static constexpr int numBands = 5;
    static constexpr int profiledSamples = 3 * (int) sampleRate;

    explicit FiveBandCompressors (bool wideVectors)
    {
        // The gain computers take the lane choice when they are prepared.
        const zov::InstructionSets::ScopedChoice lanes (wideVectors ? zov::InstructionSet::avx2 : zov::InstructionSet::sse2);

        for (int b = 0; b < numBands; ++b)
        {
            auto& compressor = compressors[(size_t) b];

            for (int i = 0; i < zov::StereoCompressor<true>::numProcessors; ++i)
            {
                auto& p = compressor.getProcessor (i);
                p.setThreshold (-40.0f);
                p.setRatio (4.0f);
                p.setAttack (0.1f);
                p.setRelease (200.0f);
                p.setPunch (0.1f);
                p.setPunchEnabled (true);
            }

            compressor.prepare (juce::dsp::ProcessSpec { sampleRate, (juce::uint32) blockSize, 2 });

            // Smoothed noise, duller and quieter towards the low bands, like band-split material.
            auto& detector = detectors[(size_t) b];
            detector.setSize (2, profiledSamples);
            juce::Random random (17 + b);
            const auto smoothing = 0.15f * (float) (numBands - b);
            for (int ch = 0; ch < 2; ++ch)
            {
                float state = 0.0f;
                for (int i = 0; i < profiledSamples; ++i)
                {
                    state += (random.nextFloat() * 2.0f - 1.0f - state) * (1.0f - smoothing);
                    detector.setSample (ch, i, state * (0.6f - 0.1f * (float) b));
                }
            }

            bands[(size_t) b].makeCopyOf (detector);
        }
    }

    void render (int numSamples)
    {
        for (int start = 0; start + blockSize <= numSamples; start += blockSize)
            for (size_t b = 0; b < numBands; ++b)
            {
                auto band = juce::dsp::AudioBlock<float> (bands[b]).getSubBlock ((size_t) start, blockSize);
                auto detector = juce::dsp::AudioBlock<float> (detectors[b]).getSubBlock ((size_t) start, blockSize);
                compressors[b].process (band, detector);
            }
    }

    [[gnu::noinline]] void profiledRender() { render (profiledSamples); }

    std::array<zov::StereoCompressor<true>, numBands> compressors;
    std::array<juce::AudioBuffer<float>, numBands> detectors, bands;
};

void profileGainComputers (benchmark::State& state, bool wideVectors)
{
    FiveBandCompressors fixture (wideVectors);
    fixture.render ((int) sampleRate / 2); // first-block work outside the count

    for (auto _ : state)
        fixture.profiledRender();

    state.counters["profiled_units"] = FiveBandCompressors::profiledSamples;
}

// For instruction counts of the gain computers alone, e.g.
//   valgrind --tool=callgrind --toggle-collect='*profiledRender*'
//       quillon_bench --benchmark_filter=gainComputersProfile
// then divide the collected instructions by profiled_units (stereo samples).
void gainComputersProfile (benchmark::State& state) { profileGainComputers (state, true); }
BENCHMARK (gainComputersProfile)->Iterations (1)->Unit (benchmark::kMillisecond);

// The same with the baseline build of the vector passes: what hosts without AVX2 run.
void gainComputersBaselineVectorsProfile (benchmark::State& state) { profileGainComputers (state, false); }
BENCHMARK (gainComputersBaselineVectorsProfile)->Iterations (1)->Unit (benchmark::kMillisecond);
