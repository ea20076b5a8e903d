/*
 * Checks zov::ParameterCrossfadingProcessor with a gain processor simple enough to work out its
 * output by hand. A setter stores a pending gain and raises a flag; the next process() call runs
 * the old gain, calls the apply function for that flag, runs the new gain on the input fading in,
 * and mixes the two. A crossfaded block therefore costs two processImpl() calls and a plain block
 * one, which is how the tests tell them apart.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "../support/AllocationCounter.h"

namespace
{
// Multiplies by a live gain; "Zoom" and "alpha" both set it from their pending value.
// Upper-case sorts before lower-case, so "Zoom" is the first key.
template <bool OwnsBuffer>
class GainProcessor : public zov::ParameterCrossfadingProcessor<GainProcessor<OwnsBuffer>, OwnsBuffer>
{
    using Base = zov::ParameterCrossfadingProcessor<GainProcessor<OwnsBuffer>, OwnsBuffer>;

public:
    // Takes the shared buffer by reference when the base does not own one, and nothing when it
    // does.
    template <typename... BufferArg>
    explicit GainProcessor (BufferArg&... buffer) : Base (buffer...)
    {
        // Keeps push_back() in apply() from allocating while a test counts allocations.
        applied.reserve (16);
        // The lambdas capture this, so the processor must stay where it was built. Both
        // identifiers are declared further down but are already constructed when this body runs.
        this->addCrossfadeParameter (alphaId, [this] (juce::dsp::AudioBlock<float>) { apply ("alpha", pendingAlpha); });
        this->addCrossfadeParameter (zoomId, [this] (juce::dsp::AudioBlock<float>) { apply ("Zoom", pendingZoom); });
    }

    void prepareImpl (float initialGain) { liveGain = initialGain; }

    void processImpl (juce::dsp::AudioBlock<float> block)
    {
        ++processCalls;
        block.multiplyBy (liveGain);
    }

    // The detector block is passed through unchanged to both runs.
    void processImpl (juce::dsp::AudioBlock<float> block, juce::dsp::AudioBlock<float> detector)
    {
        // Adds the first and fourth samples to expose a fade: a block of fives gives 10, while one
        // ramped over four samples would give 0 + 3.75. A detector with channels needs at least
        // four samples.
        detectorSums.push_back (detector.getNumChannels() > 0 ? detector.getSample (0, 0) + detector.getSample (0, 3) : 0.0f);
        processImpl (block);
    }

    void setZoom (float g)
    {
        // Stored before the flag goes up, so the apply function finds the new value.
        pendingZoom = g;
        this->raiseParameterFlag (zoomId);
    }

    void setAlpha (float g)
    {
        pendingAlpha = g;
        this->raiseParameterFlag (alphaId);
    }

    // Identifiers are built up front: constructing one from text allocates.
    const juce::Identifier zoomId { "Zoom" }, alphaId { "alpha" };
    // processImpl() reads liveGain alone. The pending values do not affect the sound until apply()
    // copies them.
    float liveGain = 1.0f, pendingZoom = 1.0f, pendingAlpha = 1.0f;
    int processCalls = 0;
    int reraiseZoom = 0;
    // Holds views of the string literals passed to apply(), so no text is copied.
    std::vector<std::string_view> applied;
    std::vector<float> detectorSums;

private:
    void apply (const char* name, float value)
    {
        applied.push_back (name);
        liveGain = value;

        // Raises the flag from inside its own apply function, as many times as reraiseZoom says.
        // The raise would be lost if the flag were lowered after this call instead of before it.
        if (std::string_view (name) == "Zoom" && reraiseZoom > 0)
        {
            --reraiseZoom;
            this->raiseParameterFlag (zoomId);
        }
    }
};

using SharedGain = GainProcessor<false>;

juce::AudioBuffer<float> constantBuffer (int channels, int samples, float value)
{
    // JUCE leaves the samples of a new buffer unset, hence the fill below.
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, samples);
    return buffer;
}

TEST (ParameterCrossfadingProcessor, CrossfadeMixesOldRunWithDoublyRampedNewRun)
{
    // Old gain 1, new gain 2, input 1: sample i is (1 - i/N) + 2 (i/N)^2.
    for (const int n : { 1, 4, 7, 64, 509 })
    {
        SCOPED_TRACE (n);
        juce::AudioBuffer<float> xfade (2, 512);
        SharedGain proc (xfade);
        proc.prepare (1.0f);

        auto buffer = constantBuffer (2, n, 1.0f);
        proc.setZoom (2.0f);
        proc.process (juce::dsp::AudioBlock<float> (buffer));

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
            {
                // The new run is ramped at its input and again in the mix, hence the square. At n
                // = 4 and i = 2, x is 0.5 and the sample is 0.5 + 2 * 0.25 = 1. With n = 1 only
                // the old gain is heard.
                const double x = (double) i / n;
                EXPECT_NEAR (buffer.getSample (ch, i), (1.0 - x) + 2.0 * x * x, 2e-5) << "ch " << ch << " i " << i;
            }

        EXPECT_EQ (proc.processCalls, 2);

        // With no flag up, this block takes the plain path: full new gain from the first sample
        // and one more call.
        auto next = constantBuffer (2, n, 1.0f);
        proc.process (juce::dsp::AudioBlock<float> (next));
        for (int i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ (next.getSample (1, i), 2.0f);
        EXPECT_EQ (proc.processCalls, 3);
    }
}

TEST (ParameterCrossfadingProcessor, FourSampleExampleIsExact)
{
    juce::AudioBuffer<float> xfade (1, 4);
    SharedGain proc (xfade);
    auto buffer = constantBuffer (1, 4, 1.0f);

    proc.setZoom (2.0f);
    proc.process (juce::dsp::AudioBlock<float> (buffer));

    // Sample 1 is 0.75 + 2/16 = 0.875 and sample 3 is 0.25 + 2 * 9/16 = 1.375. Quarters and
    // sixteenths are exact in float, so these compare without a tolerance.
    const float expected[] = { 1.0f, 0.875f, 1.0f, 1.375f };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (buffer.getSample (0, i), expected[i]);
}

TEST (ParameterCrossfadingProcessor, SubBlockIsReadFromItsOwnStart)
{
    juce::AudioBuffer<float> xfade (1, 8);
    SharedGain proc (xfade);

    juce::AudioBuffer<float> buffer (1, 12);
    for (int i = 0; i < 12; ++i)
        buffer.setSample (0, i, (float) (i + 1));

    proc.setZoom (2.0f);
    // The block starts at sample 4 of the buffer, while the crossfade buffer has only 8 samples.
    // At i = 1 the input is 6, which gives 4.5 + 0.75 = 5.25.
    proc.process (juce::dsp::AudioBlock<float> (buffer).getSubBlock (4, 4));

    for (int i = 0; i < 4; ++i)
    {
        const float in = (float) (i + 5), x = (float) i / 4.0f;
        EXPECT_FLOAT_EQ (buffer.getSample (0, 4 + i), in * (1.0f - x) + 2.0f * in * x * x);
    }
    // The samples on either side of the sub-block must keep their values.
    EXPECT_EQ (buffer.getSample (0, 3), 4.0f);
    EXPECT_EQ (buffer.getSample (0, 8), 9.0f);
}

TEST (ParameterCrossfadingProcessor, RaisedFlagsArePlayedOnePerBlockInKeyOrder)
{
    juce::AudioBuffer<float> xfade (2, 16);
    SharedGain proc (xfade);
    auto buffer = constantBuffer (2, 16, 1.0f);
    juce::dsp::AudioBlock<float> block (buffer);

    // Raised in the opposite of key order.
    proc.setAlpha (3.0f);
    proc.setZoom (2.0f);

    proc.process (block);
    ASSERT_EQ (proc.applied.size(), 1u);
    EXPECT_EQ (proc.applied[0], "Zoom");
    EXPECT_EQ (proc.liveGain, 2.0f);
    // The second change has to survive the first crossfade, since a block plays only one.
    EXPECT_TRUE (proc.isParameterFlagRaised ("alpha"));
    EXPECT_TRUE (proc.isAnyParameterFlagRaised());
    EXPECT_EQ (proc.processCalls, 2);

    proc.process (block);
    ASSERT_EQ (proc.applied.size(), 2u);
    EXPECT_EQ (proc.applied[1], "alpha");
    EXPECT_EQ (proc.liveGain, 3.0f);
    EXPECT_EQ (proc.processCalls, 4);
    EXPECT_FALSE (proc.isAnyParameterFlagRaised());

    proc.process (block);
    EXPECT_EQ (proc.applied.size(), 2u);
    EXPECT_EQ (proc.processCalls, 5);
}

TEST (ParameterCrossfadingProcessor, ApplyFunctionThatReraisesCausesAnotherCrossfade)
{
    juce::AudioBuffer<float> xfade (1, 8);
    SharedGain proc (xfade);
    auto buffer = constantBuffer (1, 8, 1.0f);
    juce::dsp::AudioBlock<float> block (buffer);

    proc.reraiseZoom = 2;
    proc.setZoom (1.0f);

    // Two re-raises make three crossfades of two calls each, up to 6. After that each plain block
    // adds one.
    const int expectedCalls[] = { 2, 4, 6, 7, 8 };
    for (const int calls : expectedCalls)
    {
        proc.process (block);
        EXPECT_EQ (proc.processCalls, calls);
    }
    EXPECT_EQ (proc.applied.size(), 3u);
}

TEST (ParameterCrossfadingProcessor, FlagRaisedDuringCrossfadeWaitsForLaterBlock)
{
    juce::AudioBuffer<float> xfade (1, 8);
    SharedGain proc (xfade);
    auto buffer = constantBuffer (1, 8, 1.0f);
    juce::dsp::AudioBlock<float> block (buffer);

    proc.setZoom (2.0f);
    proc.process (block);
    proc.setZoom (4.0f); // as if raised while the crossfade ran
    proc.process (block);
    // Two calls for each change: the second gets a crossfade of its own, starting from gain 2.
    EXPECT_EQ (proc.processCalls, 4);
    EXPECT_EQ (proc.liveGain, 4.0f);
}

TEST (ParameterCrossfadingProcessor, ExtraArgumentsReachBothRunsUnchanged)
{
    juce::AudioBuffer<float> xfade (1, 4);
    SharedGain proc (xfade);
    auto buffer = constantBuffer (1, 4, 1.0f);
    auto detectorBuffer = constantBuffer (1, 4, 5.0f);
    juce::dsp::AudioBlock<float> detector (detectorBuffer);

    proc.setZoom (2.0f);
    proc.process (juce::dsp::AudioBlock<float> (buffer), detector);

    // One entry for the old run and one for the new. Only the main block is faded; the detector
    // has to arrive at full level in both.
    ASSERT_EQ (proc.detectorSums.size(), 2u);
    EXPECT_EQ (proc.detectorSums[0], 10.0f);
    EXPECT_EQ (proc.detectorSums[1], 10.0f);
}

TEST (ParameterCrossfadingProcessor, EmptyBlockStillAppliesTheChange)
{
    juce::AudioBuffer<float> xfade (2, 8);
    SharedGain proc (xfade);
    // A default buffer has no channels and no samples. The change must still be applied, or its
    // flag would stay up until a block with audio came.
    juce::AudioBuffer<float> noChannels;
    juce::dsp::AudioBlock<float> empty (noChannels);

    proc.setZoom (2.0f);
    proc.process (empty);
    EXPECT_EQ (proc.processCalls, 2);
    EXPECT_EQ (proc.liveGain, 2.0f);
}

TEST (ParameterCrossfadingProcessor, UndersizedBufferSwitchesWithoutOverrun)
{
    // Too small for the block below in both channels and samples.
    juce::AudioBuffer<float> xfade (1, 2);
    SharedGain proc (xfade);
    auto buffer = constantBuffer (2, 8, 1.0f);

    proc.setZoom (2.0f);
    proc.process (juce::dsp::AudioBlock<float> (buffer));
    EXPECT_EQ (proc.liveGain, 2.0f);
    // A crossfade would start at the old gain, 1. Getting 2 at the first sample shows that the
    // block was switched to the new gain outright.
    EXPECT_EQ (buffer.getSample (1, 0), 2.0f);
    // The buffer was not enlarged during processing, which would have allocated.
    EXPECT_EQ (xfade.getNumSamples(), 2);
}

TEST (ParameterCrossfadingProcessor, OwnedBufferFormCrossfades)
{
    GainProcessor<true> proc;
    // The owned buffer is sized before processing, because one too small for the block would
    // switch without a crossfade.
    proc.getCrossfadeBuffer().setSize (2, 64);
    auto buffer = constantBuffer (2, 4, 1.0f);

    proc.setZoom (2.0f);
    proc.process (juce::dsp::AudioBlock<float> (buffer));
    EXPECT_EQ (buffer.getSample (1, 1), 0.875f);
    EXPECT_EQ (buffer.getSample (1, 3), 1.375f);
}

TEST (ParameterCrossfadingProcessor, ProcessingAllocatesNothing)
{
    juce::AudioBuffer<float> xfade (2, 256);
    SharedGain proc (xfade);
    auto buffer = constantBuffer (2, 256, 1.0f);
    juce::dsp::AudioBlock<float> block (buffer);

    // The four blocks cover both paths: one crossfade for each of the two flags, then two plain
    // runs. Raising the flags is counted as well.
    zov_test::AllocationCounter counter;
    proc.setZoom (2.0f);
    proc.setAlpha (0.5f);
    for (int i = 0; i < 4; ++i)
        proc.process (block);
    EXPECT_EQ (counter.count(), 0u);
}
} // namespace
