#include <zov_tools/include_zov_tools.h>

#include "SharedCrossover.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** The filter work of the five bands at the default cutoffs as the processor does
    it, on stereo noise: the bands' crossover into their band buffers, then each
    band's two detector filters over a copy of the input. */
struct FilterWork
{
    FilterWork()
    {
        const juce::dsp::ProcessSpec spec { sampleRate, blockSize, 2 };

        for (int b = 0; b < DynamicFilter::numBands; ++b)
            bands.add (new DynamicFilter (b, crossfade))->prepare (spec, juce::dsp::ProcessSpec { sampleRate, blockSize, 0 });

        juce::Random random (3);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (c, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
    }

    void renderBlock (int start)
    {
        for (int c = 0; c < 2; ++c)
            main.copyFrom (c, 0, noise, c, start, blockSize);

        juce::dsp::AudioBlock<float> mainBlock (main);
        crossover.process (mainBlock);

        for (auto* band : bands)
        {
            detector.makeCopyOf (main, true);
            juce::dsp::AudioBlock<float> detectorBlock (detector);

            DynamicFilter::Filter::processInSeries (band->getDetectorFilter (0), band->getDetectorFilter (1), detectorBlock);
        }
    }

    /** Renders `seconds` in blocks; returns the stereo samples rendered. */
    int render (double seconds)
    {
        const auto total = (int) (seconds * sampleRate);

        for (int done = 0; done < total; done += blockSize)
            renderBlock (done % (noise.getNumSamples() - blockSize));

        return total / blockSize * blockSize;
    }

    /** The three profiled seconds; out of line so a profiler can collect exactly this call. */
    [[gnu::noinline]] int profiledRender() { return render (3.0); }

    juce::AudioBuffer<float> crossfade { 2, blockSize }, main { 2, blockSize }, detector { 2, blockSize };
    juce::AudioBuffer<float> noise { 2, (int) sampleRate };
    juce::OwnedArray<DynamicFilter> bands;
    SharedCrossover crossover { bands };
};

// For instruction counts, as wholeProcessorProfile:
//   valgrind --tool=callgrind --toggle-collect='*profiledRender*'
//       quillon_bench --benchmark_filter='^filtersProfile$'
// then divide the collected instructions by profiled_units (stereo samples).
void filtersProfile (benchmark::State& state)
{
    FilterWork work;
    work.render (0.5); // first blocks' coefficient designs outside the count
    int units = 0;

    for (auto _ : state)
        units = work.profiledRender();

    state.counters["profiled_units"] = units;
}

BENCHMARK (filtersProfile)->Iterations (1)->Unit (benchmark::kMillisecond);

// The same on the SSE2 loops that hosts without AVX2 run.
void filtersSse2Profile (benchmark::State& state)
{
    const zov::InstructionSets::ScopedChoice lanes (zov::InstructionSet::sse2);
    filtersProfile (state);
}

BENCHMARK (filtersSse2Profile)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
