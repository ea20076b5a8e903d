#pragma once

namespace zov::Debug
{
/** Shows the controls of a DebugControlSet in rows of controlsPerRow, under a strip
    for the panel's title. Holds the set weakly; the controls stay owned by the set. */
class ControlsPanel : public juce::Component,
                      private juce::ChangeListener
{
public:
    static constexpr int rowHeight = 100;
    static constexpr int titleHeight = 25;

    explicit ControlsPanel (DebugControlSet& set, float controlsPerRow = 4.0f);
    ~ControlsPanel() override;

    /** Rows the set's controls take; 0 once the set is gone. */
    int getNumRows() const;

    void resized() override;
    void paint (juce::Graphics& g) override;

    /** Called after a change of the set made the panel show other controls. */
    std::function<void()> onRowsChanged;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void showControls();
    int getColumns() const noexcept;

    juce::WeakReference<DebugControlSet> controls;
    float controlsPerRow;

    JUCE_DECLARE_NON_COPYABLE (ControlsPanel)
};
} // namespace zov::Debug
