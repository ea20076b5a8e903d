/*
 * Times one filter on a block of seeded noise, at a fixed cutoff or with the cutoff moved before
 * every block. The captures at the end choose type, order and stages; comparing the two low-pass
 * ones shows what retuning costs.
 */
#include <benchmark/benchmark.h>
#include <zov_tools/include_zov_tools.h>

namespace
{
// One band filter as the crossover runs it: stereo, 512-sample blocks at 48 kHz.
// Items are stereo sample frames, so the reported rate gives the cost per frame.
void multiStateFilter (benchmark::State& state, zov::MSFilterType type, int order, int stages, bool sweep)
{
    constexpr int blockSize = 512;
    juce::AudioBuffer<float> crossfade (2, blockSize);
    zov::MultiStateFilter<false> filter (type, 1000.0f, 0.707f, 1.0f, order, stages, { 44100.0, 256, 2 }, crossfade);
    filter.prepare (juce::dsp::ProcessSpec { 48000.0, blockSize, 2 });

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);

    juce::dsp::AudioBlock<float> block (buffer);
    float frequency = 1000.0f;

    for (auto _ : state)
    {
        if (sweep)
        {
            // Rises 1% per block: from 1000 Hz, 209 steps reach about 8001 Hz, and the following
            // block starts over at 1000.
            frequency = frequency > 8000.0f ? 1000.0f : frequency * 1.01f;
            filter.setFrequency (frequency);
        }
        filter.process (block);
        // Letting the pointer escape makes the clobber below count the samples as read, so the
        // filter's writes cannot be dropped.
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

BENCHMARK_CAPTURE (multiStateFilter, LinkwitzRiley4, zov::MSFilterType::ButterworthLowPass, 2, 2, false);
BENCHMARK_CAPTURE (multiStateFilter, LinkwitzRiley4Sweep, zov::MSFilterType::ButterworthLowPass, 2, 2, true);
BENCHMARK_CAPTURE (multiStateFilter, AllPass1Stage, zov::MSFilterType::AllPassButterworth, 1, 1, false);
} // namespace
