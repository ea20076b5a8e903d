/*
 * Lays out controls it does not own as children in a grid below a title strip. The constructor and
 * each change message adopt the set's controls; a change then lays them out again and reports
 * through onRowsChanged. The set is looked up through a weak reference before use, as it may go
 * first.
 */
namespace zov::Debug
{
ControlsPanel::ControlsPanel (DebugControlSet& set, float perRow)
    : controls (&set), controlsPerRow (perRow > 0.0f ? perRow : 1.0f)
{
    setName ("Debug Controls");
    set.addChangeListener (this);
    showControls();
}

ControlsPanel::~ControlsPanel()
{
    if (auto* set = controls.get())
        set->removeChangeListener (this);

    // The controls belong to the set and outlive this panel.
    removeAllChildren();
}

int ControlsPanel::getNumRows() const
{
    // Five controls at 4 per row give ceil (1.25) = 2 rows.
    if (auto* set = controls.get())
        return (int) std::ceil ((float) set->size() / controlsPerRow);

    return 0;
}

int ControlsPanel::getColumns() const noexcept
{
    return juce::jmax (1, (int) std::ceil (controlsPerRow));
}

void ControlsPanel::showControls()
{
    if (auto* set = controls.get())
        set->forEach ([this] (juce::Component& control, int)
        {
            if (control.getParentComponent() != this)
                addAndMakeVisible (control);
        });
}

void ControlsPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    showControls();
    resized();

    if (onRowsChanged != nullptr)
        onRowsChanged();
}

void ControlsPanel::resized()
{
    auto* set = controls.get();

    if (set == nullptr)
        return;

    const auto columns = getColumns();
    const auto width = getWidth() / columns;

    set->forEach ([&] (juce::Component& control, int index)
    {
        // At width 400 with four columns, index 5 lands in column 1, row 1: x = 100, y = 25 + 100
        // = 125.
        control.setBounds ((index % columns) * width, titleHeight + (index / columns) * rowHeight, width, rowHeight);
    });
}

void ControlsPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.drawText (getName(), getLocalBounds().removeFromTop (titleHeight).reduced (4, 0), juce::Justification::centredLeft);
}
} // namespace zov::Debug
