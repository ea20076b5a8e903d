#pragma once

#include <zov_tools/include_zov_tools.h>

#include "../SharedConstants.h"

/** Chooses the output limiter's mode ("Off", "Soft", "Hard") through LIMITER_STATE
    and shows a peak light for the output entering the limiter. The combo box lies
    over a box image on the right, the light on the left. Message thread only. */
class LimiterDropdown : public juce::Component,
                        public zov::ValueTreeListener
{
public:
    static constexpr int peakLightFrames = 3;
    /** Shares of the width: the combo box on the right, the light on the left. */
    static constexpr double comboBoxShare = 0.67;
    static constexpr double peakLightShare = 0.33;

    LimiterDropdown (juce::ValueTree rootTreeToUse, zov::GainTap<float>& outputPeakTap);
    ~LimiterDropdown() override;

    /** The combo box's change action: writes the chosen state to LIMITER_STATE. */
    void onLimiterModeChanged();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::ValueTree rootTree;
    zov::FilmStrip::PeakIndicator peakLight;
    juce::ComboBox comboBox { juce::String() };
    /** The box picture as embedded, shared through the image cache. */
    juce::Image originalBackground;
    /** originalBackground at the combo box's size. */
    juce::Image backgroundImage;
    int limiterState = limiterStates.first;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LimiterDropdown)
};
