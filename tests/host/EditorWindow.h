#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace quillon_host
{
/** Whether windows can be opened here: an X display with a screen. */
bool haveDisplay();

/** The plug-in's editor as a host shows it: its own top-level window on the desktop
    at a fixed place, closed (before the instance goes) when this goes. */
class EditorWindow
{
public:
    explicit EditorWindow (juce::AudioPluginInstance& instance, juce::Point<int> topLeft = { 0, 0 });
    ~EditorWindow();

    juce::AudioProcessorEditor* get() const noexcept { return editor.get(); }

    /** Runs the message loop until the window has stayed at one size for a while
        (the plug-in applies its stored zoom shortly after opening) and its frames
        had time to draw. */
    void settle (int maximumMilliseconds = 6000);

    juce::Rectangle<int> getScreenBounds() const;

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE (EditorWindow)
};
} // namespace quillon_host
