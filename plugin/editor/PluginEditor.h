#pragma once

#include "CutoffDisplay.h"
#include "EditorLayout.h"
#include "LimiterDropdown.h"
#include "MultiBandInterface.h"
#include "Panel.h"
#include "QbxFilterPlotter.h"
#include "QbxToolbar.h"
#include "SourcePanel.h"
#include "SpectrumAnalyzerRenderer.h"
#include "SpectrumGlass.h"

#include <zov_tools/include_zov_tools.h>

class QuillonAudioProcessor;

/** The gain controls' layout: clip lights at the top, the level readout under them,
    the fader over the two meters, the value box at the bottom. */
inline const auto customMeterPosFn = [] (juce::Rectangle<int> bounds, auto& fader, zov::APVTSValueBox& valueBox,
                                         zov::VectorMeter& leftMeter, zov::VectorMeter& rightMeter,
                                         zov::FilmStrip::PeakIndicator& leftLight, zov::FilmStrip::PeakIndicator& rightLight,
                                         zov::LevelDisplay& levelReadout)
{
    const auto parts = EditorLayout::gainControl (bounds);
    leftLight.setBounds (parts.leftLight);
    rightLight.setBounds (parts.rightLight);
    levelReadout.setBounds (parts.levelReadout);
    valueBox.setBounds (parts.valueBox);
    fader.setBounds (parts.fader);
    leftMeter.setBounds (parts.leftMeter);
    rightMeter.setBounds (parts.rightMeter);
};

/** The plug-in's window: the band area (the five bands over the input and output
    spectra, the limiter selector in its corner), the band panel, the source panel or the four cutoff value boxes under the band area, the
    gain controls at both sides, the logo and the toolbar, laid out on the design
    grid in a content of fixed size that the zoom scales as a whole.

    The host destroys it before the processor, so the components may hold the
    processor's bands, taps and analysers. Message thread only. */
class QuillonAudioProcessorEditor : public zov::Editor
{
public:
    using GainControl = zov::GainControlMetered<zov::APVTSComponent<zov::FilmStrip::FloatingImageSlider>>;

    /** Makes one ZOVLook_V2 JUCE's default for as long as any editor of the process is
        open; the last editor's handle resets the default before the look goes. */
    struct DefaultLookAndFeel
    {
        DefaultLookAndFeel();
        ~DefaultLookAndFeel();

        zov::ZOVLook_V2 look;
    };

    static constexpr int numBands = Bands::count;
    static constexpr int tooltipDelayMs = 200;
    static inline const juce::String versionText { JucePlugin_VersionString };
    static inline const juce::String productTitle { JucePlugin_Name };

    QuillonAudioProcessorEditor (QuillonAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                                 juce::ValueTree& rootTree, std::vector<zov::SignalTap<float>*> bandTaps);
    ~QuillonAudioProcessorEditor() override;

    void paint (juce::Graphics&) override {}
    void editorResized() override;

    /** Centres each cutoff's value box under the cutoff in the band area. */
    void setCutoffValueBoxPositions();

    void onCurrentBandChanged (int band);
    void onKeyListenBandChanged (int band);
    void onCutoffChanged (float value);

    bool isKeyListening() const;

    //==============================================================================
    zov::CachedImage background;
    DefaultLookAndFeel& defaultLookAndFeel;
    juce::TooltipWindow& tooltipWindow;
    QuillonAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    juce::ValueTree rootTree;
    Panel bandPanel;
    SourcePanel sourcePanel;
    QbxFilterPlotter filterPlotter;
    SpectrumAnalyzerRenderer analyserView;
    MultiBandInterface bandInterface;
    juce::OwnedArray<CutoffDisplay> cutoffDisplays;
    zov::APVTSCallbacks parameterCallbacks;
    zov::ValueTreeCallbacks treeCallbacks;
    zov::PaintedPanel analyserBackdrop { juce::Colour (0xff000000), juce::Colour (0x00ffffff), 1.0f };
    GainControl inputGainControl;
    GainControl outputGainControl;
    LimiterDropdown limiterSelector;
    zov::FilmStrip::Meter bandMeter;
    std::vector<juce::Image> images;
    SpectrumGlass spectrumGlass;
    zov::LogoComponent logo { versionText };
    juce::ApplicationProperties& settings;
    QbxToolbar toolbar;
    int currentBand = 0;
    const float sizeRatio = EditorLayout::sizeRatio;

private:
    /** Adds a component drawn through the OpenGL renderer to the content, gives it the
        value pop-up and keeps the pop-up in front of it. */
    template <typename Cached>
    void addCachedChild (Cached& child);
    void setUpGainControl (GainControl& control);
    void setUpResponsePlot();
    void setupToolbar();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillonAudioProcessorEditor)
};
