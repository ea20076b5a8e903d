#include "ArtworkTable.h"
#include "Palette.h"
#include "Pictures.h"

namespace artwork
{
namespace
{
    /** Band words of the file names, band 0..4; the power buttons call magenta Pink. */
    const char* const bandWords[] { "Teal", "Red", "Green", "Magenta", "Yellow" };
    const char* const powerWords[] { "Teal", "Red", "Green", "Pink", "Yellow" };
    constexpr int numBands = 5;

    juce::Colour band (int i) { return juce::Colour (bandColourValues[(size_t) i]); }
} // namespace

std::vector<Artwork> artworkTable (const Lettering& lettering)
{
    std::vector<Artwork> table;
    auto add = [&table] (juce::String name, int w, int h, int frames, std::function<juce::Image()> draw)
    {
        table.push_back ({ std::move (name), w, h, frames, std::move (draw) });
    };

    // One unlit lozenge serves every band, so it carries no band's tint.
    add ("Key_Listen.png", 90, 40, 1, [] { return keyListenLozenge (palette::dimInk, false); });

    for (int i = 0; i < numBands; ++i)
    {
        const juce::String word (bandWords[i]), power (powerWords[i]);
        add ("Key_Listen_" + word + "_Hover.png", 90, 40, 1, [i] { return keyListenLozenge (band (i), true); });
        add ("Button_" + word + "_Off.png", 75, 75, 1, [i] { return roundButton (band (i), false); });
        add ("Button_" + word + "_On.png", 75, 75, 1, [i] { return roundButton (band (i), true); });
        add ("Power_" + power + "_Off.png", 150, 150, 1, [i] { return powerButton (band (i), false); });
        add ("Power_" + power + "_On.png", 150, 150, 1, [i] { return powerButton (band (i), true); });

        const auto number = juce::String (i + 1);
        add ("Dot_" + number + "_btn.png", 42, 42, 1, [i, &lettering] { return bandDisc (lettering, i + 1, band (i), false); });
        add ("Dot_" + number + "_grey_btn.png", 42, 42, 1, [i, &lettering] { return bandDisc (lettering, i + 1, band (i), true); });

        add ("Lower_Knob_" + word + ".png", 68, 8704, 128, [i] { return lowerKnobStrip (band (i)); });
        add ("Upper_Knob_" + word + ".png", 100, 12800, 128, [i] { return upperKnobStrip (band (i)); });
    }

    add ("Upper_Knob_White.png", 100, 12800, 128, [] { return upperKnobStrip (juce::Colours::white); });

    add ("Topbar_Button.png", 140, 55, 1, [] { return toolbarButton (140, false); });
    add ("Topbar_Button_Hover.png", 140, 55, 1, [] { return toolbarButton (140, true); });
    add ("Topbar_Button_Wide.png", 155, 55, 1, [] { return toolbarButton (155, false); });
    add ("Topbar_Button_Wide_Hover.png", 155, 55, 1, [] { return toolbarButton (155, true); });
    // In this pair the file named Hover holds the dark picture.
    add ("Topbar_Round.png", 45, 45, 1, [] { return toolbarZoomButton (true); });
    add ("Topbar_Round_Hover.png", 45, 45, 1, [] { return toolbarZoomButton (false); });

    add ("Channel_Select_Box.png", 52, 52, 1, [] { return selectorWell(); });
    add ("Down_Expander_Box.png", 180, 40, 1, [] { return valueBox (180, 40); });
    add ("HP_LP_Input_Box.png", 105, 40, 1, [] { return valueBox (105, 40); });
    add ("Knob_Input_Box.png", 80, 30, 1, [] { return valueBox (80, 30); });
    add ("RMS_Box.png", 85, 40, 1, [] { return valueBox (85, 40); });
    add ("Source_Input_Box.png", 120, 40, 1, [] { return valueBox (120, 40); });

    add ("Meter_Right_Cropped.png", 28, 71040, 128, [] { return segmentMeterStrip (false); });
    add ("Meter_Left_Cropped.png", 28, 71040, 128, [] { return segmentMeterStrip (true); });
    add ("Slider_Cropped.png", 32, 62, 1, [] { return faderCap(); });
    add ("Indicator_light.png", 100, 300, 3, [] { return indicatorLight(); });
    add ("Large_spectrum_window.png", 872, 633, 1, [] { return spectrumGlass(); });
    add ("Qbx_Background.png", 1367, 700, 1, [] { return editorBackground(); });
    add ("ZOV_Qbx_Logo.png", 403, 52, 1, [&lettering] { return productLogo (lettering); });

    add ("corvanelogo.png", 374, 112, 1, [&lettering] { return makerLogo (lettering); });
    table.back().paletteInk = palette::ink;

    return table;
}
} // namespace artwork
