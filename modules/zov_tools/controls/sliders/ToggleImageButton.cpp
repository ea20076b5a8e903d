/*
 * Draws a button from one of two images, chosen by its toggle or press state, and falls back to a
 * plain white rectangle while either image is missing. paint and getImageArea both ask
 * showsOnLook, so the picture and its rectangle agree.
 */
namespace zov
{
ToggleImageButton::ToggleImageButton()
{
    setButtonText ({});
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ToggleImageButton::~ToggleImageButton()
{
    onImage = {};
    offImage = {};
}

bool ToggleImageButton::showsOnLook() const
{
    // A button that does not toggle on click shows the on look while held down; one that does
    // waits for its toggle state to change.
    return getToggleState() || (getState() == juce::Button::buttonDown && ! getClickingTogglesState());
}

juce::Rectangle<int> ToggleImageButton::getImageArea() const
{
    if (! onImage.isValid() || ! offImage.isValid())
        return {};

    const auto on = showsOnLook();
    const auto s = on ? 0 : 1;
    const auto widthDiff = (float) std::abs (onImage.getWidth() - offImage.getWidth());
    const auto heightDiff = (float) std::abs (onImage.getHeight() - offImage.getHeight());

    const auto narrower = on ? onImage.getWidth() < offImage.getWidth() : offImage.getWidth() <= onImage.getWidth();
    const auto shorter = on ? onImage.getHeight() < offImage.getHeight() : offImage.getHeight() <= onImage.getHeight();

    // The smaller image gives up the size difference, so both keep their proportions to each
    // other. With a 40 px on-image, a 30 px off-image, a 40 px wide button and no adjustment, the
    // on look is 40 wide and the off look 40 - 10 = 30.
    const auto w = (int) ((float) (getWidth() + widthAdjust[s]) - (narrower ? widthDiff : 0.0f));
    const auto h = (int) ((float) (getHeight() + heightAdjust[s]) - (shorter ? heightDiff : 0.0f));
    return { imageX[s], imageY[s], w, h };
}

void ToggleImageButton::paint (juce::Graphics& g)
{
    if (! onImage.isValid() || ! offImage.isValid())
    {
        g.setColour (juce::Colours::white);

        if (getToggleState())
            g.fillRect (getLocalBounds());
        else
            g.drawRect (getLocalBounds().toFloat(), 1.0f);

        return;
    }

    const auto& image = showsOnLook() ? onImage : offImage;
    const auto area = getImageArea();
    g.drawImage (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                 0, 0, image.getWidth(), image.getHeight(), false);
}
} // namespace zov
