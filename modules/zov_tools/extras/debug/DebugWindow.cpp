/*
 * Makes the console the window's owned content, so the raw console pointer stays usable until the
 * window goes; closing merely hides both.
 */
namespace zov::Debug
{
ConsoleWindow::ConsoleWindow (bool addToDesktop)
    : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::allButtons, addToDesktop),
      console (new Interface (this))
{
    setUsingNativeTitleBar (true);
    setContentOwned (console, false);
    setResizable (true, false);
    centreWithSize (640, 480);
}

void ConsoleWindow::closeButtonPressed()
{
    setVisible (false);
}
} // namespace zov::Debug
