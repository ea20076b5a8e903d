/*
 * Runs the mid/side encoder, its input/output pair and the stereo mode processor over short ramps
 * and compares the result with formulas written out by hand. A setter only requests a change; the
 * next process() call takes it up and crossfades across that block, and the block after it shows
 * the settled state. Most tests therefore process a switching block first and a steady one second.
 * The stages borrow a shared work buffer, which the tests fill with garbage beforehand.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "../support/AllocationCounter.h"

#include <array>
#include <cmath>
#include <utility>

namespace
{
constexpr float k = 0.70794576f; // -3 dB
// Shorter than the 64 samples of the shared buffer and of the prepare calls, so stages have to
// follow the block's length and not the buffer's.
constexpr int blockSize = 16;

// Left runs from 0.1 to 0.85 and right from -0.3 to about 0. They differ at each sample, so
// swapped or duplicated channels cannot go unnoticed.
float leftInput (int i) { return 0.1f + 0.05f * (float) i; }
float rightInput (int i) { return -0.3f + 0.02f * (float) i; }

// A buffer whose extra channels carry their own recognisable ramps.
juce::AudioBuffer<float> makeInput (int channels, int samples = blockSize)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int i = 0; i < samples; ++i)
    {
        buffer.setSample (0, i, leftInput (i));
        // A mono buffer has no channel 1 to write.
        if (channels > 1)
            buffer.setSample (1, i, rightInput (i));
        // Channel 2 starts at 0.48 and falls by 0.01 per sample, unlike the first two, which rise.
        for (int c = 2; c < channels; ++c)
            buffer.setSample (c, i, 0.5f - 0.01f * (float) (i + c));
    }
    return buffer;
}

// The detector's view of (l, r) in each stereo mode, written out by hand.
std::pair<float, float> modeOutput (int mode, float l, float r)
{
    switch (mode)
    {
        case 1: return { l, l };
        case 2: return { r, r };
        // Modes 3 to 5 use the coded pair: 3 keeps both, 4 puts the sum on both sides, 5 the
        // difference. For l = 0.1 and r = -0.3 the sum gives -0.1416 and the difference 0.2832.
        case 3: return { k * (l + r), k * (l - r) };
        case 4: return { k * (l + r), k * (l + r) };
        case 5: return { k * (l - r), k * (l - r) };
        // Mode 0 and numbers outside 1 to 5 leave the signal alone.
        default: return { l, r };
    }
}

// The work buffer handed to the stages. Each test declares it before the stage, so it is destroyed
// after the stage that was given it.
struct SharedBuffer
{
    SharedBuffer()
    {
        // Garbage, so a stage that reads the shared buffer before writing it shows.
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 123.0f, buffer.getNumSamples());
    }

    // Initialised before the constructor body runs, so the fill there already sees all four
    // channels.
    juce::AudioBuffer<float> buffer { 4, 64 };
};

template <typename Stage>
void process (Stage& stage, juce::AudioBuffer<float>& b)
{
    // The block is a view, so the stage overwrites the samples of `b` itself.
    juce::dsp::AudioBlock<float> block (b);
    stage.process (block);
}

// A fresh input block after one pass through the stage.
template <typename Stage>
juce::AudioBuffer<float> processInput (Stage& stage, int channels)
{
    // The input is rebuilt for each call, so two successive results differ only through the
    // stage's own state.
    auto b = makeInput (channels);
    process (stage, b);
    return b;
}

//==============================================================================
TEST (MidSideEncoder, EncodesOnlyOnceEnabledAndScalesEveryChannel)
{
    SharedBuffer shared;
    zov::MidSideEncoder<false> encoder (shared.buffer);
    EXPECT_FLOAT_EQ (encoder.getScale(), k);

    const auto off = processInput (encoder, 3);
    const auto reference = makeInput (3);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (off.getSample (c, i), reference.getSample (c, i)) << "disabled encoder changed the signal";

    encoder.setEnabled (true);
    const auto switching = processInput (encoder, 3);
    EXPECT_TRUE (encoder.isEnabled());

    const auto on = processInput (encoder, 3);

    for (int i = 0; i < blockSize; ++i)
    {
        const auto l = leftInput (i), r = rightInput (i), third = reference.getSample (2, i);
        // The weight goes from 0 to 15/16 and reaches 1 only with the next block. It multiplies
        // the new path's input and again its output. At i = 8, l = 0.5 and r = -0.14, so the left
        // output is 0.25 + 0.25 * k * 0.36, about 0.314.
        const auto w = (float) i / (float) blockSize;

        EXPECT_NEAR (on.getSample (0, i), k * (l + r), 1.0e-6f);
        EXPECT_NEAR (on.getSample (1, i), k * (l - r), 1.0e-6f);
        EXPECT_NEAR (on.getSample (2, i), k * third, 1.0e-6f) << "channels past 1 are scaled too";

        // The switching block fades from the plain signal to the coded one.
        EXPECT_NEAR (switching.getSample (0, i), (1 - w) * l + w * k * (w * l + w * r), 1.0e-6f);
        EXPECT_NEAR (switching.getSample (1, i), (1 - w) * r + w * k * (w * l - w * r), 1.0e-6f);
        EXPECT_NEAR (switching.getSample (2, i), (1 - w) * third + w * k * w * third, 1.0e-6f);
    }
}

TEST (MidSideEncoder, RoundTripReturnsTheInputRaisedByTwoKSquared)
{
    SharedBuffer shared;
    // Both encoders can be given the same work buffer here because one finishes its block before
    // the other starts.
    zov::MidSideEncoder<false> in (shared.buffer), out (shared.buffer);
    in.setEnabled (true);
    out.setEnabled (true);

    // The first block through each newly enabled encoder is a crossfade, which would spoil the
    // round trip, so its result is dropped.
    auto warmUp = makeInput (2);
    process (in, warmUp);
    process (out, warmUp);

    auto signal = makeInput (2);
    process (in, signal);
    process (out, signal);

    for (int i = 0; i < blockSize; ++i)
    {
        EXPECT_NEAR (signal.getSample (0, i), 1.0023745f * leftInput (i), 1.0e-6f);
        EXPECT_NEAR (signal.getSample (1, i), 1.0023745f * rightInput (i), 1.0e-6f);
    }
}

// Coding needs a second channel. Without one the block is left exactly as it is: neither the scale
// nor a fade touches it.
TEST (MidSideEncoder, MonoBlockPassesEvenWhenEnabled)
{
    SharedBuffer shared;
    zov::MidSideEncoder<false> encoder (shared.buffer);
    encoder.setEnabled (true);

    for (int block = 0; block < 2; ++block) // the switching block and a steady one
    {
        const auto mono = processInput (encoder, 1);
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (mono.getSample (0, i), leftInput (i));
    }
}

// The pair's switches store a request and flag both encoders. isEnabled() on an encoder changes
// once that encoder has processed a block.
TEST (MidSideEncoderIO, EitherSwitchUpdatesBothEncoders)
{
    SharedBuffer shared;
    zov::MidSideEncoderIO<false> pair (shared.buffer);
    pair.prepare ({ 44100.0, 64, 2 });

    auto& in = pair.getInputEncoder();
    auto& out = pair.getOutputEncoder();

    pair.setEncodeOutput (true);
    // The input encoder is flagged although only the output switch was moved.
    EXPECT_TRUE (in.isParameterFlagRaised (in.stateChangeIdt)) << "both flags are raised on either change";
    EXPECT_TRUE (out.isParameterFlagRaised (out.stateChangeIdt));

    auto b = makeInput (2);
    process (in, b);
    process (out, b);
    EXPECT_FALSE (in.isEnabled());
    EXPECT_TRUE (out.isEnabled());

    // Two opposite changes before a single block: both must be in force after it.
    pair.setEncodeInput (true);
    pair.setEncodeOutput (false);
    process (in, b);
    process (out, b);
    EXPECT_TRUE (in.isEnabled());
    EXPECT_FALSE (out.isEnabled());
    EXPECT_TRUE (pair.getEncodeInput());
    EXPECT_FALSE (pair.getEncodeOutput());
}

TEST (MidSideEncoderIO, ChangingOneSwitchLeavesTheOtherPathUntouched)
{
    // Both encoders are flagged on every change; the one whose state stays must
    // not dip its block with a crossfade between two identical runs.
    SharedBuffer shared;
    zov::MidSideEncoderIO<false> pair (shared.buffer);
    pair.setEncodeInput (true);

    // Brings both encoders to their settled state. The second one receives coded samples, but this
    // result is not checked.
    auto warmUp = makeInput (2);
    process (pair.getInputEncoder(), warmUp);
    process (pair.getOutputEncoder(), warmUp);

    pair.setEncodeOutput (true);
    // Had this encoder crossfaded between two identical coded runs, the signal would be multiplied
    // by (1 - w) + w * w, which is 0.75 or about -2.5 dB in the middle of the block.
    const auto coded = processInput (pair.getInputEncoder(), 2);
    const auto plain = processInput (pair.getOutputEncoder(), 2);

    for (int i = 0; i < blockSize; ++i)
    {
        const auto w = (float) i / (float) blockSize;
        EXPECT_NEAR (coded.getSample (0, i), k * (leftInput (i) + rightInput (i)), 1.0e-6f) << i;
        EXPECT_NEAR (coded.getSample (1, i), k * (leftInput (i) - rightInput (i)), 1.0e-6f) << i;
        // The output encoder itself does switch, with one crossfade.
        EXPECT_NEAR (plain.getSample (0, i), (1 - w) * leftInput (i) + w * k * w * (leftInput (i) + rightInput (i)), 1.0e-6f) << i;
    }
}

//==============================================================================
TEST (StereoModeProcessor, EveryModeOnATwoChannelBlock)
{
    for (int mode = 0; mode <= 6; ++mode) // 6 is out of range: no change
    {
        SharedBuffer shared;
        zov::StereoModeProcessor<false> processor (shared.buffer);
        processor.prepare (juce::dsp::ProcessSpec { 44100.0, 64, 2 });
        processor.setMode (mode);

        processInput (processor, 2); // the switching block
        // The number is reported as it was set, even when it is out of range.
        EXPECT_EQ (processor.getMode(), mode);
        // Mode 6 switches the encoder on as well, although the output expected below is the plain
        // input. The encoder's state alone therefore does not tell whether the signal is coded.
        EXPECT_EQ (processor.getEncoder().isEnabled(), mode >= 3) << mode;

        const auto steady = processInput (processor, 2);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto [l, r] = modeOutput (mode, leftInput (i), rightInput (i));
            EXPECT_NEAR (steady.getSample (0, i), l, 1.0e-6f) << "mode " << mode << " sample " << i;
            EXPECT_NEAR (steady.getSample (1, i), r, 1.0e-6f) << "mode " << mode << " sample " << i;
        }
    }
}

TEST (StereoModeProcessor, MonoAndThreeChannelBlocksPassUntouchedInEveryMode)
{
    for (int mode = 0; mode <= 5; ++mode)
    {
        // The processor acts on blocks of exactly two channels; one more or one fewer makes it
        // leave the samples alone.
        for (int channels : { 1, 3 })
        {
            SharedBuffer shared;
            zov::StereoModeProcessor<false> processor (shared.buffer);
            processor.setMode (mode);

            // The first block follows the mode change and the second is steady, so a crossfade may
            // not touch such blocks either.
            for (int block = 0; block < 2; ++block)
            {
                auto b = makeInput (channels);
                const auto reference = makeInput (channels);
                process (processor, b);

                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        ASSERT_EQ (b.getSample (c, i), reference.getSample (c, i))
                            << "mode " << mode << ", " << channels << " channels, block " << block;
            }
        }
    }
}

TEST (StereoModeProcessor, SwitchingBlockIsOneCrossfadeIntoTheNewMode)
{
    // Every switch, the encoder's on/off ones included, plays exactly one
    // crossfade: (1 - i/N) old(x) + (i/N) new((i/N) x), then the new mode alone.
    const std::array<std::pair<int, int>, 6> switches { { { 0, 4 }, { 4, 1 }, { 0, 3 }, { 3, 5 }, { 5, 0 }, { 2, 3 } } };

    // The pairs turn the encoder on (0 to 4, 0 to 3, 2 to 3), turn it off (4 to 1, 5 to 0) and
    // change mode while it stays on (3 to 5).
    for (const auto& [from, to] : switches)
    {
        SharedBuffer shared;
        zov::StereoModeProcessor<false> processor (shared.buffer);
        processor.prepare (juce::dsp::ProcessSpec { 44100.0, 64, 2 });

        processor.setMode (from);
        processInput (processor, 2); // settles on the old mode

        processor.setMode (to);
        const auto switching = processInput (processor, 2);
        // The encoder must follow in the same block as the mode. If it lagged by one block, a
        // second crossfade would appear in `after`.
        EXPECT_EQ (processor.getEncoder().isEnabled(), to >= 3);

        const auto after = processInput (processor, 2);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto w = (float) i / (float) blockSize;
            const auto [oldL, oldR] = modeOutput (from, leftInput (i), rightInput (i));
            // The new mode sees the input already faded in. For 4 to 1 at i = 4, w is 0.25, l is
            // 0.3 and r is -0.22: the old part is 0.75 * k * 0.08 = 0.0425, the new part 0.25 *
            // 0.25 * 0.3 = 0.0188, together about 0.061.
            const auto [newL, newR] = modeOutput (to, w * leftInput (i), w * rightInput (i));
            const auto [steadyL, steadyR] = modeOutput (to, leftInput (i), rightInput (i));

            EXPECT_NEAR (switching.getSample (0, i), (1 - w) * oldL + w * newL, 1.0e-6f) << from << "->" << to << " at " << i;
            EXPECT_NEAR (switching.getSample (1, i), (1 - w) * oldR + w * newR, 1.0e-6f) << from << "->" << to << " at " << i;
            EXPECT_NEAR (after.getSample (0, i), steadyL, 1.0e-6f) << from << "->" << to << " after, at " << i;
            EXPECT_NEAR (after.getSample (1, i), steadyR, 1.0e-6f) << from << "->" << to << " after, at " << i;
        }
    }
}

TEST (StereoModeProcessor, ReselectingAnEquivalentModeChangesNothing)
{
    // Besides plain repeats, the pairs 0 to 7 and -1 to 0 change the number but not the sound,
    // since both ends pass the input through.
    const std::array<std::pair<int, int>, 4> switches { { { 2, 2 }, { 4, 4 }, { 0, 7 }, { -1, 0 } } };

    for (const auto& [from, to] : switches)
    {
        SharedBuffer shared;
        zov::StereoModeProcessor<false> processor (shared.buffer);
        processor.setMode (from);
        processInput (processor, 2); // settles on the old mode

        processor.setMode (to);
        // The first block after the change is checked, because a needless crossfade would show
        // there as a dip.
        const auto b = processInput (processor, 2);
        EXPECT_EQ (processor.getMode(), to);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto [l, r] = modeOutput (to, leftInput (i), rightInput (i));
            EXPECT_NEAR (b.getSample (0, i), l, 1.0e-6f) << from << "->" << to << " at " << i;
            EXPECT_NEAR (b.getSample (1, i), r, 1.0e-6f) << from << "->" << to << " at " << i;
        }
    }
}

TEST (StereoStages, ProcessingAllocatesNothingAfterPreparation)
{
    SharedBuffer shared;
    zov::StereoModeProcessor<false> processor (shared.buffer);
    zov::MidSideEncoderIO<false> pair (shared.buffer);
    const juce::dsp::ProcessSpec spec { 44100.0, 64, 2 };
    processor.prepare (spec);
    pair.prepare (spec);
    // The buffer allocates when it is made, so it has to exist before the counter starts.
    auto b = makeInput (2);
    juce::dsp::AudioBlock<float> block (b);

    zov_test::AllocationCounter counter;
    for (int mode = 0; mode <= 5; ++mode)
    {
        processor.setMode (mode);
        // Set on the encoder directly, so it is on for even modes and off for odd ones, and each
        // mode starts with a change.
        pair.getInputEncoder().setEnabled (mode % 2 == 0);
        // The first pass covers the switching path and the second the steady one. The same buffer
        // is processed again and again, because here only the allocation count matters, not the
        // samples.
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            processor.process (block);
            pair.getInputEncoder().process (block);
            pair.getOutputEncoder().process (block);
        }
    }
    EXPECT_EQ (counter.count(), 0u);
}
} // namespace
