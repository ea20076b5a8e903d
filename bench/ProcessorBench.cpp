#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <unistd.h>

#include <PluginProcessor.h>
#include <SharedConstants.h>

namespace
{
constexpr double sampleRate = 48000.0;

/** A prepared processor with every band compressing stereo noise: thresholds far
    below the noise level, default cutoffs, no editor, settings in a temporary folder. */
struct CompressingProcessor
{
    explicit CompressingProcessor (int blockSize)
    {
        settingsFolder.createDirectory();

        for (int b = 1; b <= 5; ++b)
        {
            auto* threshold = processor->parameters.getParameter (juce::String (b) + "_threshold");
            threshold->setValueNotifyingHost (threshold->convertTo0to1 (-40.0f));
        }

        processor->prepareToPlay (sampleRate, blockSize);

        juce::Random random (3);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (c, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
    }

    ~CompressingProcessor()
    {
        processor.reset();
        settingsFolder.deleteRecursively();
    }

    /** Renders `seconds` of the noise in blocks; kept out of line so a profiler can
        collect exactly this call. */
    [[gnu::noinline]] void render (double seconds, int blockSize)
    {
        juce::MidiBuffer midi;
        const auto total = (int) (seconds * sampleRate);

        for (int done = 0; done < total; done += blockSize)
        {
            const auto start = done % (noise.getNumSamples() - blockSize);
            block.copyFrom (0, 0, noise, 0, start, blockSize);
            block.copyFrom (1, 0, noise, 1, start, blockSize);
            processor->processBlock (block, midi);
        }
    }

    /** The three profiled seconds. */
    [[gnu::noinline]] void profiledRender (int blockSize) { render (3.0, blockSize); }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quillon-bench-" + juce::String ((int) getpid()));
    std::unique_ptr<QuillonAudioProcessor> processor = std::make_unique<QuillonAudioProcessor> (settingsFolder);
    juce::AudioBuffer<float> noise { 2, (int) sampleRate };
    juce::AudioBuffer<float> block { 2, 4096 };
};

// Ten seconds of stereo noise per iteration. Reports the cost per stereo sample and
// the fraction of real time that rendering takes.
void wholeProcessor (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    CompressingProcessor fixture (blockSize);
    fixture.block.setSize (2, blockSize);
    constexpr double seconds = 10.0;

    for (auto _ : state)
    {
        fixture.render (seconds, blockSize);
        benchmark::ClobberMemory();
    }

    const auto frames = (double) state.iterations() * seconds * sampleRate;
    state.SetItemsProcessed ((int64_t) frames);
    state.counters["time_per_stereo_sample"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_fraction"] = benchmark::Counter ((double) state.iterations() * seconds,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK (wholeProcessor)->Arg (64)->Arg (512)->Unit (benchmark::kMillisecond)->UseRealTime();

// Small blocks are what users run while tracking, so they must cost per sample what
// large ones do. Renders one second at 64 and one at 512 samples per block on two
// processors in turn (both analysers running) and reports the wall time per stereo
// sample of each and their ratio; the rendering thread's own CPU time is reported
// beside it, since wall time on a shared machine also counts time spent waiting.
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

void smallAgainstLargeBlocks (benchmark::State& state)
{
    constexpr int small = 64, large = 512;
    constexpr double seconds = 1.0;
    CompressingProcessor smallBlocks (small), largeBlocks (large);
    smallBlocks.block.setSize (2, small);
    largeBlocks.block.setSize (2, large);

    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> smallWall {}, largeWall {};
    double smallCpu = 0.0, largeCpu = 0.0;

    for (auto _ : state)
    {
        const auto start = Clock::now();
        const auto startCpu = threadCpuSeconds();
        smallBlocks.render (seconds, small);
        const auto middle = Clock::now();
        const auto middleCpu = threadCpuSeconds();
        largeBlocks.render (seconds, large);
        const auto end = Clock::now();
        const auto endCpu = threadCpuSeconds();

        smallWall += middle - start;
        largeWall += end - middle;
        smallCpu += middleCpu - startCpu;
        largeCpu += endCpu - middleCpu;
        benchmark::ClobberMemory();
    }

    const auto frames = (double) state.iterations() * seconds * sampleRate;
    state.counters["ns_per_sample_64"] = 1.0e9 * smallWall.count() / frames;
    state.counters["ns_per_sample_512"] = 1.0e9 * largeWall.count() / frames;
    state.counters["ratio_64_to_512"] = smallWall.count() / largeWall.count();
    state.counters["cpu_ratio_64_to_512"] = smallCpu / largeCpu;
}

BENCHMARK (smallAgainstLargeBlocks)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (3.0);

// For instruction counts (scripts/count-instructions.sh): one run of three seconds;
// profiled_units is the number of stereo samples rendered.
void profileWholeProcessor (benchmark::State& state, int blockSize)
{
    CompressingProcessor fixture (blockSize);
    fixture.block.setSize (2, blockSize);
    fixture.render (0.5, blockSize); // settle crossfades and first-block work outside the count

    for (auto _ : state)
        fixture.profiledRender (blockSize);

    state.counters["profiled_units"] = 3.0 * sampleRate;
}

void wholeProcessorProfile (benchmark::State& state) { profileWholeProcessor (state, 512); }
BENCHMARK (wholeProcessorProfile)->Iterations (1)->Unit (benchmark::kMillisecond);

// Against wholeProcessorProfile, what each block costs beyond its samples.
void wholeProcessorSmallBlocksProfile (benchmark::State& state) { profileWholeProcessor (state, 64); }
BENCHMARK (wholeProcessorSmallBlocksProfile)->Iterations (1)->Unit (benchmark::kMillisecond);

// The same on the SSE2 loops only: what a host without AVX2 and FMA runs.
void wholeProcessorSse2Profile (benchmark::State& state)
{
    const zov::InstructionSets::ScopedChoice lanes (zov::InstructionSet::sse2);
    wholeProcessorProfile (state);
}

BENCHMARK (wholeProcessorSse2Profile)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
