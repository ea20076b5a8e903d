#pragma once

namespace zov
{
/** Watches the mouse over an editor's content and shows the value pop-up of the
    holder under the pointer: hidden on entry, shown after a delay, moved with the
    pointer at most every 50 ms. */
class PopUpDisplayManager : public juce::Component
{
public:
    static constexpr int moveIntervalMs = 50;

    explicit PopUpDisplayManager (juce::Component* watchedComponent);
    ~PopUpDisplayManager() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    /** The delay action's step: shows the display. */
    void showAfterDelay();
    /** The move action's step: places the display at the newest queued position. */
    void moveToLatestPosition();

    /** Where a pop-up of the given size goes for a pointer position and options. */
    static juce::Rectangle<int> placePopUp (juce::Point<int> pointer, juce::Rectangle<int> current,
                                            const PopUpDisplayOptions& options, juce::Component* watched);

    PopUpDisplayHolder* getCurrentHolder() const noexcept { return currentHolder; }

    std::unique_ptr<PopUpDisplay> display;
    PopUpDisplayOptions defaultOptions;
    PopUpDisplayOptions currentOptions;
    TimerAction delayAction;
    FIFOContainer<juce::Point<int>, false> positions { 200 };
    TimerAction moveAction;
    juce::Component* watched;

private:
    juce::Point<int> relativePosition (const juce::MouseEvent& e) const;
    void queue (juce::Point<int> p);

    PopUpDisplayHolder* currentHolder = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PopUpDisplayManager)
};
} // namespace zov
