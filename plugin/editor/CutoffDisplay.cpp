#include "CutoffDisplay.h"

CutoffDisplay::CutoffDisplay (juce::AudioProcessorValueTreeState& parametersToUse, const juce::String& parameterID)
    : parameters (parametersToUse),
      valueBox (&parametersToUse, parameterID),
      cutoffs (parametersToUse),
      cutoffIndex ((int) (std::find (cutoffNames.begin(), cutoffNames.end(), parameterID) - cutoffNames.begin()))
{
    jassert (cutoffIndex < CutoffSet::count);
    valueBox.setJustificationType (juce::Justification::centred);
    valueBox.onTextChange = [this] { textTyped(); };
    addAndMakeVisible (valueBox);
}

CutoffDisplay::~CutoffDisplay() = default;

void CutoffDisplay::textTyped()
{
    auto* binding = valueBox.attachment.get();

    if (binding != nullptr && ! binding->attachment.updatingControl && cutoffIndex < CutoffSet::count)
    {
        auto& p = binding->parameter;
        const auto typed = p.convertFrom0to1 (p.getValueForText (valueBox.getText()));

        // The box shows what will be written, or the cutoff again when nothing fits.
        auto shown = p.getValue();

        if (const auto hz = cutoffs.clampBetweenNeighbours (cutoffIndex, typed))
        {
            shown = p.convertTo0to1 (*hz);
            binding->attachment.storeFromControl (shown);
        }

        const juce::ScopedValueSetter<bool> svs (binding->attachment.updatingControl, true);
        valueBox.setText (p.getText (shown, zov::APVTSAttachment::maxTextLength), juce::dontSendNotification);
    }

    valueBox.repaint();
    valueBox.imageDummy.signalPaint (true);
}

void CutoffDisplay::paint (juce::Graphics&) {}

void CutoffDisplay::resized()
{
    valueBox.setBounds (getLocalBounds());
}
