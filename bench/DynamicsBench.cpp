#include <zov_tools/include_zov_tools.h>

#include <benchmark/benchmark.h>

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
