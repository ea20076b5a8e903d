/*
 * Edits the lookahead and the current band's two detector source cutoffs. The panel listens to
 * rootTree, while bandTree is the child that the source knobs and boxes are bound to. A new
 * current band index goes through valueTreePropertyChanged() to bindBand(), which replaces
 * bandTree, rebinds the controls and changes the knob pictures; a new detector source merely
 * enables or disables the source controls. The lookahead controls are bound to a plugin parameter,
 * so a band change alters their picture but not their binding.
 */
#include "SourcePanel.h"

#include "BandArtwork.h"
#include "../ParameterTexts.h"

namespace
{
// Indexed in step with sourceLabelTexts and sourceKnobs: 0 is the highpass, 1 the lowpass.
// Addresses are stored instead of copies, so this table does not depend on the identifiers having
// been constructed first.
const juce::Identifier* const sourceProperties[SourcePanel::numSources] { &sourceHighpassCutoffIdt, &sourceLowpassCutoffIdt };
const char* const sourceLabelTexts[SourcePanel::numSources] { "HP: ", "LP: " };
constexpr int bandSource = 1;
constexpr double sourceKnobMidpoint = 1000.0;
} // namespace

juce::NormalisableRange<double> SourcePanel::knobRange()
{
    juce::NormalisableRange<double> range (Cutoffs::sourceRange.minimum, Cutoffs::sourceRange.maximum);
    // Half of the knob's travel must land on 1000. With limits of 20 and 20000 that is 980 /
    // 19980, about 0.049 of the span, which gives a skew of about 0.23.
    range.setSkewForCentre (sourceKnobMidpoint);
    return range;
}

juce::NormalisableRange<double> SourcePanel::valueBoxRange()
{
    // The last two numbers are the step and the skew: values snap to 1 and run linearly, unlike
    // the knob's range over the same limits.
    return { Cutoffs::sourceRange.minimum, Cutoffs::sourceRange.maximum, 1.0, 1.0 };
}

SourcePanel::SourcePanel (juce::AudioProcessorValueTreeState& parametersToUse, juce::ValueTree tree)
    : parameters (parametersToUse),
      rootTree (std::move (tree)),
      lookaheadKnob (&parametersToUse, ParameterIDs::lookahead),
      lookaheadValueBox (&parametersToUse, ParameterIDs::lookahead),
      lookAheadLabel ("lookAheadLabel", "Look Ahead:")
{
    addAsListenerToTree (rootTree);

    // The index is clamped before it picks both the tree and the knob strip, so the two agree on
    // the band.
    initialBandIndex = Bands::clampIndex ((int) rootTree[currentBandIndexIdt]);
    bandTree = bandTreeAt (initialBandIndex);
    // Only the shown band's strip is decoded now; another band's on selection.
    const auto knobStrip = BandArtwork::lowerKnob (initialBandIndex);

    for (int s = 0; s < numSources; ++s)
    {
        // The range goes in before the value, so binding never writes the property.
        auto* knob = sourceKnobs.add (new SourceKnob (bandTree, *sourceProperties[s], knobRange()));
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 50, 20);
        knob->setNumDecimalPlacesToDisplay (1);
        knob->setImage (knobStrip, knobFrames);
        knob->setEnabled (sourceFiltersInUse());
        addAndMakeVisible (knob);

        auto* box = sourceValueBoxes.add (new zov::ValueTreeValueBox());
        box->setNewProperty (bandTree, *sourceProperties[s], valueBoxRange(), [] (const juce::String& text) { return (double) textToNumber (text); });
        box->setJustificationType (juce::Justification::centred);
        box->backgroundImage.setImage (BandArtwork::sourceCutoffBox(), juce::RectanglePlacement::stretchToFit);
        addAndMakeVisible (box);

        auto* label = sourceLabels.add (new juce::Label());
        label->setText (sourceLabelTexts[s], juce::dontSendNotification);
        // The label is placed to the left of the box and follows it, which is why resized() gives
        // the labels no bounds.
        label->attachToComponent (box, true);
    }

    lookaheadKnob.setImage (knobStrip, knobFrames);
    lookaheadValueBox.backgroundImage.setImage (BandArtwork::sourceCutoffBox(), juce::RectanglePlacement::stretchToFit);
    lookaheadValueBox.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (lookAheadLabel);
    lookAheadLabel.attachToComponent (&lookaheadValueBox, true);
    addAndMakeVisible (lookaheadKnob);
    addAndMakeVisible (lookaheadValueBox);
}

SourcePanel::~SourcePanel() = default;

juce::ValueTree SourcePanel::bandTreeAt (int index) const
{
    return rootTree.getChildWithName (bandsIdt).getChild (index);
}

bool SourcePanel::sourceFiltersInUse() const
{
    // A missing property reads as 0, which differs from bandSource, so the source filters then
    // count as in use.
    return (int) bandTree[detectorSourceIdt] != bandSource;
}

void SourcePanel::enableSourceControls()
{
    const auto enabled = sourceFiltersInUse();

    for (int s = 0; s < numSources; ++s)
    {
        sourceKnobs[s]->setEnabled (enabled);
        sourceValueBoxes[s]->setEnabled (enabled);
        sourceLabels[s]->setEnabled (enabled);
    }
}

void SourcePanel::bindBand (int index)
{
    // A damaged index shows the nearest band rather than reading past the images.
    const auto band = Bands::clampIndex (index);
    // This assignment has to come before enableSourceControls(), which reads the detector source
    // from bandTree and would otherwise answer for the previous band.
    bandTree = bandTreeAt (band);

    for (int s = 0; s < numSources; ++s)
    {
        sourceKnobs[s]->setNewProperty (bandTree, *sourceProperties[s]);
        sourceValueBoxes[s]->setNewProperty (bandTree, *sourceProperties[s]);
    }

    enableSourceControls();

    const auto knobStrip = BandArtwork::lowerKnob (band);

    for (auto* knob : sourceKnobs)
        knob->setImage (knobStrip, knobFrames);

    lookaheadKnob.setImage (knobStrip, knobFrames);
}

void SourcePanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == currentBandIndexIdt)
        bindBand ((int) tree[property]);
    else if (property == detectorSourceIdt)
        enableSourceControls();
}

void SourcePanel::paint (juce::Graphics&) {}

void SourcePanel::resized()
{
    const auto W = (double) getWidth(), H = (double) getHeight();
    // The knobs are squares of three quarters of the height, centred vertically: a height of 40
    // gives a side of 30 and a top of 20 - 15 = 5.
    const auto s = (int) (0.75 * H);
    const auto y = (int) (getHeight() / 2 - 0.375 * H);
    const auto boxWidth = (int) (W * 22.0 / 174.0);
    const auto boxHeight = (int) (0.4 * H);

    sourceKnobs[0]->setBounds ((int) (W * 95.0 / 174.0), y, s, s);
    sourceKnobs[1]->setBounds ((int) (W * 150.0 / 174.0), y, s, s);

    for (int i = 0; i < numSources; ++i)
    {
        const auto& knob = *sourceKnobs[i];
        // Each box ends where its knob begins and shares its vertical centre. At 174 x 40 the
        // first knob starts at x = 95, so its box starts at 73, is 22 wide, and has its top at 5 +
        // 15 - 8 = 12.
        sourceValueBoxes[i]->setBounds ((int) (knob.getX() - W * 22.0 / 174.0),
                                        (int) (knob.getY() + knob.getHeight() / 2 - 0.2 * H), boxWidth, boxHeight);
    }

    constexpr int lookaheadShift = 200;
    lookaheadKnob.setBounds (sourceKnobs[0]->getBounds().translated (-lookaheadShift, 0));
    lookaheadValueBox.setBounds (sourceValueBoxes[0]->getBounds().translated (-lookaheadShift, 0));
}
