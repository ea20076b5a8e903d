/*
 * Times gain, limiter and stereo mode stages with Google Benchmark. Each benchmark builds its
 * stage, then hands a lambda to timeBlocks, which makes the noise block outside the timed loop and
 * passes it to the lambda once per iteration. Variants that change a setting do so inside the
 * lambda, so the cost of the setter is part of the measured time.
 */
#include <benchmark/benchmark.h>
#include <zov_tools/include_zov_tools.h>

// Per-block cost of the signal stages on a stereo block of 512 samples.
namespace
{
constexpr int blockSize = 512;

juce::AudioBuffer<float> noise()
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    // The fixed seed gives each benchmark the same samples, so results can be compared between
    // runs.
    juce::Random random (1);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, random.nextFloat() * 3.0f - 1.5f);
    return buffer;
}

// One call of process (block) per iteration, on the same noise block throughout.
template <typename Process>
void timeBlocks (benchmark::State& state, Process&& process)
{
    auto b = noise();
    juce::dsp::AudioBlock<float> block (b);

    for (auto _ : state)
    {
        process (block);
        // Makes the compiler assume memory is observed here, so it cannot drop the stage's writes
        // to the block.
        benchmark::ClobberMemory();
    }
}

void gainSteady (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI messageThread; // the taps' timers
    zov::GainProcessor<float, true> gain;
    gain.setTargetGain (0.5f);
    timeBlocks (state, [&] (auto& block) { gain.process (block); });
}
BENCHMARK (gainSteady);

void gainRampEveryBlock (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI messageThread; // the taps' timers
    zov::GainProcessor<float, true> gain;
    float target = 0.5f;

    timeBlocks (state, [&] (auto& block)
                {
                    // Alternates between 1.0 and 0.5, so each block starts with a target different
                    // from the last one.
                    target = 1.5f - target;
                    gain.setTargetGain (target);
                    gain.process (block);
                });
}
BENCHMARK (gainRampEveryBlock);

void limiterMode (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI messageThread; // the taps' timers
    // Declared before the limiter, which is built on it, so it is destroyed after it.
    juce::AudioBuffer<float> crossfade (2, blockSize);
    zov::Limiter<false> limiter (crossfade);
    limiter.setMode ((int) state.range (0));
    timeBlocks (state, [&] (auto& block) { limiter.process (block); });
}
BENCHMARK (limiterMode)->Arg (0)->Arg (1)->Arg (2);

void stereoMode (benchmark::State& state)
{
    juce::AudioBuffer<float> crossfade (2, blockSize);
    zov::StereoModeProcessor<false> processor (crossfade);
    processor.setMode ((int) state.range (0));
    timeBlocks (state, [&] (auto& block) { processor.process (block); });
}
BENCHMARK (stereoMode)->DenseRange (0, 5);

void stereoModeSwitchEveryBlock (benchmark::State& state)
{
    juce::AudioBuffer<float> crossfade (2, blockSize);
    zov::StereoModeProcessor<false> processor (crossfade);
    int mode = 0;

    timeBlocks (state, [&] (auto& block)
                {
                    // Steps 1, 2, 3, 4, 5, 0 and round again, so no two successive blocks share a
                    // mode.
                    mode = (mode + 1) % 6;
                    processor.setMode (mode);
                    processor.process (block);
                });
}
BENCHMARK (stereoModeSwitchEveryBlock);
} // namespace
