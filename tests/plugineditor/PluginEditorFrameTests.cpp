#include "PluginEditorFixture.h"
#include "../rendering/StandInWindow.h"
#include "../support/WindowDrawing.h"

namespace
{
using quillon_test::PluginEditorFixture;

/** The editor's own window on the desktop; what it draws is counted by a subclass
    (frames, or paint passes). */
struct EditorDrawings : PluginEditorFixture
{
    void SetUp() override
    {
        PluginEditorFixture::SetUp();

        if (! zov_test::haveDisplay())
            GTEST_SKIP() << "needs an X display";

        prepare();
    }

    virtual juce::uint32 drawings() const = 0;
    /** True once nothing was drawn for quietMs (and nothing waits to be drawn). */
    virtual bool waitForQuiet (int quietMs) = 0;

    /** A new spectrum and a new meter level are drawn, a few times at most for the
        spectrum, and then the drawing stops again. */
    void expectOnlyChangesDrawn (juce::uint32 mostPerSpectrum)
    {
        // One frame of a tone reaches the input analyser, as from the audio thread: one
        // new spectrum; the curve rises at once, so nothing sinks afterwards.
        juce::AudioBuffer<float> tone (2, FFTProcessing::fftSize);

        for (int ch = 0; ch < tone.getNumChannels(); ++ch)
            for (int i = 0; i < tone.getNumSamples(); ++i)
                tone.setSample (ch, i, 0.5f * std::sin (0.1f * (float) i));

        const auto beforeSpectrum = drawings();
        processor->inputAnalyser.addAudioData (tone, 0, 2, tone.getNumSamples());
        ASSERT_TRUE (zov_test::pumpMessagesUntil ([&] { return drawings() > beforeSpectrum; }, 5000)) << "a new spectrum is drawn";
        ASSERT_TRUE (waitForQuiet (300)) << "drawing comes to rest after one new spectrum";
        EXPECT_LE (drawings() - beforeSpectrum, mostPerSpectrum) << "one new spectrum (a busy machine may take more)";

        // A loud block through the processor: the meters rise and fall back, and then
        // the drawing stops again.
        const auto beforeBlock = drawings();
        juce::AudioBuffer<float> block (2, 512);
        block.copyFrom (0, 0, tone, 0, 0, 512);
        block.copyFrom (1, 0, tone, 1, 0, 512);
        process (block);

        ASSERT_TRUE (zov_test::pumpMessagesUntil ([&] { return editor->inputGainControl.leftMeter.getLevel() > 0.0f; }, 5000));
        EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return drawings() > beforeBlock; }, 5000)) << "a new meter level is drawn";
        EXPECT_TRUE (waitForQuiet (1000)) << "drawing goes on after the meters came to rest";
    }
};

// Drawn by its OpenGL context; the frames it renders are counted by its window context.
struct PluginEditorFrames : EditorDrawings
{
    void SetUp() override
    {
        EditorDrawings::SetUp();

        if (IsSkipped())
            return;

        auto& e = openEditorOnDesktop();

        ASSERT_TRUE (zov_test::pumpMessagesUntil ([&]
        {
            return e.windowContext.isContextAnnounced() && ! e.windowContext.blank.load() && drawings() > 0;
        }, 15000)) << "the editor's OpenGL frames never started";
    }

    juce::uint32 drawings() const override { return editor->windowContext.getFramesRendered(); }
    bool waitForQuiet (int quietMs) override { return zov_test::waitForQuiet (editor->windowContext, quietMs); }
};

TEST_F (PluginEditorFrames, AnIdleEditorRendersNothingUntilWhatItShowsChanges)
{
    ASSERT_TRUE (zov_test::waitForRest (editor->windowContext)) << "the opening's frames never came to an end";
    const auto restStart = drawings();
    zov_test::pumpMessages (1000);
    EXPECT_EQ (drawings() - restStart, 0u) << "silence, no interaction: nothing to draw";

    expectOnlyChangesDrawn (3);
}

// Drawn in software, as on a software rasteriser: no OpenGL context, JUCE paints what
// changed; its paint passes are counted by a component laid over it.
struct PluginEditorSoftwareFrames : EditorDrawings
{
    void SetUp() override
    {
        EditorDrawings::SetUp();

        if (IsSkipped())
            return;

        auto& e = openEditorOnDesktop();
        counter = std::make_unique<zov_test::PaintPassCounter> (e);

        ASSERT_TRUE (zov_test::pumpMessagesUntil ([&] { return ! e.blackPane->isVisible() && drawings() > 0; }, 15000))
            << "the editor never showed its content";
    }

    void TearDown() override
    {
        counter.reset();
        EditorDrawings::TearDown();
    }

    juce::uint32 drawings() const override { return counter->passes.load(); }

    bool waitForQuiet (int quietMs) override
    {
        return zov_test::pumpMessagesUntil ([&]
        {
            const auto before = drawings();
            zov_test::pumpMessages (quietMs);
            return drawings() == before;
        }, 10000);
    }

    zov_test::WindowDrawingScope software { zov::RendererProbe::WindowDrawing::software };
    std::unique_ptr<zov_test::PaintPassCounter> counter;
};

TEST_F (PluginEditorSoftwareFrames, AnIdleEditorPaintsNothingUntilWhatItShowsChanges)
{
    EXPECT_FALSE (editor->windowContext.context.isAttached()) << "no OpenGL context";
    EXPECT_TRUE (editor->windowContext.drawsInSoftware());

    ASSERT_TRUE (waitForQuiet (300)) << "the opening's paint passes never came to an end";
    const auto restStart = drawings();
    zov_test::pumpMessages (1000);
    EXPECT_EQ (drawings() - restStart, 0u) << "silence, no interaction: nothing to paint";

    expectOnlyChangesDrawn (3);
}
} // namespace
