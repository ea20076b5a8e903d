#pragma once

#include "BandLayout.h"
#include "CutoffSet.h"
#include "ParameterGesture.h"

#include <zov_tools/include_zov_tools.h>

/** The five bands drawn over the analyser: grids, cutoff lines, gain lines with
    the band dots, covers and gain-reduction bars. A press selects a band, a drag
    moves a cutoff or a band gain (one host gesture per drag), a double-click puts
    a band's gain back to 0 dB. Not opaque: it paints an overlay only. Every 41 ms
    it looks at what it draws from and repaints when that changed, so parameter,
    tree and meter changes show within a tick and an unchanged picture costs nothing. */
class MultiBandInterface : public juce::Component,
                           public juce::AudioProcessorValueTreeState::Listener,
                           public zov::ValueTreeListener,
                           public juce::Timer
{
public:
    static constexpr int repaintIntervalMs = 41;

    struct GainReductionMeter
    {
        std::unique_ptr<zov::SignalTap<float>::Reader> reader;

        /** The band's gain change in dB, negative while it reduces gain. */
        float value() const noexcept { return reader != nullptr ? reader->lastValue : 0.0f; }
    };

    /** gainReductionTaps: the five bands' taps, in band order. */
    MultiBandInterface (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree rootTree,
                        const std::vector<zov::SignalTap<float>*>& gainReductionTaps);
    ~MultiBandInterface() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void timerCallback() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The cutoffs' x positions across the current width. */
    BandLayout::CutoffPositions cutoffPositions() const;
    /** Band i's gain line: y from the top. */
    float gainLineY (int band) const;
    /** Whether band i carries the grey cover of a solo elsewhere. */
    bool isDimmed (int band) const;
    /** The gain-reduction bar of band i: empty when there is none. */
    juce::Rectangle<float> gainReductionBar (int band) const;

    /** Everything paint draws from, as numbers, to tell whether anything changed. */
    using Picture = std::array<float, CutoffSet::count + 4 * Bands::count + 9>;
    Picture currentPicture() const;

    /** Repaints when the picture differs from the one last repainted for. */
    void repaintIfChanged();

    juce::AudioProcessorValueTreeState& parameters;
    juce::ValueTree rootTree;
    std::vector<juce::RangedAudioParameter*> cutoffParameters;
    std::vector<juce::RangedAudioParameter*> bandGainParameters;
    std::vector<juce::Image> dotImages, greyDotImages;
    juce::NormalisableRange<float> gainRange;
    juce::NormalisableRange<float> frequencyRange;
    juce::Rectangle<float> area { 0.0f, 0.0f, 10.0f, 10.0f };
    juce::Point<float> dragOffset;
    int gainOriginMode = 0;
    int keyListenedBand = Bands::none;
    std::atomic<int> soloedBand { Bands::none };
    bool isMouseOver = false;
    int hoveredIndex = -1;
    bool isOverBand = false, isOverCutoff = false;
    std::vector<GainReductionMeter> gainReductionMeters;

private:
    void updateHover (float mouseX);
    void paintGrids (juce::Graphics& g);
    void paintBand (juce::Graphics& g, int band, const BandLayout::CutoffPositions& cutoffX);
    bool isOn (const std::vector<std::atomic<float>*>& switches, int band) const;

    CutoffSet cutoffs;
    ParameterGesture dragGesture;
    std::vector<std::atomic<float>*> bypassValues, muteValues;
    Picture shownPicture {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiBandInterface)
};
