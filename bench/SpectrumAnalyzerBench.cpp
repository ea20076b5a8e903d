#include <zov_tools/include_zov_tools.h>

#include "FFTProcessing.h"

#include <benchmark/benchmark.h>

// The audio-thread share of the analyser: one 512-sample stereo block. The
// queue is emptied out of the timed region so no block is dropped.
static void BM_AnalyserFeedStereoBlock (benchmark::State& state)
{
    FFTProcessing processing;
    processing.prepare (48000.0);
    juce::AudioBuffer<float> block (2, 512);
    block.clear();

    for (auto _ : state)
    {
        processing.addAudioData (block, 0, 2, 512);
        if (processing.getNumQueuedSamples() > 40000)
        {
            state.PauseTiming();
            processing.prepare (48000.0);
            state.ResumeTiming();
        }
    }
}
BENCHMARK (BM_AnalyserFeedStereoBlock);

// One frame of the worker: window, 2048-point transform and the six-frame average.
static void BM_AnalyserFrame (benchmark::State& state)
{
    FFTProcessing processing;
    processing.prepare (48000.0);
    juce::AudioBuffer<float> noise (1, 40000);
    juce::Random random (1);
    for (int i = 0; i < noise.getNumSamples(); ++i)
        noise.setSample (0, i, random.nextFloat() * 2.0f - 1.0f);

    for (auto _ : state)
    {
        if (processing.getNumQueuedSamples() < FFTProcessing::fftSize)
        {
            state.PauseTiming();
            processing.addAudioData (noise, 0, 1, noise.getNumSamples());
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize (processing.processNextFrame());
    }
}
BENCHMARK (BM_AnalyserFrame);

// The worker's share of one hop (window, transform, magnitudes, six-frame
// average, publishing), counted in instructions per frame of noise:
//   valgrind --tool=callgrind --toggle-collect='*profiled*' --callgrind-out-file=/tmp/frame.out
//       build/bench/quillon_bench --benchmark_filter='^analyserFrameProfile/'
//   callgrind_annotate /tmp/frame.out | head     # total Ir / profiled_units
// or scripts/count-instructions.sh build analyserFrame.
[[gnu::noinline]] static int profiledAnalyserFrames (FFTProcessing& processing)
{
    int frames = 0;
    while (processing.processNextFrame())
        ++frames;
    return frames;
}

static void analyserFrameProfile (benchmark::State& state)
{
    constexpr int framesPerFill = 40;
    constexpr int rounds = 4;

    FFTProcessing processing;
    processing.prepare (48000.0);
    juce::AudioBuffer<float> noise (1, FFTProcessing::fftSize + (framesPerFill - 1) * FFTProcessing::hopSize);
    juce::Random random (1);
    for (int i = 0; i < noise.getNumSamples(); ++i)
        noise.setSample (0, i, random.nextFloat() * 2.0f - 1.0f);

    // A first fill outside the count: the average then holds six frames, so
    // every counted frame does the full work.
    processing.addAudioData (noise, 0, 1, noise.getNumSamples());
    while (processing.processNextFrame()) {}

    int frames = 0;
    for (auto _ : state)
        for (int round = 0; round < rounds; ++round)
        {
            processing.addAudioData (noise, 0, 1, noise.getNumSamples());
            frames += profiledAnalyserFrames (processing);
        }

    state.counters["profiled_units"] = frames;
}
BENCHMARK (analyserFrameProfile)->Iterations (1);
