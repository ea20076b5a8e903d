#include "EditorWindow.h"

#include "../support/MessageLoop.h"

namespace quillon_host
{
bool haveDisplay()
{
    const auto* d = std::getenv ("DISPLAY");
    return d != nullptr && *d != 0 && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

EditorWindow::EditorWindow (juce::AudioPluginInstance& instance, juce::Point<int> topLeft)
    : editor (instance.createEditor())
{
    if (editor == nullptr)
        return;

    editor->setTopLeftPosition (topLeft);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    zov_test::pumpMessagesUntil ([this] { return editor->isShowing(); }, 2000);
}

EditorWindow::~EditorWindow()
{
    // As a host closes a plug-in window: the plug-in's view is told it goes while its
    // parent window still exists (its OpenGL context needs that window to detach),
    // and the window leaves the screen afterwards.
    editor.reset();
}

void EditorWindow::settle (int maximumMilliseconds)
{
    if (editor == nullptr)
        return;

    // The window must keep one size for longer than the plug-in's start-up zoom and
    // black frames take (a few tenths of a second).
    constexpr int stableMilliseconds = 1200;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maximumMilliseconds;
    auto lastSize = editor->getBounds().withZeroOrigin();
    auto stableSince = juce::Time::getMillisecondCounter();

    while (juce::Time::getMillisecondCounter() < end)
    {
        zov_test::pumpMessages (50);
        const auto size = editor->getBounds().withZeroOrigin();

        if (size != lastSize)
        {
            lastSize = size;
            stableSince = juce::Time::getMillisecondCounter();
        }
        else if (juce::Time::getMillisecondCounter() - stableSince >= (juce::uint32) stableMilliseconds)
        {
            return;
        }
    }
}

juce::Rectangle<int> EditorWindow::getScreenBounds() const
{
    return editor != nullptr ? editor->getScreenBounds() : juce::Rectangle<int>();
}
} // namespace quillon_host
