/*
 * Takes over what happens after text is typed into a value box bound to a parameter. The text is
 * read as a normalised value, converted to Hz, fitted between the neighbouring cutoffs, stored
 * through the box's attachment and written back as formatted text.
 */
#include "CutoffDisplay.h"

CutoffDisplay::CutoffDisplay (juce::AudioProcessorValueTreeState& parametersToUse, const juce::String& parameterID)
    : parameters (parametersToUse),
      valueBox (&parametersToUse, parameterID),
      cutoffs (parametersToUse),
      cutoffIndex ((int) (std::find (cutoffNames.begin(), cutoffNames.end(), parameterID) - cutoffNames.begin()))
{
    // An ID that is not among the cutoff names gives an index past the last name, which textTyped
    // also checks before using it.
    jassert (cutoffIndex < CutoffSet::count);
    valueBox.setJustificationType (juce::Justification::centred);
    valueBox.onTextChange = [this] { textTyped(); };
    addAndMakeVisible (valueBox);
}

CutoffDisplay::~CutoffDisplay() = default;

void CutoffDisplay::textTyped()
{
    auto* binding = valueBox.attachment.get();

    // updatingControl is set while code changes the text, so such a change is not taken for typing
    // and stored again.
    if (binding != nullptr && ! binding->attachment.updatingControl && cutoffIndex < CutoffSet::count)
    {
        auto& p = binding->parameter;
        const auto typed = zov::readTypedText (p, valueBox.getText());

        // The box shows what will be written, or the cutoff again when nothing fits
        // or the text is not a frequency.
        auto shown = p.getValue();

        if (const auto hz = typed ? cutoffs.clampBetweenNeighbours (cutoffIndex, p.convertFrom0to1 (*typed)) : std::nullopt)
        {
            // With neighbours at 100 and 500 Hz, a typed 800 is stored and shown as 499.
            shown = p.convertTo0to1 (*hz);
            binding->attachment.storeFromControl (shown);
        }

        // The flag is restored when the scope ends, even if setting the text throws.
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
