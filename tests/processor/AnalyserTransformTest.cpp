/*
 * Checks the spectrum analysers' FFT numerically, from the bare transform up to the published
 * average. A table of test signals is rendered and windowed into frames, which go through the
 * build's engine, the fallback engine and a direct DFT that serves as the yardstick. The tolerance
 * follows each frame's energy, so loud and quiet signals are held to the same relative precision.
 * Whole analysers are then fed six overlapping frames and drained on the calling thread, in the
 * order prepare, add audio, process frames, copy the average. The last two tests compare results
 * bit for bit instead of within a tolerance.
 */
#include <zov_tools/include_zov_tools.h>

#include "../support/Signals.h"
#include "FFTProcessing.h"
#include "FallbackFFT.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <thread>

// The analysers' transform runs on whatever engine the build gives
// juce::dsp::FFT (FFTW when linked); these tests hold it to JUCE's own
// fallback and to a plain double-precision DFT.

namespace
{
constexpr int fftOrder = FFTProcessing::fftOrder;
constexpr int fftSize = FFTProcessing::fftSize;
constexpr int hop = FFTProcessing::hopSize;
constexpr int numBins = FFTProcessing::numBins;
constexpr int numAveraged = FFTProcessing::numAveragedFrames;
// The first frame needs fftSize samples and each further one adds a hop: with 2048 points, a hop
// of 1024 and six frames that is 2048 + 5 * 1024 = 7168. One sample less would leave the sixth
// frame incomplete.
constexpr int samplesForSixFrames = fftSize + (numAveraged - 1) * hop;

struct Signal
{
    const char* name;
    std::function<float (int)> sample; // unused when noiseAmplitude > 0
    float noiseAmplitude = 0.0f;
};

const std::vector<Signal>& signals()
{
    // Two tests take front() and rely on it being the noise, so a new signal belongs further down
    // the table.
    static const std::vector<Signal> all {
        { "noise", nullptr, 1.0f },
        { "quiet noise", nullptr, 1.0e-4f },
        { "bin-centred sine", [] (int i) { return (float) std::sin (juce::MathConstants<double>::twoPi * 100.0 * i / fftSize); } },
        { "off-bin sines", [] (int i) { return 0.5f * (float) std::sin (0.3071 * i) + 0.001f * (float) std::cos (2.9 * i); } },
        { "impulses", [] (int i) { return i % 1500 == 700 ? 1.0f : 0.0f; } },
        { "silence", [] (int) { return 0.0f; } },
    };
    return all;
}

juce::AudioBuffer<float> render (const Signal& s, int numSamples)
{
    // The noise entries hold an empty std::function, which throws when called, so they must return
    // before the sample loop.
    if (s.noiseAmplitude > 0.0f)
        return zov_test::makeNoise (1, numSamples, s.noiseAmplitude);

    juce::AudioBuffer<float> buffer (1, numSamples);
    for (int i = 0; i < numSamples; ++i)
        buffer.setSample (0, i, s.sample (i));
    return buffer;
}

// One analysis frame as the worker windows it, in a transform-sized work area.
std::vector<float> windowedFrame (const juce::AudioBuffer<float>& signal, int start)
{
    // Normalising scales the Hann window to a mean gain of one, so windowing does not lower the
    // reading of a bin-centred sine. The table is built once and shared by later calls.
    static const juce::dsp::WindowingFunction<float> window ((size_t) fftSize, juce::dsp::WindowingFunction<float>::hann, true);
    // JUCE's frequency-only transform works in place and needs room for twice the FFT size; the
    // upper half starts as zeros.
    std::vector<float> data ((size_t) (2 * fftSize), 0.0f);
    std::copy_n (signal.getReadPointer (0, start), fftSize, data.begin());
    window.multiplyWithWindowingTable (data.data(), (size_t) fftSize);
    return data;
}

// The frame comes by value because the transform overwrites it, which lets one frame be fed to
// both engines. Passing false asks for the magnitudes of the negative frequencies too, so all
// fftSize bins can be compared before the scratch half is cut off.
template <typename Engine>
std::vector<float> magnitudes (const Engine& engine, std::vector<float> frame)
{
    engine.performFrequencyOnlyForwardTransform (frame.data(), false);
    frame.resize ((size_t) fftSize);
    return frame;
}

// |X[k]| by the definition, in double.
std::vector<double> dftMagnitudes (const std::vector<float>& frame)
{
    // The factors repeat every fftSize steps, so one table serves every bin: for k = 3 and n =
    // 1000 the index is 3000 % 2048 = 952. The largest product, 2047 * 2047, still fits an int.
    std::vector<std::complex<double>> twiddle ((size_t) fftSize);
    for (int n = 0; n < fftSize; ++n)
        twiddle[(size_t) n] = std::polar (1.0, -juce::MathConstants<double>::twoPi * n / fftSize);

    std::vector<double> result ((size_t) fftSize);
    for (int k = 0; k < fftSize; ++k)
    {
        std::complex<double> sum;
        for (int n = 0; n < fftSize; ++n)
            sum += (double) frame[(size_t) n] * twiddle[(size_t) ((k * n) % fftSize)];
        result[(size_t) k] = std::abs (sum);
    }
    return result;
}

// Float rounding in a 2048-point transform stays near eps * log2 (N) of the
// frame's energy; no bin may stray further than a few times that.
double floatTolerance (const std::vector<float>& frame)
{
    double energy = 0.0;
    for (int i = 0; i < fftSize; ++i)
        energy += (double) frame[(size_t) i] * frame[(size_t) i];
    // For order 11 the factor is 4 * 11 * 1.19e-7, about 5.2e-6 of the root of the energy. The
    // tiny constant keeps the bound above zero for the silent frame.
    return 4.0 * fftOrder * std::numeric_limits<float>::epsilon() * std::sqrt (energy) + 1.0e-30;
}

std::vector<float> publishedAverage (const FFTProcessing& p)
{
    std::vector<float> a ((size_t) numBins);
    p.copyAverage (a.data());
    return a;
}
} // namespace

TEST (AnalyserTransform, BothEnginesMatchTheDefinitionWithinFloatPrecision)
{
    const juce::dsp::FFT buildsEngine (fftOrder);
    const juce::dsp::FallbackFFT fallback (fftOrder);

    for (const auto& s : signals())
    {
        SCOPED_TRACE (s.name);
        // Starting at 1000 takes a frame from inside the signal. For the impulses it holds exactly
        // one, from sample 2200, at position 1200 of the frame.
        const auto frame = windowedFrame (render (s, fftSize + 1000), 1000);
        const auto exact = dftMagnitudes (frame);
        const auto tolerance = floatTolerance (frame);

        const auto built = magnitudes (buildsEngine, frame);
        const auto ownFallback = magnitudes (fallback, frame);
        for (int k = 0; k < fftSize; ++k)
        {
            ASSERT_NEAR (built[(size_t) k], exact[(size_t) k], tolerance) << "bin " << k;
            ASSERT_NEAR (ownFallback[(size_t) k], exact[(size_t) k], tolerance) << "bin " << k;
        }
    }
}

TEST (AnalyserTransform, AveragedSpectrumMatchesTheFallbacksWithinFloatPrecision)
{
    // The worker's published average against the same six frames put through
    // JUCE's fallback FFT, scaled to read a bin-centred sine's amplitude.
    const juce::dsp::FallbackFFT fallback (fftOrder);

    for (const auto& s : signals())
    {
        SCOPED_TRACE (s.name);
        const auto signal = render (s, samplesForSixFrames);

        FFTProcessing p;
        p.prepare (48000.0);
        p.addAudioData (signal, 0, 1, signal.getNumSamples());
        int frames = 0;
        // Draining here, on the test's own thread, makes the frame count exact: the average is
        // read after the sixth frame and no other.
        while (p.processNextFrame())
            ++frames;
        ASSERT_EQ (frames, numAveraged);

        std::vector<double> expected ((size_t) numBins, 0.0);
        double tolerance = 1.0e-30;
        // Magnitudes are averaged, not powers. Each frame's tolerance is divided by the same
        // numAveraged * numBins as its magnitudes, so the bound stays in step with the scaled
        // result.
        for (int f = 0; f < numAveraged; ++f)
        {
            const auto frame = windowedFrame (signal, f * hop);
            const auto m = magnitudes (fallback, frame);
            for (int k = 0; k < numBins; ++k)
                expected[(size_t) k] += m[(size_t) k] / (double) (numAveraged * numBins);
            tolerance += floatTolerance (frame) / (numAveraged * numBins);
        }

        const auto got = publishedAverage (p);
        for (int k = 0; k < numBins; ++k)
            ASSERT_NEAR (got[(size_t) k], expected[(size_t) k], tolerance) << "bin " << k;
    }
}

TEST (AnalyserTransform, TheBuildRunsFFTWWhenLinkedAndTheFallbackOtherwise)
{
    // Two engines agree only to rounding: bit-identical output on noise means
    // the fallback is the one in use.
    const juce::dsp::FFT buildsEngine (fftOrder);
    const juce::dsp::FallbackFFT fallback (fftOrder);
    // Noise matters here: on silence both engines would give the same zeros and the comparison
    // would tell nothing.
    const auto frame = windowedFrame (render (signals().front(), fftSize), 0);

    const auto built = magnitudes (buildsEngine, frame);
    const auto ownFallback = magnitudes (fallback, frame);
    const auto identical = std::equal (built.begin(), built.end(), ownFallback.begin());

   #if QUILLON_HAS_FFTW
    EXPECT_FALSE (identical) << "FFTW is linked, yet juce::dsp::FFT gives the fallback's exact output";
   #else
    EXPECT_TRUE (identical) << "no FFTW in this build, yet juce::dsp::FFT differs from JUCE's fallback";
   #endif
}

TEST (AnalyserTransform, AnalysersConstructedAtOnceAllTransformAlike)
{
    // Transform set-up (FFTW's planner) is not thread-safe by itself: analysers
    // built on many threads at the same moment must still give the result of
    // one built alone, bit for bit.
    const auto signal = render (signals().front(), samplesForSixFrames);
    const auto analyse = [&signal] (FFTProcessing& p)
    {
        p.prepare (48000.0);
        p.addAudioData (signal, 0, 1, signal.getNumSamples());
        while (p.processNextFrame()) {}
        return publishedAverage (p);
    };

    FFTProcessing alone;
    const auto reference = analyse (alone);

    constexpr int numThreads = 8;
    constexpr int roundsPerThread = 6;
    // A starting gate: each thread counts itself in and spins until the count reaches zero, so the
    // first constructions overlap as closely as the scheduler allows.
    std::atomic<int> waiting { numThreads };
    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back ([&]
        {
            waiting.fetch_sub (1);
            while (waiting.load() > 0)
                std::this_thread::yield();

            for (int round = 0; round < roundsPerThread; ++round)
            {
                // Constructing inside the loop repeats the transform's set-up while other threads
                // do theirs, 8 * 6 = 48 times in total. The shared signal and reference are only
                // read.
                auto p = std::make_unique<FFTProcessing>();
                // Mismatches are counted rather than asserted in the thread, and the total is
                // judged after the joins.
                if (analyse (*p) != reference)
                    mismatches.fetch_add (1);
            }
        });

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (mismatches.load(), 0);
}
