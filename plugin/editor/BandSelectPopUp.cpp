/*
 * Keeps a row of radio buttons in step with the current band index in the value tree. A click
 * writes the index to the tree, and the tree's change callback then sets the toggle states, so a
 * change made elsewhere reaches the buttons by the same path.
 */
#include "BandSelectPopUp.h"

BandSelectPopUp::BandSelectPopUp (juce::ValueTree& tree)
    : rootTree (tree)
{
    addAsListenerToTree (rootTree);

    for (int b = 0; b < Bands::count; ++b)
    {
        auto* button = bandButtons.add (new juce::TextButton (juce::String (b + 1)));
        const auto colour = bandColours[(size_t) b];
        button->setClickingTogglesState (true);
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::black);
        button->setColour (juce::TextButton::buttonOnColourId, colour);
        button->setColour (juce::TextButton::textColourOffId, colour);
        button->setColour (juce::TextButton::textColourOnId, juce::Colours::black);
        button->setRadioGroupId (radioGroup);
        button->onClick = [this, b] { onBandButtonClicked (b); };
        addAndMakeVisible (button);
    }
}

BandSelectPopUp::~BandSelectPopUp()
{
    // The click handlers capture this, so the buttons go while the object is still whole.
    bandButtons.clear();
    clearValueTreesAsListener();
}

void BandSelectPopUp::onBandButtonClicked (int band)
{
    // The null undo manager keeps the choice of band out of any undo history.
    rootTree.setProperty (currentBandIndexIdt, band, nullptr);
}

void BandSelectPopUp::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != currentBandIndexIdt)
        return;

    const auto current = (int) tree[property];

    // Without dontSendNotification a change from the tree could come back as a click. An index
    // that matches no button leaves them all off.
    for (int b = 0; b < bandButtons.size(); ++b)
        bandButtons[b]->setToggleState (b == current, juce::dontSendNotification);
}

void BandSelectPopUp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void BandSelectPopUp::resized()
{
    const auto buttonWidth = (float) getWidth() / (float) bandButtons.size();

    // Multiplying before truncating stops the rounding error from adding up: at a width of 203 a
    // button is 40.6 wide, so the third starts at 81 and not at 80.
    for (int b = 0; b < bandButtons.size(); ++b)
        bandButtons[b]->setBounds ((int) ((float) b * buttonWidth), 0, (int) buttonWidth, getHeight());
}

void BandSelectPopUp::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = 200;
    idealHeight = 30;
}
