#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zov_test
{
/** Every embedded picture on one page, for a person to judge the artwork: the top
    shows the pictures where the editor puts them on the background (design grid,
    1367 x 700), the rest shows each family with all its colours and a few frames. */
class ArtworkSheet : public juce::Component
{
public:
    ArtworkSheet();

    void paint (juce::Graphics& g) override;

    static constexpr int sheetWidth = 1367, editorHeight = 700, sheetHeight = 1470;

private:
    void paintEditor (juce::Graphics& g);
    void paintFamilies (juce::Graphics& g);
};
} // namespace zov_test
