/*
 * Shows the current holder's text on a background that the holder may supply.
 * setCurrentPopUpDisplay switches holders, and updateText sets the text, size and visibility
 * together. Painting and replacing the background share backgroundLock, so a function is not
 * swapped out while it draws.
 */
namespace zov
{
PopUpDisplay::PopUpDisplay()
    : currentBackground (&PopUpDisplay::defaultBg)
{
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    label.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (label);
    // The display itself takes no clicks, so the mouse still reaches the control beneath it.
    setInterceptsMouseClicks (false, true);
    setVisible (false);
    setBounds (getX(), getY(), 100, 20);
}

PopUpDisplay::~PopUpDisplay()
{
    leaveRenderer();
}

void PopUpDisplay::defaultBg (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (juce::Colours::white);
    g.fillRect (area);
    g.setColour (juce::Colours::black);
    g.drawRect (area, 1);
}

void PopUpDisplay::setBackground (Background newBackground)
{
    const juce::ScopedLock sl (backgroundLock);
    currentBackground = std::move (newBackground);
}

void PopUpDisplay::updateText (const juce::String& text)
{
    label.setText (text, juce::sendNotification);
    const auto font = label.getFont();
    const auto width = font.getStringWidthFloat (text);
    // Leaves 8 pixels over in each direction: text 42 wide in a font 12 high gives 50 x 20.
    setBounds (getX(), getY(), (int) (width + 8.0f), (int) (font.getHeight() + 8.0f));
    setVisible (text.isNotEmpty());
}

void PopUpDisplay::setHolderText (PopUpDisplayHolder& holder, const juce::String& text)
{
    // Stored even when another holder is showing, so the text is ready when this one's turn comes.
    holder.popUpText = text;

    if (auto* display = holder.popUpDisplay; display != nullptr && display->getCurrentHolder() == &holder)
        display->updateText (text);
}

void PopUpDisplay::setCurrentPopUpDisplay (PopUpDisplayHolder* holder)
{
    if (holder == currentHolder)
        return;

    // Set before updateText, which can change the visibility: visibilityChanged looks at this
    // pointer to decide whether the background is reset.
    currentHolder = holder;

    if (holder != nullptr)
    {
        updateText (holder->popUpText.get());

        if (holder->popUpBackground != nullptr && currentHolder == holder)
            setBackground (holder->popUpBackground);
        else
            setBackground (&PopUpDisplay::defaultBg);
    }
    else
    {
        updateText ({});
        setBackground (&PopUpDisplay::defaultBg);
    }

    signalPaint (true);
}

void PopUpDisplay::cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area)
{
    const juce::ScopedLock sl (backgroundLock);

    // The background gets the area's size but starts at 0, 0, whatever the area's own position.
    if (currentBackground != nullptr)
        currentBackground (g, { 0, 0, area.getWidth(), area.getHeight() });
}

void PopUpDisplay::cachedResized()
{
    label.setBounds (getLocalBounds());
}

void PopUpDisplay::visibilityChanged()
{
    CachedImageComponent::visibilityChanged();

    // Only a display that shows no holder falls back to the plain background; a
    // holder's own background must survive the hide before its delayed show.
    if (! isVisible() && currentHolder == nullptr)
        setBackground (&PopUpDisplay::defaultBg);
}
} // namespace zov
