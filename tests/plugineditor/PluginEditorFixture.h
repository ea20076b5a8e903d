#pragma once

#include "../editor/EditorFixture.h"

#include <editor/PluginEditor.h>

namespace quillon_test
{
/** A real processor with its settings in a temporary folder, and its editor made
    the way a host makes it (createEditor). */
struct PluginEditorFixture : EditorFixture
{
    void TearDown() override
    {
        // The host closes the editor before it destroys the processor.
        editor.reset();
        EditorFixture::TearDown();
    }

    QuillonAudioProcessorEditor& openEditor()
    {
        editor.reset (dynamic_cast<QuillonAudioProcessorEditor*> (processor->createEditor()));

        if (editor == nullptr)
            throw std::runtime_error ("createEditor made no QuillonAudioProcessorEditor");

        return *editor;
    }

    /** openEditor, shown in a window of its own at (40, 40). */
    QuillonAudioProcessorEditor& openEditorOnDesktop()
    {
        auto& e = openEditor();
        e.setTopLeftPosition (40, 40);
        e.addToDesktop (0);
        e.setVisible (true);
        return e;
    }

    /** Runs the start-up zoom and any other delayed action that is due by then. */
    static void runDelayedActions (QuillonAudioProcessorEditor& e, double secondsLater = 1.0)
    {
        const auto later = juce::Time::currentTimeMillis() + (juce::int64) (secondsLater * 1000.0);
        e.delayedActions.setTimeSource ([later] { return later; });
        e.delayedActions.tick();
    }

    void storeScale (const juce::var& percent)
    {
        processor->settings.getUserSettings()->setValue ("SCALE", percent);
    }

    void setKeyListenBand (int band) { root().setProperty (keyListenBandIdt, band, nullptr); }
    void setCurrentBand (int band) { root().setProperty (currentBandIndexIdt, band, nullptr); }

    std::unique_ptr<QuillonAudioProcessorEditor> editor;
};
} // namespace quillon_test
