#pragma once

#include <zov_tools/include_zov_tools.h>
#include "../support/StubProcessor.h"

#include <gtest/gtest.h>

namespace zov_test
{
/** A clock the editor's delayed actions read instead of the wall clock. */
struct ManualClock
{
    void drive (zov::DelayedActions& actions)
    {
        actions.setTimeSource ([this] { return now; });
    }

    juce::int64 now = 1000000;
};

/** The smallest derived editor: a full-size panel in the content, a layout counter,
    and the derived editor's end of construction (base size, unblocked, first layout).
    Its delayed actions run on the given clock; a hook may run inside setScaleFactor. */
struct TestEditor : zov::Editor
{
    TestEditor (juce::AudioProcessor& processor, ManualClock& clock, int width = 1093, int height = 560)
        : zov::Editor (processor)
    {
        clock.drive (delayedActions);
        clock.drive (resizeEndActions);

        panel.addCachedAndMakeVisible (&masterComponent, this, true);
        setBaseSize (width, height);
        resizeBlocked = false;
        resized();
    }

    ~TestEditor() override
    {
        tearDownEditor();
    }

    void editorResized() override
    {
        ++layouts;
        panel.setBounds (masterComponent.getLocalBounds());
    }

    void setScaleFactor (float newScale) override
    {
        if (duringRescale != nullptr)
            duringRescale();

        zov::Editor::setScaleFactor (newScale);
    }

    /** Counts the render thread's non-blank frames of this window. */
    void renderOpenGL() override { ++frames; }

    int layouts = 0;
    std::atomic<int> frames { 0 };
    std::function<void()> duringRescale;
    zov::PaintedPanel panel { juce::Colour (0xff2060a0), juce::Colours::transparentBlack, 1.0f };
};

/** Processor and clock for a few editors at once. */
struct EditorFixture : ::testing::Test
{
    std::unique_ptr<TestEditor> open (int width = 1093, int height = 560)
    {
        return std::make_unique<TestEditor> (processor, clock, width, height);
    }

    /** One tick of the black-frame wait, seconds after now. */
    void tickAfter (TestEditor& editor, double seconds)
    {
        clock.now += (juce::int64) (seconds * 1000.0);
        editor.resizeEndActions.tick();
    }

    StubProcessor processor;
    ManualClock clock;
};
} // namespace zov_test
