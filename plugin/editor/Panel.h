#pragma once

#include "BandDisplayWindow.h"

#include <zov_tools/include_zov_tools.h>

/** The displayed band's controls: seven film-strip knobs with value boxes, the
    RMS window, source and mode selectors, bypass and mute, SOLO, KEY LISTEN,
    punch, the cutoff reset and the band-number box. It shows the band at
    CURRENT_BAND_INDEX and rebinds every band control when that changes.

    Everything the panel shows of the model follows the model: a change of the
    displayed band's mode, source or punch switch, of the solo band or of the
    key-listened band (automation, a preset, the processor's own reactions) updates
    the controls without any notification, so nothing is written back. */
class Panel : public juce::Component,
              public zov::ValueTreeListener
{
public:
    using Knob = zov::APVTSComponent<zov::FilmStrip::Slider>;
    using Toggle = zov::APVTSComponent<zov::ToggleImageButton>;

    static constexpr int numKnobs = 7;
    static constexpr int punchKnob = 3;
    static constexpr int bypassToggle = 0, muteToggle = 1;
    static constexpr int knobFrames = filmStripFrames;

    Panel (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& rootTree);
    ~Panel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::AudioProcessorValueTreeState& parameters;
    juce::ValueTree rootTree;
    juce::ValueTree bandTree;
    juce::OwnedArray<Knob> knobs;
    juce::OwnedArray<zov::APVTSValueBox> valueBoxes;
    juce::OwnedArray<juce::Label> knobTitles;
    zov::ValueTreeSlider<juce::Slider> rmsSlider;
    juce::Label rmsLabel;
    juce::ComboBox sourceSelector;
    juce::Label sourceLabel;
    juce::ComboBox modeSelector;
    juce::OwnedArray<Toggle> bandToggles;
    juce::OwnedArray<juce::Label> bandToggleLabels;
    juce::ImageButton soloButton;
    juce::Label soloLabel;
    juce::ImageButton punchButton;
    juce::ImageButton keyListenButton;
    juce::Image keyListenImage;
    juce::Label keyListenLabel;
    juce::ImageButton resetButton;
    juce::Label resetLabel;
    BandDisplayWindow bandDisplay;
    /** The box images at their controls' sizes, made from the originals at every resize. */
    juce::Image sourceBoxImage, modeBoxImage, rmsBoxImage;
    bool soloWasOn = false;
    int currentBand = 0;

    std::function<void()> onDynamicsModeChanged, onDetectorSourceChanged, onSoloClicked,
                          onKeyListenClicked, onResetFrequenciesClicked, onPunchClicked;

private:
    void buildKnobs();
    void buildSelectors();
    void buildButtons();
    void installActions();
    void followParameters();

    void bindBand (int index);
    void showPunchEnabled (bool enabled);
    void showKeyListenBand (int band);
    void showSoloBand (int band);
    void showDynamicsMode (int band, int mode);

    juce::RangedAudioParameter& bandParameter (int band, const juce::String& suffix) const;
    juce::RangedAudioParameter& soloParameter() const;
    int soloBand() const;
    void writeSoloBand (int band);

    void layOutKnobs();
    void layOutButtons();

    juce::Image originalSourceBox, originalModeBox, originalRmsBox;
    zov::APVTSCallbacks parameterFollowers;
    /** The band the controls were last bound to; none before the first binding. */
    int boundBand = Bands::none;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
};
