#pragma once

#include "../SharedConstants.h"

#include <zov_tools/include_zov_tools.h>

/** The band chooser: one pop-up menu item of five buttons "1" .. "5" in the band
    colours. Pressing one makes that band the current one. */
class BandSelectPopUp : public juce::PopupMenu::CustomComponent,
                        public zov::ValueTreeListener
{
public:
    static constexpr int radioGroup = 31417;

    explicit BandSelectPopUp (juce::ValueTree& rootTree);
    ~BandSelectPopUp() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::ValueTree rootTree;
    juce::OwnedArray<juce::TextButton> bandButtons;

private:
    void onBandButtonClicked (int band);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandSelectPopUp)
};
