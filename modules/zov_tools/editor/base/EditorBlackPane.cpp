/*
 * Fills itself with black and, on each resize of the watched component, takes the larger of both
 * sizes per axis.
 */
namespace zov
{
void Editor::BlackPane::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void Editor::BlackPane::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (! wasResized)
        return;

    setBounds (getX(), getY(),
               juce::jmax (getWidth(), component.getWidth(), 0),
               juce::jmax (getHeight(), component.getHeight(), 0));
}
} // namespace zov
