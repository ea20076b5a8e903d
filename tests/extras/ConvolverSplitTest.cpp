#include <zov_tools/include_zov_tools.h>

#include "../support/AllocationCounter.h"
#include "../support/Signals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
using Block = juce::dsp::AudioBlock<float>;

constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;
constexpr int numChannels = 2;
const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, (juce::uint32) numChannels };

// A decaying noise tail, longer than a block so the convolution carries state across blocks.
zov::ConvolverImpulseResponse makeImpulseResponse (int length, int seed)
{
    zov::ConvolverImpulseResponse ir;
    ir.buffer = zov_test::makeNoise (numChannels, length, 0.5f, seed);

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < length; ++i)
            ir.buffer.setSample (c, i, ir.buffer.getSample (c, i) * std::exp (-4.0f * (float) i / (float) length));

    ir.sampleRate = sampleRate;
    return ir;
}

// A single 1 at `lag`: the stage becomes a pure delay.
zov::ConvolverImpulseResponse makeDelay (int lag)
{
    zov::ConvolverImpulseResponse ir;
    ir.buffer.setSize (numChannels, lag + 1);
    ir.buffer.clear();

    for (int c = 0; c < numChannels; ++c)
        ir.buffer.setSample (c, lag, 1.0f);

    ir.sampleRate = sampleRate;
    return ir;
}

void prepareWith (zov::ConvolverStage& stage, zov::ConvolverImpulseResponse ir)
{
    ASSERT_TRUE (stage.queueImpulseResponse (std::move (ir)));
    stage.prepare (spec);
}

juce::AudioBuffer<float> sliceOf (const juce::AudioBuffer<float>& signal, int start, int length)
{
    juce::AudioBuffer<float> slice (signal.getNumChannels(), length);

    for (int c = 0; c < signal.getNumChannels(); ++c)
        slice.copyFrom (c, 0, signal, c, start, length);

    return slice;
}

juce::dsp::AudioBlock<const float> constBlock (const juce::AudioBuffer<float>& b)
{
    return { b.getArrayOfReadPointers(), (size_t) b.getNumChannels(), (size_t) b.getNumSamples() };
}

// Channel c of sample i holds (base + i) * (c + 1), so order and channel are both visible.
juce::AudioBuffer<float> makeCounting (int channels, int length, int base)
{
    juce::AudioBuffer<float> b (channels, length);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            b.setSample (c, i, (float) ((base + i) * (c + 1)));

    return b;
}
} // namespace

//==============================================================================
TEST (ConvolverAudioFifo, KeepsOrderAcrossTheWrapAndReportsWhatDidNotFit)
{
    struct Step
    {
        bool isWrite;
        int count;
        int expectedMoved;
        int expectedReadyAfter;
    };

    // Size 8 holds 7 samples.
    const Step steps[] = {
        { true, 5, 5, 5 },  // 0..4
        { false, 3, 3, 2 }, // reads 0..2
        { true, 5, 5, 7 },  // 5..9, wraps
        { true, 2, 0, 7 },  // full: refused
        { false, 4, 4, 3 }, // reads 3..6, wraps
        { true, 6, 4, 7 },  // 10..13 fit, two lost
        { false, 9, 7, 0 }, // reads 7..13: a longer destination gets what is ready
    };

    zov::ConvolverAudioFifo fifo;
    fifo.setSize (numChannels, 8);

    int nextWritten = 0, nextExpected = 0, lostSamples = 0, refusedWrites = 0;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (testing::Message() << (step.isWrite ? "write " : "read ") << step.count);

        if (step.isWrite)
        {
            const auto source = makeCounting (numChannels, step.count, nextWritten);
            const auto allTaken = fifo.write (constBlock (source));
            EXPECT_EQ (allTaken, step.expectedMoved == step.count);
            nextWritten += step.expectedMoved;
            lostSamples += step.count - step.expectedMoved;
            refusedWrites += allTaken ? 0 : 1;
        }
        else
        {
            juce::AudioBuffer<float> destination (numChannels, step.count);
            const auto got = fifo.read (Block (destination));
            ASSERT_EQ ((int) got.getNumSamples(), step.expectedMoved);

            for (int i = 0; i < step.expectedMoved; ++i)
                for (int c = 0; c < numChannels; ++c)
                    EXPECT_EQ (got.getSample (c, i), (float) ((nextExpected + i) * (c + 1)));

            nextExpected += step.expectedMoved;
        }

        EXPECT_EQ (fifo.getNumReady(), step.expectedReadyAfter);
        EXPECT_EQ (fifo.getNumRefusedWrites(), refusedWrites);
        EXPECT_EQ (fifo.getNumRefusedSamples(), lostSamples);
    }
}

TEST (ConvolverAudioFifo, RegionsSplitAtTheEndOfTheStorage)
{
    zov::ConvolverAudioFifo fifo;
    fifo.setSize (1, 8);

    auto w = fifo.prepareToWrite (6);
    EXPECT_EQ (w.start1, 0);
    EXPECT_EQ (w.size1, 6);
    EXPECT_EQ (w.size2, 0);

    auto source = makeCounting (1, 6, 0);
    ASSERT_TRUE (fifo.write (Block (source)));

    juce::AudioBuffer<float> sink (1, 4);
    fifo.read (Block (sink));

    // Ready 2 from index 4; free 5 from index 6: two to the end, three from the start.
    w = fifo.prepareToWrite (9);
    EXPECT_EQ (w.start1, 6);
    EXPECT_EQ (w.size1, 2);
    EXPECT_EQ (w.size2, 3);
    EXPECT_EQ (w.requested, 9);

    const auto r = fifo.prepareToRead (10);
    EXPECT_EQ (r.start1, 4);
    EXPECT_EQ (r.size1, 2);
    EXPECT_EQ (r.size2, 0);
}

TEST (ConvolverAudioFifo, ReadCopiesOnlyTheChannelsBothHave)
{
    zov::ConvolverAudioFifo fifo;
    fifo.setSize (2, 16);
    auto source = makeCounting (2, 4, 1);
    ASSERT_TRUE (fifo.write (Block (source)));

    juce::AudioBuffer<float> mono (1, 4);
    const auto got = fifo.read (Block (mono));

    ASSERT_EQ (got.getNumChannels(), 1u);
    ASSERT_EQ (got.getNumSamples(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (mono.getSample (0, i), (float) (1 + i));
}

TEST (ConvolverAudioFifo, BlockedFifoRefusesAndCountsTheWholeBlock)
{
    zov::ConvolverAudioFifo fifo;
    fifo.setSize (2, 16);
    fifo.setBlocked (true);

    auto source = makeCounting (2, 5, 0);
    EXPECT_FALSE (fifo.write (Block (source)));
    EXPECT_EQ (fifo.getNumReady(), 0);
    EXPECT_EQ (fifo.getNumRefusedWrites(), 1);
    EXPECT_EQ (fifo.getNumRefusedSamples(), 5);

    fifo.setBlocked (false);
    EXPECT_TRUE (fifo.write (Block (source)));
    EXPECT_EQ (fifo.getNumReady(), 5);
}

//==============================================================================
TEST (ConvolverStage, LoadsOnlyTheNewestQueuedImpulseResponse)
{
    zov::ConvolverStage stage ("stage");
    ASSERT_TRUE (stage.queueImpulseResponse (makeImpulseResponse (300, 1)));
    ASSERT_TRUE (stage.queueImpulseResponse (makeImpulseResponse (700, 2)));
    stage.prepare (spec);

    EXPECT_EQ (stage.convolution.getCurrentIRSize(), 700);
}

TEST (ConvolverStage, AppliesOneChangePerBlockInKeyOrder)
{
    zov::ConvolverStage stage ("stage");
    std::vector<juce::String> applied;
    stage.addChange ("b-second", [&] (Block) { applied.push_back ("b-second"); });
    stage.addChange ("a-first", [&] (Block) { applied.push_back ("a-first"); });
    stage.prepare (spec);

    ASSERT_TRUE (stage.requestChange ("b-second"));
    ASSERT_TRUE (stage.requestChange ("a-first"));
    EXPECT_FALSE (stage.requestChange ("unknown"));

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    buffer.clear();

    stage.processWithChanges (Block (buffer));
    EXPECT_EQ (applied, std::vector<juce::String> { "a-first" });

    stage.processWithChanges (Block (buffer));
    EXPECT_EQ (applied, (std::vector<juce::String> { "a-first", "b-second" }));

    stage.processWithChanges (Block (buffer));
    EXPECT_EQ (applied.size(), 2u);
}

// Switching off resets the convolution and crossfades to it. The new path is faded in
// once, so with an identity response the two halves sum to the input everywhere (faded
// twice they would sum to 0.75 mid-block, a 2.5 dB dip).
TEST (ConvolverStage, SwitchingOffCrossfadesAtUnityGain)
{
    zov::ConvolverStage stage ("stage");
    prepareWith (stage, makeDelay (0));

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    buffer.clear();

    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, blockSize);

    stage.processWithChanges (Block (buffer));
    ASSERT_TRUE (stage.isEnabled());

    stage.requestEnable (false);
    stage.processWithChanges (Block (buffer));

    EXPECT_FALSE (stage.isEnabled());

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_NEAR (buffer.getSample (c, i), 1.0f, 1.0e-5f) << "channel " << c << " sample " << i;
}

// With a one-block delay the reset is audible: the old path (the previous block) fades
// out, the freshly reset path starts from silence, and the block itself enters the new
// state once, coming out on the next block.
TEST (ConvolverStage, SwitchingOffResetsBeforeTheNewPathIsProcessed)
{
    zov::ConvolverStage stage ("stage");
    prepareWith (stage, makeDelay (blockSize));

    const auto signal = zov_test::makeNoise (numChannels, 3 * blockSize, 0.5f, 7);
    auto first = sliceOf (signal, 0, blockSize);
    auto second = sliceOf (signal, blockSize, blockSize);
    auto third = sliceOf (signal, 2 * blockSize, blockSize);

    stage.processWithChanges (Block (first));
    stage.requestEnable (false);
    stage.processWithChanges (Block (second));
    stage.processWithChanges (Block (third));

    for (int c = 0; c < numChannels; ++c)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto fadeOut = 1.0f - (float) (i + 1) / (float) blockSize;
            ASSERT_NEAR (second.getSample (c, i), signal.getSample (c, i) * fadeOut, 1.0e-5f) << "sample " << i;
            ASSERT_NEAR (third.getSample (c, i), signal.getSample (c, blockSize + i), 1.0e-5f) << "sample " << i;
        }
    }
}

// A change that does not reset leaves the convolution as it was: the block must come
// out exactly as without the change, not as if the convolution had taken it twice.
TEST (ConvolverStage, AChangeWithoutResetLeavesTheOutputAlone)
{
    zov::ConvolverStage changed ("changed"), reference ("reference");
    prepareWith (changed, makeDelay (blockSize));
    prepareWith (reference, makeDelay (blockSize));

    const auto signal = zov_test::makeNoise (numChannels, 3 * blockSize, 0.5f, 8);

    for (int b = 0; b < 3; ++b)
    {
        auto a = sliceOf (signal, b * blockSize, blockSize);
        auto r = sliceOf (signal, b * blockSize, blockSize);

        if (b == 1)
            changed.requestEnable (true);

        changed.processWithChanges (Block (a));
        reference.processWithChanges (Block (r));
        EXPECT_EQ (zov_test::maxDifference (a, r), 0.0f) << "block " << b;
    }

    EXPECT_TRUE (changed.isEnabled());
}

// The audio side runs a stage itself: after preparation, processing allocates nothing,
// neither while handing a queued response to JUCE's loader nor during a crossfade.
TEST (ConvolverStage, ProcessingAllocatesNothing)
{
    zov::ConvolverStage stage ("stage");
    prepareWith (stage, makeImpulseResponse (2000, 1));
    auto buffer = zov_test::makeNoise (numChannels, blockSize, 0.5f, 2);
    stage.processWithChanges (Block (buffer));

    ASSERT_TRUE (stage.queueImpulseResponse (makeImpulseResponse (1000, 3)));
    stage.requestEnable (false);

    zov_test::AllocationCounter counter;

    for (int b = 0; b < 8; ++b)
        stage.processWithChanges (Block (buffer));

    EXPECT_EQ (counter.count(), 0u);
}

//==============================================================================
namespace
{
// The splitter driven through its pass function beside a twin stage that gets the same
// blocks directly.
struct SplitAndTwin
{
    SplitAndTwin()
    {
        split.tail.queueImpulseResponse (makeImpulseResponse (irA, 11));
        twin.queueImpulseResponse (makeImpulseResponse (irA, 11));
        split.prepare (spec, 4 * blockSize);
        twin.prepare (spec);
    }

    // One block both ways; returns the largest difference between the two outputs.
    float runBlock (const juce::AudioBuffer<float>& input)
    {
        EXPECT_TRUE (split.sendToWorker (constBlock (input)));
        EXPECT_TRUE (split.processPendingBlock());

        workerOut.setSize (numChannels, input.getNumSamples(), false, false, true);
        workerOut.clear();
        const auto got = split.receiveFromWorker (Block (workerOut));
        EXPECT_EQ ((int) got.getNumSamples(), input.getNumSamples());

        twinOut.makeCopyOf (input, true);
        twin.processWithChanges (Block (twinOut));
        return zov_test::maxDifference (workerOut, twinOut);
    }

    juce::AudioBuffer<float> silence (int length = blockSize)
    {
        juce::AudioBuffer<float> b (numChannels, length);
        b.clear();
        return b;
    }

    static constexpr int irA = 3000;
    static constexpr int irB = 1200;

    zov::ConvolverSplit split;
    zov::ConvolverStage twin { "twin" };
    juce::AudioBuffer<float> workerOut, twinOut;
};
} // namespace

TEST (ConvolverSplitWorker, ReturnsWhatTheTailStageGivesTheSameBlocks)
{
    SplitAndTwin t;
    const auto signal = zov_test::makeNoise (numChannels, 40 * blockSize, 0.5f, 3);

    for (int b = 0; b < 40; ++b)
        ASSERT_EQ (t.runBlock (sliceOf (signal, b * blockSize, blockSize)), 0.0f) << "block " << b;

    EXPECT_GT (zov_test::rms (t.workerOut, 0, 0, blockSize), 0.01); // really convolved
}

TEST (ConvolverSplitWorker, StaysEqualAcrossAResetAndTheResetClearsTheTail)
{
    SplitAndTwin t;
    const auto signal = zov_test::makeNoise (numChannels, 20 * blockSize, 0.5f, 4);

    for (int b = 0; b < 20; ++b)
        ASSERT_EQ (t.runBlock (sliceOf (signal, b * blockSize, blockSize)), 0.0f) << "block " << b;

    t.split.tail.requestReset();
    t.twin.requestReset();

    // Silence after the reset: no ring-out from the old input.
    ASSERT_EQ (t.runBlock (t.silence()), 0.0f);
    EXPECT_EQ (t.workerOut.getMagnitude (0, blockSize), 0.0f);

    for (int b = 0; b < 20; ++b)
        ASSERT_EQ (t.runBlock (sliceOf (signal, b * blockSize, blockSize)), 0.0f) << "block " << b;
}

// JUCE builds a new engine on its loader thread and fades to it over 50 ms, so the two
// convolutions may switch on different blocks. Both are fed silence until both have
// switched and faded; from then on their outputs must agree again.
TEST (ConvolverSplitWorker, StaysEqualAcrossAnImpulseResponseChange)
{
    SplitAndTwin t;
    const auto signal = zov_test::makeNoise (numChannels, 20 * blockSize, 0.5f, 5);

    float peakBefore = 0.0f;

    for (int b = 0; b < 20; ++b)
    {
        ASSERT_EQ (t.runBlock (sliceOf (signal, b * blockSize, blockSize)), 0.0f) << "block " << b;
        peakBefore = std::max (peakBefore, t.workerOut.getMagnitude (0, blockSize));
    }

    ASSERT_TRUE (t.split.tail.queueImpulseResponse (makeImpulseResponse (SplitAndTwin::irB, 12)));
    ASSERT_TRUE (t.twin.queueImpulseResponse (makeImpulseResponse (SplitAndTwin::irB, 12)));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    const auto switched = [&] (const zov::ConvolverStage& s) { return s.convolution.getCurrentIRSize() == SplitAndTwin::irB; };

    while (! (switched (t.split.tail) && switched (t.twin)))
    {
        ASSERT_LT (std::chrono::steady_clock::now(), deadline) << "the loader never delivered the new response";
        t.runBlock (t.silence());
        // Only the old response's ring-out, faded: nothing louder than before.
        EXPECT_LE (t.workerOut.getMagnitude (0, blockSize), peakBefore);
        std::this_thread::yield();
    }

    const auto fadeBlocks = (int) std::ceil (0.05 * sampleRate / blockSize) + 2;

    for (int b = 0; b < fadeBlocks; ++b)
        t.runBlock (t.silence());

    for (int b = 0; b < 20; ++b)
        ASSERT_LT (t.runBlock (sliceOf (signal, b * blockSize, blockSize)), 1.0e-6f) << "block " << b;

    EXPECT_GT (zov_test::rms (t.workerOut, 0, 0, blockSize), 0.01);
}

TEST (ConvolverSplitWorker, WithTheTailOffReturnsSilenceOfTheSameLength)
{
    SplitAndTwin t;
    t.split.tailEnabled = false;

    auto input = zov_test::makeNoise (numChannels, 100, 0.5f, 6);
    ASSERT_TRUE (t.split.sendToWorker (Block (input)));
    ASSERT_TRUE (t.split.processPendingBlock());
    EXPECT_EQ (t.split.getToWorker().getNumReady(), 0);

    juce::AudioBuffer<float> out (numChannels, blockSize);
    out.clear();
    juce::FloatVectorOperations::fill (out.getWritePointer (0), 9.0f, blockSize);
    const auto got = t.split.receiveFromWorker (Block (out));

    EXPECT_EQ (got.getNumSamples(), 100u);
    EXPECT_EQ (out.getMagnitude (0, 0, 100), 0.0f);
}

// A full queue says so: the send that does not fit returns false and is counted with
// the samples it lost. The worker itself never drops: it takes only what fromWorker
// can hold and leaves the rest waiting.
TEST (ConvolverSplitWorker, AFullFifoReportsTheBlocksItCouldNotTake)
{
    zov::ConvolverSplit split;
    split.prepare (spec, 2 * blockSize + 1); // each queue holds exactly two blocks

    const auto signal = zov_test::makeNoise (numChannels, 5 * blockSize, 0.5f, 9);

    EXPECT_TRUE (split.sendToWorker (constBlock (sliceOf (signal, 0, blockSize))));
    EXPECT_TRUE (split.sendToWorker (constBlock (sliceOf (signal, blockSize, blockSize))));
    EXPECT_FALSE (split.sendToWorker (constBlock (sliceOf (signal, 2 * blockSize, blockSize))));

    EXPECT_EQ (split.getToWorker().getNumRefusedWrites(), 1);
    EXPECT_EQ (split.getToWorker().getNumRefusedSamples(), blockSize);

    // Two blocks move to the worker's output, which is then full.
    EXPECT_TRUE (split.processPendingBlock());
    EXPECT_TRUE (split.processPendingBlock());
    EXPECT_TRUE (split.sendToWorker (constBlock (sliceOf (signal, 3 * blockSize, blockSize))));
    EXPECT_FALSE (split.processPendingBlock());
    EXPECT_EQ (split.getToWorker().getNumReady(), blockSize);
    EXPECT_EQ (split.getFromWorker().getNumRefusedWrites(), 0);

    juce::AudioBuffer<float> out (numChannels, blockSize);
    EXPECT_EQ (split.receiveFromWorker (Block (out)).getNumSamples(), (size_t) blockSize);
    EXPECT_TRUE (split.processPendingBlock());
    EXPECT_EQ (split.getToWorker().getNumReady(), 0);
    EXPECT_EQ (split.getFromWorker().getNumReady(), 2 * blockSize);
    EXPECT_EQ (split.getFromWorker().getNumRefusedWrites(), 0);
}

TEST (ConvolverSplitWorker, HandingBlocksOverAllocatesNothing)
{
    SplitAndTwin t;
    auto input = zov_test::makeNoise (numChannels, blockSize, 0.5f, 12);
    juce::AudioBuffer<float> output (numChannels, blockSize);

    zov_test::AllocationCounter counter;

    for (int b = 0; b < 4; ++b)
    {
        t.split.sendToWorker (constBlock (input));
        t.split.processPendingBlock();
        t.split.receiveFromWorker (Block (output));
    }

    EXPECT_EQ (counter.count(), 0u);
}

// The real thread: it sleeps on its event until a block is sent, then returns what the
// twin stage gives. The wait is bounded only as a watchdog.
TEST (ConvolverSplitWorker, ThreadWakesForEachBlockSent)
{
    SplitAndTwin t;
    t.split.startThread();

    const auto signal = zov_test::makeNoise (numChannels, 10 * blockSize, 0.5f, 10);
    juce::AudioBuffer<float> workerOut (numChannels, blockSize);

    for (int b = 0; b < 10; ++b)
    {
        auto input = sliceOf (signal, b * blockSize, blockSize);
        ASSERT_TRUE (t.split.sendToWorker (Block (input)));

        int received = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);

        while (received < blockSize)
        {
            ASSERT_LT (std::chrono::steady_clock::now(), deadline) << "worker did not wake for block " << b;
            t.split.waitForBlockDone (1000);
            received += (int) t.split.receiveFromWorker (Block (workerOut).getSubBlock ((size_t) received)).getNumSamples();
        }

        t.twin.processWithChanges (Block (input));
        ASSERT_EQ (zov_test::maxDifference (workerOut, input), 0.0f) << "block " << b;
    }

    t.split.stopThread (1000);
}
