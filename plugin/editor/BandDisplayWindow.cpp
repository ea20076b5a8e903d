/*
 * Shows the current band's number in its colour over a box image and opens a chooser when pressed.
 * The tree is the single source of the number: the constructor reads it once, and later property
 * changes update the label.
 */
#include "BandDisplayWindow.h"

#include "BandArtwork.h"
#include "BandSelectPopUp.h"

BandDisplayWindow::BandDisplayWindow (juce::ValueTree& tree)
    : rootTree (tree)
{
    addAsListenerToTree (rootTree);
    originalBoxImage = BandArtwork::channelSelectBox();
    boxImage = originalBoxImage;

    bandLabel.setJustificationType (juce::Justification::centred);
    // Lets a press on the number reach the box's own mouseDown instead of stopping at the label.
    bandLabel.setInterceptsMouseClicks (false, false);
    showBand ((int) rootTree[currentBandIndexIdt]);
    addAndMakeVisible (bandLabel);
}

BandDisplayWindow::~BandDisplayWindow() = default;

void BandDisplayWindow::showBand (int index)
{
    // Clamped before it indexes bandColours. Stored indices count from 0, so index 2 shows "3".
    const auto band = Bands::clampIndex (index);
    bandLabel.setText (juce::String (band + 1), juce::dontSendNotification);
    bandLabel.setColour (juce::Label::textColourId, bandColours[(size_t) band]);
}

void BandDisplayWindow::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == currentBandIndexIdt)
        showBand ((int) tree[property]);
}

void BandDisplayWindow::paint (juce::Graphics& g)
{
    if (boxImage.isValid())
        g.drawImageAt (boxImage, 0, 0);
}

void BandDisplayWindow::resized()
{
    const auto w = getWidth(), h = getHeight();

    // Always from the original, so repeated resizes do not blur the box.
    if (originalBoxImage.isValid() && w > 0 && h > 0)
        boxImage = originalBoxImage.rescaled (w, h);

    // A box of 100 by 50 gives a 90 by 45 label at x 5, y 4 (2 to centre it, 2 further down) with
    // a font height of 22.5.
    const auto lw = (int) (0.9 * w), lh = (int) (0.9 * h);
    bandLabel.setBounds ((w - lw) / 2, (h - lh) / 2 + 2, lw, lh);
    bandLabel.setFont (myriadRegularFont.withHeight ((float) lh * 0.5f));
}

void BandDisplayWindow::mouseDown (const juce::MouseEvent&)
{
    showChooser();
}

void BandDisplayWindow::showChooser()
{
    juce::PopupMenu menu;
    // The menu takes ownership of the chooser component. The call below returns at once, so a new
    // choice shows here only when the tree's property changes.
    menu.addCustomItem (1, std::make_unique<BandSelectPopUp> (rootTree), nullptr, juce::String());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this));
}
