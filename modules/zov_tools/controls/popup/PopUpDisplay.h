#pragma once

namespace zov
{
/** The one value pop-up of an editor: a label on a background that shows the text of
    the current holder. */
class PopUpDisplay : public CachedImageComponent<juce::Component, false, int>
{
public:
    using Background = std::function<void (juce::Graphics&, juce::Rectangle<int>)>;

    PopUpDisplay();
    ~PopUpDisplay() override;

    /** Sets the text, sizes the display to it and shows it exactly when not empty. */
    void updateText (const juce::String& text);
    void setCurrentPopUpDisplay (PopUpDisplayHolder* holder);
    /** Message thread: replaces the holder's text; a display showing that holder
        shows the new text at once. */
    static void setHolderText (PopUpDisplayHolder& holder, const juce::String& text);
    PopUpDisplayHolder* getCurrentHolder() const noexcept { return currentHolder; }

    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area) override;
    void cachedResized() override;
    void visibilityChanged() override;

    static void defaultBg (juce::Graphics& g, juce::Rectangle<int> area);

    LabelCached label { juce::String ("PopUpDisplayLabel"), juce::String() };

private:
    void setBackground (Background newBackground);

    PopUpDisplayHolder* currentHolder = nullptr;
    // The render thread paints with the background while the message thread replaces it.
    juce::CriticalSection backgroundLock;
    Background currentBackground;

    JUCE_DECLARE_NON_COPYABLE (PopUpDisplay)
};
} // namespace zov
