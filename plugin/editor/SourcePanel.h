#pragma once

#include "../SharedConstants.h"

#include <zov_tools/include_zov_tools.h>

/** Shown while a band is key-listened: the lookahead and the current band's
    detector source cutoffs. The source controls can be used only while the band's
    detector listens through its source filters (DETECTOR_SOURCE other than BAND). */
class SourcePanel : public juce::Component,
                    public zov::ValueTreeListener
{
public:
    using SourceKnob = zov::ValueTreeSlider<zov::FilmStrip::Slider>;

    static constexpr int numSources = 2;
    static constexpr int knobFrames = filmStripFrames;

    SourcePanel (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree rootTree);
    ~SourcePanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The source knobs' travel: 20 Hz to 20 kHz with 1 kHz in the middle. */
    static juce::NormalisableRange<double> knobRange();
    /** The source value boxes' range: whole hertz. */
    static juce::NormalisableRange<double> valueBoxRange();

    juce::AudioProcessorValueTreeState& parameters;
    juce::ValueTree rootTree;
    juce::ValueTree bandTree;
    juce::OwnedArray<SourceKnob> sourceKnobs;
    juce::OwnedArray<zov::ValueTreeValueBox> sourceValueBoxes;
    juce::OwnedArray<juce::Label> sourceLabels;
    zov::APVTSComponent<zov::FilmStrip::Slider> lookaheadKnob;
    zov::APVTSValueBox lookaheadValueBox;
    juce::Label lookAheadLabel;
    int initialBandIndex = 0;

private:
    void bindBand (int index);
    void enableSourceControls();
    bool sourceFiltersInUse() const;
    juce::ValueTree bandTreeAt (int index) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourcePanel)
};
