/*
 * Times whole blocks through a chain of bands. Setup prepares the bands, gives them one common
 * crossfade buffer and fills the dry signal with seeded noise, so that the timed loop holds only a
 * copy and the processing calls.
 */
#include <zov_tools/include_zov_tools.h>

#include "DynamicFilter.h"

#include <benchmark/benchmark.h>

// Five bands on a stereo 48 kHz signal, 512-sample blocks, compressing: the band
// share of the processor's budget (about 2000 instructions per stereo sample).
// Arguments: number of bands run per block (1 or 5).
static void BM_BandsStereoBlock (benchmark::State& state)
{
    constexpr int blockSize = 512;
    const auto numBands = (int) state.range (0);
    const juce::dsp::ProcessSpec spec { 48000.0, blockSize, 2 };

    juce::AudioBuffer<float> crossfade (2, blockSize), main (2, blockSize), dry (2, blockSize);
    juce::OwnedArray<DynamicFilter> bands;

    for (int b = 0; b < numBands; ++b)
    {
        auto* band = bands.add (new DynamicFilter (b, crossfade));
        band->prepare (spec, juce::dsp::ProcessSpec { 48000.0, blockSize, 0 });

        for (int i = 0; i < 2; ++i)
        {
            auto& dynamics = band->getCompressor().getProcessor (i);
            dynamics.setThreshold (-30.0f);
            dynamics.setRatio (4.0f);
        }
    }

    juce::Random random (3);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            dry.setSample (c, i, random.nextFloat() - 0.5f);

    for (auto _ : state)
    {
        // Each iteration starts from the same noise, since the bands are handed main rather than
        // dry to work on. Passing true keeps the existing allocation, so the timed copy stays off
        // the heap.
        main.makeCopyOf (dry, true);
        juce::dsp::AudioBlock<float> mainBlock (main), dryBlock (dry);

        for (auto* band : bands)
            band->process (mainBlock, dryBlock, mainBlock);

        benchmark::DoNotOptimize (bands.getFirst()->getBandBuffer().getReadPointer (0)[0]);
    }

    // Items ignore numBands: with argument 5, the time per item covers five bands together.
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.SetLabel ("items = stereo samples");
}
BENCHMARK (BM_BandsStereoBlock)->Arg (1)->Arg (5);
