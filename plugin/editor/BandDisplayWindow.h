#pragma once

#include "../SharedConstants.h"

#include <zov_tools/include_zov_tools.h>

/** The band-number box of the band panel: the displayed band's number in its
    colour. A press opens the band chooser (BandSelectPopUp). */
class BandDisplayWindow : public juce::Component,
                          public zov::ValueTreeListener
{
public:
    explicit BandDisplayWindow (juce::ValueTree& rootTree);
    ~BandDisplayWindow() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Opens the chooser next to the box; what mouseDown does. */
    void showChooser();

    juce::ValueTree rootTree;
    juce::Label bandLabel;
    /** The box image at the box's size, made from originalBoxImage at every resize. */
    juce::Image boxImage;

private:
    void showBand (int index);

    juce::Image originalBoxImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandDisplayWindow)
};
