/*
 * Follows audio through the analyser from queued samples to painted pixels. addAudioData() queues
 * a sum of channels, processNextFrame() turns queued samples into a windowed spectrum and updates
 * a six-frame average, and createSpectrumPath() and paintExternal() draw that average. Most tests
 * skip the worker thread: they call prepare(), feed a signal, drain the queue with processAll()
 * and read the result, which makes the frame count exact. The last ones start the worker through
 * setupAnalyser() and poll for its result or run it against a feeding thread. Preparation has to
 * come before feeding, as earlier samples are dropped.
 */
#include <zov_tools/include_zov_tools.h>

#include "../support/AllocationCounter.h"
#include "../support/MessageLoop.h"
#include "../support/Signals.h"
#include "SpectrumAnalyzer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace
{
constexpr int fftSize = FFTProcessing::fftSize;
constexpr int hop = FFTProcessing::hopSize;
constexpr int numBins = FFTProcessing::numBins;

// Enough samples for `frames` consecutive half-overlapping frames.
int samplesForFrames (int frames) { return frames <= 0 ? 0 : fftSize + (frames - 1) * hop; }

// A sine that completes `bin` cycles per analysis frame.
juce::AudioBuffer<float> makeSine (int numSamples, float amplitude, int bin, int numChannels = 1)
{
    // Passing fftSize as the period in which the sine makes its `bin` cycles puts it exactly on a
    // bin. With frames of 2048 samples, bin 4 has a period of 512 samples.
    return zov_test::makeSine (numChannels, numSamples, bin, fftSize, amplitude);
}

// The default block of 480 samples does not divide the hop of 1024, so frames begin and end inside
// blocks. The whole signal has to fit into the queue, because nothing is processed between the
// blocks and one that does not fit is dropped.
void feedInBlocks (FFTProcessing& p, const juce::AudioBuffer<float>& signal, int blockSize = 480)
{
    juce::AudioBuffer<float> block (signal.getNumChannels(), blockSize);
    for (int pos = 0; pos < signal.getNumSamples(); pos += blockSize)
    {
        // The last block may be shorter: 2048 samples make four blocks of 480 and one of 128. What
        // is left in the block from the round before is ignored, because n is passed on.
        const auto n = juce::jmin (blockSize, signal.getNumSamples() - pos);
        for (int ch = 0; ch < signal.getNumChannels(); ++ch)
            block.copyFrom (ch, 0, signal, ch, pos, n);
        p.addAudioData (block, 0, signal.getNumChannels(), n);
    }
}

// Drains the queue on the calling thread and returns how many frames that took. Up to one sample
// less than a full frame stays queued. Meant for an analyser whose worker is not running, since
// both would take frames from the same queue.
int processAll (FFTProcessing& p)
{
    int frames = 0;
    while (p.processNextFrame())
        ++frames;
    return frames;
}

std::vector<float> average (const FFTProcessing& p)
{
    // copyAverage() receives a bare pointer and cannot check the room behind it, so the vector
    // needs its full size beforehand.
    std::vector<float> a ((size_t) numBins);
    p.copyAverage (a.data());
    return a;
}

// Keeps the end points of move and line elements in drawing order and skips the others, such as a
// closing element, so an index into the result counts plotted points.
std::vector<juce::Point<float>> pathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
    return points;
}

// Index 0 is the lone start below the area, 1 the curve's start, 2 + i bin i.
float drawnY (const juce::Path& path, int bin) { return pathPoints (path)[(size_t) (2 + bin)].y; }
} // namespace

TEST (SpectrumAnalyzer, BinCentredSineReadsItsAmplitude)
{
    struct Case { int bin; float amplitude; };
    for (auto c : { Case { 4, 0.25f }, Case { 100, 1.0f }, Case { 512, 0.001f }, Case { 1000, 0.5f } })
    {
        SCOPED_TRACE ("bin " + std::to_string (c.bin) + " amplitude " + std::to_string (c.amplitude));
        FFTProcessing p;
        p.prepare (48000.0);
        // Twelve frames are twice the averaging span, so silence from before the start no longer
        // lowers the result.
        feedInBlocks (p, makeSine (samplesForFrames (12), c.amplitude, c.bin));
        EXPECT_EQ (processAll (p), 12);

        const auto a = average (p);
        EXPECT_NEAR (a[(size_t) c.bin], c.amplitude, 0.01f * c.amplitude);
        // The Hann window spreads a bin-centred sine into its two neighbours at half height.
        EXPECT_NEAR (a[(size_t) c.bin - 1], 0.5f * c.amplitude, 0.02f * c.amplitude);
        EXPECT_NEAR (a[(size_t) c.bin + 1], 0.5f * c.amplitude, 0.02f * c.amplitude);
        // Four bins away a bin-centred sine has practically no Hann leakage left. The index also
        // means that the cases need a bin of at least 4.
        EXPECT_LT (a[(size_t) c.bin - 4], 0.01f * c.amplitude);
    }
}

TEST (SpectrumAnalyzer, AverageSpansTheLastSixFrames)
{
    // Before six frames have been seen the missing ones count as silence.
    for (int frames = 1; frames <= 8; ++frames)
    {
        SCOPED_TRACE (frames);
        FFTProcessing p;
        p.prepare (48000.0);
        feedInBlocks (p, makeSine (samplesForFrames (frames), 1.0f, 64));
        ASSERT_EQ (processAll (p), frames);
        // The sum is always divided by six: three full-scale frames read 3/6 = 0.5, and from the
        // sixth frame on the value stays at 1.
        EXPECT_NEAR (average (p)[64], (float) juce::jmin (frames, 6) / 6.0f, 0.01f);
    }
}

TEST (SpectrumAnalyzer, FrameCountFollowsTheHalfOverlap)
{
    // A frame needs 2048 samples, and each further one 1024 more. For 10000 samples that is 1 +
    // (10000 - 2048) / 1024, rounded down, which gives 8.
    struct Case { int fed; int frames; };
    for (auto c : { Case { 0, 0 }, Case { 2047, 0 }, Case { 2048, 1 }, Case { 3071, 1 }, Case { 3072, 2 },
                    Case { 40000, 38 }, Case { 10000, 8 } })
    {
        SCOPED_TRACE (c.fed);
        FFTProcessing p;
        p.prepare (48000.0);
        feedInBlocks (p, makeSine (c.fed, 0.5f, 10), 512);
        EXPECT_EQ (processAll (p), c.frames);
        // A frame consumes one hop, not its full length, because its second half is needed again
        // by the next. After 10000 samples and 8 frames, 10000 - 8192 = 1808 remain.
        EXPECT_EQ (p.getNumQueuedSamples(), c.fed - c.frames * hop);
    }
}

TEST (SpectrumAnalyzer, AnalysesThePlainSumOfTheChosenChannels)
{
    // start and count choose the channels to add up, with no division by their number. The side
    // chain case takes channels 2 and 3, so 0.25 + 0.125 = 0.375. In the last case only channel 1
    // exists from the start index on, which leaves 0.2.
    struct Case { const char* name; std::vector<float> channelGains; int start; int count; float expected; };
    const std::vector<Case> cases {
        { "mono", { 0.5f }, 0, 1, 0.5f },
        { "identical pair reads twice as high", { 0.5f, 0.5f }, 0, 2, 1.0f },
        { "opposite pair cancels", { 0.5f, -0.5f }, 0, 2, 0.0f },
        { "side chain after two main channels", { 0.9f, 0.9f, 0.25f, 0.125f }, 2, 2, 0.375f },
        { "count beyond the buffer is clipped", { 0.1f, 0.2f }, 1, 4, 0.2f },
    };
    constexpr int bin = 200;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto numChannels = (int) c.channelGains.size();
        const auto unit = makeSine (samplesForFrames (6), 1.0f, bin);
        juce::AudioBuffer<float> block (numChannels, unit.getNumSamples());
        // Equal start and end gains turn the ramp into a constant gain, so each channel is the
        // same sine at its own level, in phase with the others. A negative gain flips it, which is
        // what makes the opposite pair cancel.
        for (int ch = 0; ch < numChannels; ++ch)
            block.copyFromWithRamp (ch, 0, unit.getReadPointer (0), unit.getNumSamples(),
                                    c.channelGains[(size_t) ch], c.channelGains[(size_t) ch]);

        FFTProcessing p;
        p.prepare (48000.0);
        p.addAudioData (block, c.start, c.count, block.getNumSamples());
        ASSERT_EQ (processAll (p), 6);
        // The lower bound keeps the tolerance above zero for the cancelling pair, where it becomes
        // 0.0001.
        EXPECT_NEAR (average (p)[bin], c.expected, 0.01f * juce::jmax (c.expected, 0.01f));
    }
}

TEST (SpectrumAnalyzer, BlockThatDoesNotFitIsDroppedWhole)
{
    FFTProcessing p;
    p.prepare (48000.0); // room for 47999 queued samples

    juce::AudioBuffer<float> silence (1, 47000);
    silence.clear();
    p.addAudioData (silence, 0, 1, 47000);
    ASSERT_EQ (p.getNumQueuedSamples(), 47000);

    // 47000 + 1000 is one sample more than the queue has room for, so the block is refused and the
    // count must not move. The 999 samples offered afterwards fill the queue exactly.
    const auto loud = makeSine (1000, 1.0f, 300);
    p.addAudioData (loud, 0, 1, 1000);
    EXPECT_EQ (p.getNumQueuedSamples(), 47000);

    p.addAudioData (loud, 0, 1, 999);
    EXPECT_EQ (p.getNumQueuedSamples(), 47999);

    // Runs 45 frames, which end at sample 47104. Just the first 104 loud samples get into the last
    // frame, near the edge of its window, so bin 300 stays low.
    processAll (p);
    // only the 999 accepted loud samples can have reached the spectrum, never the dropped block
    EXPECT_LT (average (p)[300], 0.1f);

    // Preparing again discards what was queued and takes over the new rate.
    p.prepare (44100.0);
    EXPECT_EQ (p.getNumQueuedSamples(), 0);
    EXPECT_DOUBLE_EQ (p.getSampleRate(), 44100.0);
}

TEST (SpectrumAnalyzer, WritesBeforePreparationAreDropped)
{
    FFTProcessing p;
    // Two whole frames' worth of samples, so a frame would be ready if they had been accepted.
    const auto loud = makeSine (4096, 1.0f, 10);
    p.addAudioData (loud, 0, 1, 4096);
    EXPECT_EQ (p.getNumQueuedSamples(), 0);
    EXPECT_FALSE (p.processNextFrame());
}

TEST (SpectrumAnalyzer, SilenceEmptiesTheAverageButQuietSignalStays)
{
    FFTProcessing p;
    p.prepare (48000.0);
    // Eight frames use up 8192 of the 9216 samples. The remaining 1024 are the sine's tail, which
    // forms the first half of the next frame.
    feedInBlocks (p, makeSine (samplesForFrames (8), 0.01f, 50));
    processAll (p);
    EXPECT_NEAR (average (p)[50], 0.01f, 1.0e-4f);

    // Frames overlap, so the first silent frame still holds the sine's tail:
    // six frames later the average still shows it, one frame later it is gone.
    juce::AudioBuffer<float> silence (1, 6 * hop);
    silence.clear();
    feedInBlocks (p, silence);
    ASSERT_EQ (processAll (p), 6);
    EXPECT_GT (average (p)[50], 1.0e-4f);

    // Pushes the half-silent frame out of the six-frame span. The comparison below is exact, so
    // even a rounding remnant in one bin would fail it.
    p.addAudioData (silence, 0, 1, hop);
    ASSERT_EQ (processAll (p), 1);
    for (auto v : average (p))
        ASSERT_EQ (v, 0.0f);
}

TEST (SpectrumAnalyzer, ClearAverageEmptiesOnTheNextStep)
{
    FFTProcessing p;
    p.prepare (48000.0);
    feedInBlocks (p, makeSine (samplesForFrames (6), 0.5f, 70));
    processAll (p);
    ASSERT_GT (average (p)[70], 0.4f);

    // Lowered by hand so that the flag seen below can be put down to the clearing step and not to
    // the frames processed before.
    p.spectrumReady = false;
    p.clearAverage();
    // One hop of samples is still queued, too few for a frame, so the step returns false. It still
    // has to carry out the requested clearing and announce the changed spectrum through
    // spectrumReady.
    EXPECT_FALSE (p.processNextFrame());
    EXPECT_TRUE (p.spectrumReady.load());
    for (auto v : average (p))
        ASSERT_EQ (v, 0.0f);
}

TEST (SpectrumAnalyzer, BinsLieOnTenOctavesFromTwentyHertz)
{
    // x is the width times log2 (frequency / 20) / 10. Bin 1 at 48 kHz is 48000 / 2048 = 23.4375
    // Hz, which is 0.2288 octaves above 20 Hz and lands at 22.88 of 1000. Bin 0 has no logarithm
    // and sits at the left edge. The right edge is 20480 Hz, just above bin 873.
    struct Case { double sampleRate; int bin; float x; };
    for (auto c : { Case { 48000.0, 0, 0.0f }, Case { 48000.0, 1, 22.8819f }, Case { 44100.0, 1, 10.6563f },
                    Case { 48000.0, 4, 222.8819f }, Case { 96000.0, 3, 281.3781f }, Case { 48000.0, 873, 999.8657f } })
    {
        SCOPED_TRACE (c.sampleRate);
        SCOPED_TRACE (c.bin);
        SpectrumAnalyzer analyser;
        analyser.processing.prepare (c.sampleRate);
        EXPECT_NEAR (pathPoints (analyser.createSpectrumPath (1000.0f, 400.0f))[(size_t) (2 + c.bin)].x, c.x, 1.0e-3f);
    }
}

TEST (SpectrumAnalyzer, CurveIsClosedBelowTheArea)
{
    SpectrumAnalyzer analyser;
    analyser.processing.prepare (48000.0);
    const auto points = pathPoints (analyser.createSpectrumPath (500.0f, 300.0f));
    // Four points come on top of the bins: the lone start, the curve's start at the left edge and
    // two that lead back below the area. Those lie 10 units under the bottom edge, so the closing
    // line stays out of view.
    ASSERT_EQ (points.size(), (size_t) numBins + 4);
    EXPECT_EQ (points.front(), juce::Point<float> (0.0f, 310.0f));
    EXPECT_EQ (points[1], juce::Point<float> (0.0f, 300.0f)); // silence lies on the bottom edge
    EXPECT_EQ (points[points.size() - 2], juce::Point<float> (500.0f, 310.0f));
    EXPECT_EQ (points.back(), juce::Point<float> (1.0f, 310.0f));
}

TEST (SpectrumAnalyzer, HeightIsTheCubeRootOfTheAverage)
{
    // amplitude -> drawn height above the bottom edge, as a share of the area's height
    struct Case { float amplitude; float share; };
    for (auto c : { Case { 1.0f, 1.0f }, Case { 0.125f, 0.5f }, Case { 0.001f, 0.1f }, Case { 0.0f, 0.0f } })
    {
        SCOPED_TRACE (c.amplitude);
        // A new analyser for each case, because a curve that was drawn before sinks slowly and
        // would hide a lower target.
        SpectrumAnalyzer analyser;
        analyser.processing.prepare (48000.0);
        feedInBlocks (analyser.processing, makeSine (samplesForFrames (6), c.amplitude, 40));
        processAll (analyser.processing);
        const auto y = drawnY (analyser.createSpectrumPath (800.0f, 400.0f), 40);
        // An amplitude of 0.125 has the cube root 0.5, so on a 400 high area the curve has to
        // stand 200 above the bottom.
        EXPECT_NEAR (400.0f - y, 400.0f * c.share, 2.0f);
    }
}

TEST (SpectrumAnalyzer, DrawnPeakSinksTwoPixelsPerPaintAndRisesAtOnce)
{
    SpectrumAnalyzer analyser;
    auto& p = analyser.processing;
    p.prepare (48000.0);
    constexpr float height = 400.0f;

    feedInBlocks (p, makeSine (samplesForFrames (6), 1.0f, 30));
    processAll (p);
    const auto peak = drawnY (analyser.createSpectrumPath (800.0f, height), 30); // first paint shows the target
    ASSERT_LT (peak, 2.0f);

    // With the 1024 sine samples still queued these hops make seven frames. The first is half
    // sine, and the six after it replace the whole average with silence.
    juce::AudioBuffer<float> silence (1, 7 * hop); // seven: the first still overlaps the sine
    silence.clear();
    feedInBlocks (p, silence);
    processAll (p);
    ASSERT_EQ (average (p)[30], 0.0f);

    // The sinking is counted in calls of createSpectrumPath(), not in time, so each round must
    // call it exactly once. Ten rounds move the peak by 20 units, still far from the bottom at
    // 400.
    for (int paint = 1; paint <= 10; ++paint)
        EXPECT_FLOAT_EQ (drawnY (analyser.createSpectrumPath (800.0f, height), 30), peak + 2.0f * (float) paint);

    feedInBlocks (p, makeSine (samplesForFrames (6), 1.0f, 30));
    processAll (p);
    EXPECT_LT (drawnY (analyser.createSpectrumPath (800.0f, height), 30), 2.0f);
}

TEST (SpectrumAnalyzer, DeltaClipFollowsDownAtOnceAndUpByItsLimit)
{
    // A smaller target is reached in one step and a larger one by at most 2: from 100 towards 300
    // gives 102, while 101.5 is within reach. A start of 9999 lies above the target, so the first
    // step lands on it directly.
    struct Case { float start; float target; float expected; };
    for (auto c : { Case { 9999.0f, 120.0f, 120.0f }, Case { 100.0f, 50.0f, 50.0f }, Case { 100.0f, 101.5f, 101.5f },
                    Case { 100.0f, 300.0f, 102.0f }, Case { 100.0f, 100.0f, 100.0f } })
    {
        zov::DeltaClip<float> clip (c.start, 2.0f, 2.0f);
        EXPECT_FLOAT_EQ (clip.step (c.target), c.expected);
        EXPECT_FLOAT_EQ (clip.value, c.expected);
    }
}

namespace
{
// Prepares an analyser without starting its worker, so a test decides which frames are in the
// average when it paints. Samples have to be fed and processed before paint() is called.
struct PaintFixture
{
    static constexpr int width = 1000, height = 400;

    PaintFixture()
    {
        analyser.processing.prepare (48000.0);
        analyser.setBounds (0, 0, width, height);
    }

    juce::Image paint (juce::Colour colour, bool solid)
    {
        // The image starts out cleared, so an alpha of 0 in a test means that nothing was drawn at
        // that pixel.
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        analyser.paintExternal (g, { 37, 11, width, height }, colour, solid); // position must not matter
        return image;
    }

    SpectrumAnalyzer analyser;
};
} // namespace

TEST (SpectrumAnalyzer, SolidPaintFillsUnderTheCurveWithoutOutline)
{
    PaintFixture f;
    // bin 4 lies at x = 222.9; amplitude 0.125 puts its peak at half height
    feedInBlocks (f.analyser.processing, makeSine (samplesForFrames (6), 0.125f, 4));
    processAll (f.analyser.processing);

    const auto image = f.paint (juce::Colours::red, true);
    // The peak is at y = 200, so y = 230 is inside the filled shape and y = 170 above it. Exact
    // equality also shows that the solid fill is opaque.
    EXPECT_EQ (image.getPixelAt (223, 230), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (223, 170).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (800, PaintFixture::height - 10).getAlpha(), 0); // far from the sine: nothing in view
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (SpectrumAnalyzer, GradientPaintRunsFromWhiteBottomLeftToColourTopRightWithOutline)
{
    PaintFixture f;
    // one impulse of 128 in every frame gives a flat spectrum of 0.125: the curve lies at half height
    juce::AudioBuffer<float> impulses (1, samplesForFrames (8));
    impulses.clear();
    // Impulses one frame length apart put exactly one into each overlapping frame, at offset 512
    // or 1536. The Hann window is 0.5 at both, so all frames have the same level: 128 * 0.5 * 4 /
    // 2048 = 0.125, where 4 / 2048 is the scale at which a sine reads its amplitude.
    for (int i = 512; i < impulses.getNumSamples(); i += fftSize)
        impulses.setSample (0, i, 128.0f);
    feedInBlocks (f.analyser.processing, impulses);
    processAll (f.analyser.processing);
    ASSERT_NEAR (average (f.analyser.processing)[300], 0.125f, 0.01f);

    const auto image = f.paint (juce::Colours::blue, false);

    const auto bottomLeft = image.getPixelAt (15, PaintFixture::height - 5);
    // The gradient starts as a translucent white, at about 40 % alpha, and gets close to opaque on
    // the right. The tolerances allow for sampling a little inside the corners.
    EXPECT_NEAR (bottomLeft.getAlpha(), 0x66, 0x10);
    EXPECT_GT (bottomLeft.getRed(), 200);
    EXPECT_GT (bottomLeft.getGreen(), 200);

    const auto right = image.getPixelAt (PaintFixture::width - 20, PaintFixture::height / 2 + 20);
    EXPECT_GT (right.getAlpha(), 0xd0);
    EXPECT_GT ((int) right.getBlue(), (int) right.getRed() + 150);

    // the outline straddles the flat curve at half height
    const auto outline = image.getPixelAt (600, PaintFixture::height / 2 - 1);
    EXPECT_GT (outline.getAlpha(), 0x40);
    EXPECT_GT (outline.getRed(), 200);
    EXPECT_EQ (image.getPixelAt (600, PaintFixture::height / 2 - 4).getAlpha(), 0);

    const auto solid = f.paint (juce::Colours::blue, true);
    EXPECT_LT (solid.getPixelAt (600, PaintFixture::height / 2 - 1).getAlpha(), 0x20); // no outline
    EXPECT_EQ (solid.getPixelAt (15, PaintFixture::height - 5), juce::Colours::blue);
}

TEST (SpectrumAnalyzer, FeedAllocatesNothing)
{
    SpectrumAnalyzer analyser;
    // Built before a counter exists, so the allocation of the test signal is not counted.
    const auto block = makeSine (512, 0.5f, 20, 2);

    {
        zov_test::AllocationCounter counter;
        analyser.addAudioData (block, 0, 2, 512); // before preparation: dropped
        EXPECT_EQ (counter.count(), 0u);
    }

    // Starts after setupAnalyser(), which may allocate; the feeding that follows may not.
    analyser.setupAnalyser ({ 48000.0, 512, 2 });
    zov_test::AllocationCounter counter;
    // 200 blocks of 512 are 102400 samples, more than twice what the queue holds at this rate.
    for (int i = 0; i < 200; ++i) // includes blocks dropped while the FIFO is full
        analyser.addAudioData (block, 0, 2, 512);
    EXPECT_EQ (counter.count(), 0u);
}

TEST (SpectrumAnalyzer, TheWorkerLooksForAWakeUpAtLeastTwicePerHop)
{
    // So a frame is analysed within one hop of its last sample arriving.
    FFTProcessing processing;

    for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
    {
        processing.prepare (rate);
        // One hop at 48 kHz lasts 21.3 ms, so the interval may be 10 ms at most. The floor of 1 ms
        // in the upper limit would come into play only above 512 kHz; the highest rate here still
        // allows 1.33 ms.
        const auto hopMs = 1000.0 * hop / rate;
        EXPECT_GE (processing.getPollIntervalMs(), 1) << rate;
        EXPECT_LE (processing.getPollIntervalMs(), std::max (1.0, hopMs / 2)) << rate;
    }
}

TEST (SpectrumAnalyzer, DestroyingAnUnstartedAnalyserDoesNotBlock)
{
    auto analyser = std::make_unique<SpectrumAnalyzer>();
    EXPECT_FALSE (analyser->processing.isThreadRunning());
    // Has to return although there is no running worker to stop.
    analyser.reset();
}

TEST (SpectrumAnalyzer, WorkerThreadAveragesFedAudio)
{
    SpectrumAnalyzer analyser;
    analyser.setupAnalyser ({ 48000.0, 512, 2 });
    EXPECT_TRUE (analyser.processing.isThreadRunning());

    feedInBlocks (analyser.processing, makeSine (samplesForFrames (8), 0.5f, 128, 2));
    // Both channels carry the same sine, so their sum reads 1.0 instead of 0.5. The worker runs at
    // its own pace, hence the polling. Once all eight frames are through, no new data changes the
    // average and the condition stays true.
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return std::abs (average (analyser.processing)[128] - 1.0f) < 0.01f; },
                                              10000));
}

TEST (SpectrumAnalyzer, PreparingAgainWhileAudioIsFedIsSafe)
{
    SpectrumAnalyzer analyser;
    analyser.setupAnalyser ({ 48000.0, 512, 2 });

    std::atomic<bool> stop { false };
    // Plays the audio callback: it keeps feeding while the main thread prepares again and paints,
    // so the queue is rebuilt and the average read during writes.
    std::thread audio ([&]
    {
        const auto block = makeSine (256, 0.5f, 16, 2);
        while (! stop.load())
        {
            analyser.addAudioData (block, 0, 2, 256);
            std::this_thread::yield();
        }
    });

    // The rates go up and down, so the queue has to shrink as well as grow between calls. Forty
    // rounds go through the list eight times.
    const double rates[] { 44100.0, 96000.0, 48000.0, 22050.0, 192000.0 };
    for (int i = 0; i < 40; ++i)
    {
        analyser.setupAnalyser ({ rates[i % 5], 512, 2 });
        juce::Image image (juce::Image::ARGB, 300, 100, true);
        juce::Graphics g (image);
        analyser.paintExternal (g, { 0, 0, 300, 100 }, juce::Colours::cyan, (i & 1) == 0);
    }

    stop = true;
    // Joined before the final preparation, as a late block would refill the queue and spoil the
    // check for an empty average.
    audio.join();

    // A fresh preparation empties the average and the queue; the worker then
    // analyses what follows at the new rate.
    analyser.setupAnalyser ({ 48000.0, 512, 2 });
    for (auto v : average (analyser.processing))
        ASSERT_EQ (v, 0.0f);

    // A single channel this time, so the level is not doubled and must settle at 0.25, within one
    // percent.
    feedInBlocks (analyser.processing, makeSine (samplesForFrames (8), 0.25f, 512));
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return std::abs (average (analyser.processing)[512] - 0.25f) < 0.0025f; },
                                              10000));
}
