#include "PluginEditorFixture.h"
#include "../rendering/StandInWindow.h"

namespace
{
using quillon_test::PluginEditorFixture;

// The editor's own window on the desktop, drawn by its OpenGL context; the frames it
// renders are counted by its window context.
struct PluginEditorFrames : PluginEditorFixture
{
    void SetUp() override
    {
        PluginEditorFixture::SetUp();

        if (! zov_test::haveDisplay())
            GTEST_SKIP() << "needs an X display";

        prepare();
        auto& e = openEditor();
        e.setTopLeftPosition (40, 40);
        e.addToDesktop (0);
        e.setVisible (true);

        ASSERT_TRUE (zov_test::pumpMessagesUntil ([&]
        {
            return e.windowContext.isContextAnnounced() && ! e.windowContext.blank.load() && frames() > 0;
        }, 15000)) << "the editor's OpenGL frames never started";
    }

    juce::uint32 frames() const { return editor->windowContext.getFramesRendered(); }

    /** Frames rendered while the message loop runs for the given time. */
    juce::uint32 framesDuring (int milliseconds)
    {
        const auto before = frames();
        zov_test::pumpMessages (milliseconds);
        return frames() - before;
    }
};

TEST_F (PluginEditorFrames, AnIdleEditorRendersNothingUntilWhatItShowsChanges)
{
    ASSERT_TRUE (zov_test::waitForRest (editor->windowContext)) << "the opening's frames never came to an end";
    EXPECT_EQ (framesDuring (1000), 0u) << "silence, no interaction: nothing to draw";

    // One frame of a tone reaches the input analyser, as from the audio thread: one
    // new spectrum, drawn once; the curve rises at once, so nothing sinks afterwards.
    juce::AudioBuffer<float> tone (2, FFTProcessing::fftSize);

    for (int ch = 0; ch < tone.getNumChannels(); ++ch)
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (ch, i, 0.5f * std::sin (0.1f * (float) i));

    const auto beforeSpectrum = frames();
    processor->inputAnalyser.addAudioData (tone, 0, 2, tone.getNumSamples());
    ASSERT_TRUE (zov_test::pumpMessagesUntil ([&] { return frames() > beforeSpectrum; }, 5000)) << "a new spectrum is drawn";
    ASSERT_TRUE (zov_test::waitForQuiet (editor->windowContext)) << "frames come to rest after one new spectrum";
    EXPECT_LE (frames() - beforeSpectrum, 3u) << "one new spectrum, a frame or two (on a busy machine)";

    // A loud block through the processor: the meters rise and fall back, frame by frame,
    // and then the frames stop again.
    ASSERT_TRUE (zov_test::waitForQuiet (editor->windowContext));
    const auto beforeBlock = frames();
    juce::AudioBuffer<float> block (2, 512);
    block.copyFrom (0, 0, tone, 0, 0, 512);
    block.copyFrom (1, 0, tone, 1, 0, 512);
    process (block);

    ASSERT_TRUE (zov_test::pumpMessagesUntil ([&] { return editor->inputGainControl.leftMeter.getLevel() > 0.0f; }, 5000));
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return frames() > beforeBlock; }, 5000)) << "a new meter level is drawn";
    EXPECT_TRUE (zov_test::waitForQuiet (editor->windowContext, 1000)) << "frames go on after the meters came to rest";
}
} // namespace
