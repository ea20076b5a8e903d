#pragma once

namespace zov::Debug
{
/** The desktop window that hosts the debug console. Closing it only hides it; its
    owner decides when it goes. */
class ConsoleWindow : public juce::DocumentWindow
{
public:
    static constexpr const char* title = "zov Debug";

    /** addToDesktop false keeps the window off the screen until the owner adds it. */
    explicit ConsoleWindow (bool addToDesktop = true);

    void closeButtonPressed() override;

    Interface& getInterface() noexcept { return *console; }

private:
    Interface* console;

    JUCE_DECLARE_NON_COPYABLE (ConsoleWindow)
};
} // namespace zov::Debug
