/*
 * Binds a combo box to the limiter state in the value tree, in both directions. A choice in the
 * box is written to the tree, and the tree's callback stores the state and selects the matching
 * item without notifying again. The component draws the box picture itself, beneath a combo box
 * with a transparent background, and gives the peak light its tap and its image strip.
 */
#include "LimiterDropdown.h"

#include <BinaryData.h>

LimiterDropdown::LimiterDropdown (juce::ValueTree rootTreeToUse, zov::GainTap<float>& outputPeakTap)
    : rootTree (rootTreeToUse)
{
    peakLight.setTapToRead (outputPeakTap);
    addAsListenerToTree (rootTree);

    originalBackground = juce::ImageCache::getFromMemory (BinaryData::RMS_Box_png, BinaryData::RMS_Box_pngSize);
    backgroundImage = originalBackground;

    addAndMakeVisible (comboBox);

    // Item IDs are the state values themselves, so the selected ID can be stored in the tree
    // without conversion. A combo box reserves ID 0 for no selection.
    for (int state = limiterStates.first; state <= limiterStates.last(); ++state)
        comboBox.addItem (limiterStates.nameOf (state), state);

    // The asynchronous notification writes back what the box shows once it arrives,
    // by then the state the editor re-sent.
    comboBox.setSelectedId (limiterState, juce::sendNotificationAsync);
    comboBox.setJustificationType (juce::Justification::centred);
    comboBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    // Although set after setSelectedId, this still receives that call's notification, because it
    // is delivered later from the message loop.
    comboBox.onChange = [this] { onLimiterModeChanged(); };

    addAndMakeVisible (peakLight);
    peakLight.painter.setStrip (juce::ImageCache::getFromMemory (BinaryData::Indicator_light_png, BinaryData::Indicator_light_pngSize),
                                peakLightFrames);
}

LimiterDropdown::~LimiterDropdown()
{
    // Detached first, so that nothing the box does during destruction writes to the tree.
    comboBox.onChange = nullptr;
    clearValueTreesAsListener();
}

void LimiterDropdown::onLimiterModeChanged()
{
    rootTree.setProperty (limiterStateIdt, comboBox.getSelectedId(), nullptr);
}

void LimiterDropdown::paint (juce::Graphics& g)
{
    // A parent paints before its children, so the picture lies under the combo box's text.
    if (backgroundImage.isValid())
        g.drawImageTransformed (backgroundImage, juce::AffineTransform::translation (comboBox.getPosition().toFloat()));
}

void LimiterDropdown::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto comboWidth = juce::jmin ((int) (w * comboBoxShare), w);

    // Anchored to the right edge, with both shares truncated: at a width of 95 the box takes 63
    // from x 32 and the light 31 from x 0, leaving one pixel between them.
    comboBox.setBounds (w - comboWidth, 0, comboWidth, h);
    peakLight.setBounds (0, 0, (int) (w * peakLightShare), h);

    // From the original each time: rescaling a rescaled copy would blur it further.
    if (originalBackground.isValid() && comboWidth > 0 && h > 0)
        backgroundImage = originalBackground.rescaled (comboWidth, h);
}

void LimiterDropdown::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != limiterStateIdt)
        return;

    limiterState = (int) tree.getProperty (property);
    // A value without an item (the default 0) shows no item.
    comboBox.setSelectedId (limiterState, juce::dontSendNotification);
    // The combo box redraws itself; this call covers the component around it.
    repaint();
}
