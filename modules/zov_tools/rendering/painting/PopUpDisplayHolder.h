#pragma once

namespace zov
{
class PopUpDisplay;

/** Display settings a holder may override; an absent field keeps the pop-up
    manager's default. */
struct PopUpDisplayOptions
{
    std::optional<juce::Font> font;
    std::optional<juce::Colour> textColour;
    /** juce::Justification flags: on which side of the pointer the pop-up sits. */
    std::optional<int> justification;
    std::optional<juce::Point<int>> offset;
    std::optional<int> delayMs;
    /** Not owned: the pop-up stays inside this component's area. */
    std::optional<juce::Component*> boundingComponent;
    std::optional<bool> showWhileDragging;

    /** Copies every field present in other, leaving the rest unchanged. */
    void setOptions (const PopUpDisplayOptions& other);
};

/** A string that one thread replaces while another reads it: readers always get a
    complete, counted copy. */
class ExchangeableText
{
public:
    ExchangeableText() = default;
    ExchangeableText (const ExchangeableText&) = delete;
    ExchangeableText& operator= (const ExchangeableText&) = delete;

    ExchangeableText& operator= (juce::String newText);
    juce::String get() const;
    operator juce::String() const { return get(); }

private:
    juce::String text;
    mutable juce::SpinLock lock;
};

/** Mix-in carrying the text and settings a value pop-up shows for its owner. */
class PopUpDisplayHolder
{
public:
    PopUpDisplayHolder() = default;
    virtual ~PopUpDisplayHolder() = default;

    /** Not owned; null until the owner sets it. */
    PopUpDisplay* popUpDisplay = nullptr;
    ExchangeableText popUpText;
    bool popUpEnabled = false;
    std::function<void (juce::Graphics&, juce::Rectangle<int>)> popUpBackground;
    PopUpDisplayOptions popUpOptions;

private:
    JUCE_DECLARE_NON_COPYABLE (PopUpDisplayHolder)
};
} // namespace zov
