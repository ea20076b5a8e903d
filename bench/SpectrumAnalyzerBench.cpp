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
