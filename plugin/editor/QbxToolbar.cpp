/*
 * Lays the toolbar out as one row whose widths are fractions of its own width. The zoom button
 * alone has a fixed size, so its 45-pixel space is added to the x of what follows.
 */
#include "QbxToolbar.h"

namespace
{
// Proportions of the toolbar's 750-pixel-wide design.
constexpr double presetBoxWidthRatio = 140.0 / 750.0;
constexpr double gapRatio = 8.0 / 750.0;
constexpr double buttonWidthRatio = 0.16;
constexpr double buttonHeightRatio = 11.0 / 14.0;
constexpr int zoomButtonX = 10, zoomButtonSize = 40;
constexpr int zoomButtonSpace = 45;
} // namespace

void QbxToolbar::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    const auto boxWidth = (int) (width * presetBoxWidthRatio);
    const auto gap = (int) (width * gapRatio);
    const auto buttonWidth = (int) (width * buttonWidthRatio);
    const auto buttonHeight = (int) (height * buttonHeightRatio);
    const auto half = height / 2;
    const auto y = (int) (half - 0.5 * buttonHeight - 2.0);

    zoomButton.setBounds (zoomButtonX, half - zoomButtonSize / 2, zoomButtonSize, zoomButtonSize);
    presetBoxButton.setBounds (2 * gap + zoomButtonSpace, y, boxWidth, buttonHeight);

    // At a width of 800 the gap is 8, the box 149 and a button 128: the box spans 61 to 210, and
    // the buttons start at 218, 354, 490 and 626.
    const auto firstX = boxWidth + 3 * gap + zoomButtonSpace;
    const auto buttons = labelledButtons();
    // Caption i is laid over button i, so this order must match labelledButtons().
    const std::array<juce::Component*, 4> captions { &save, &saveAs, &loadPreset, &settings };

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i]->setBounds (firstX + (int) i * (gap + buttonWidth), y, buttonWidth, buttonHeight);
        captions[i]->setBounds (buttons[i]->getBounds());
    }

    placeLabelsOverButtons();
    presetNameLabel.setBounds (presetBoxButton.getBounds());
}
