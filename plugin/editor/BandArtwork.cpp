#include "BandArtwork.h"

#include <BinaryData.h>

namespace
{
struct Resource
{
    const char* data;
    int size;
};

#define QUILLON_RESOURCE(name) Resource { BinaryData::name, BinaryData::name##Size }

using BandFamily = std::array<Resource, (size_t) Bands::count>;

juce::Image load (const Resource& r)
{
    return juce::ImageCache::getFromMemory (r.data, r.size);
}

juce::Image loadForBand (const BandFamily& family, int band)
{
    return load (family[(size_t) Bands::clampIndex (band)]);
}

const BandFamily upperKnobs { QUILLON_RESOURCE (Upper_Knob_Teal_png), QUILLON_RESOURCE (Upper_Knob_Red_png),
                              QUILLON_RESOURCE (Upper_Knob_Green_png), QUILLON_RESOURCE (Upper_Knob_Magenta_png),
                              QUILLON_RESOURCE (Upper_Knob_Yellow_png) };
const Resource whiteUpperKnob = QUILLON_RESOURCE (Upper_Knob_White_png);

const BandFamily lowerKnobs { QUILLON_RESOURCE (Lower_Knob_Teal_png), QUILLON_RESOURCE (Lower_Knob_Red_png),
                              QUILLON_RESOURCE (Lower_Knob_Green_png), QUILLON_RESOURCE (Lower_Knob_Magenta_png),
                              QUILLON_RESOURCE (Lower_Knob_Yellow_png) };

const BandFamily buttonsOff { QUILLON_RESOURCE (Button_Teal_Off_png), QUILLON_RESOURCE (Button_Red_Off_png),
                              QUILLON_RESOURCE (Button_Green_Off_png), QUILLON_RESOURCE (Button_Magenta_Off_png),
                              QUILLON_RESOURCE (Button_Yellow_Off_png) };
const BandFamily buttonsOn { QUILLON_RESOURCE (Button_Teal_On_png), QUILLON_RESOURCE (Button_Red_On_png),
                             QUILLON_RESOURCE (Button_Green_On_png), QUILLON_RESOURCE (Button_Magenta_On_png),
                             QUILLON_RESOURCE (Button_Yellow_On_png) };

// The power family calls the magenta variant Pink.
const BandFamily powersOff { QUILLON_RESOURCE (Power_Teal_Off_png), QUILLON_RESOURCE (Power_Red_Off_png),
                             QUILLON_RESOURCE (Power_Green_Off_png), QUILLON_RESOURCE (Power_Pink_Off_png),
                             QUILLON_RESOURCE (Power_Yellow_Off_png) };
const BandFamily powersOn { QUILLON_RESOURCE (Power_Teal_On_png), QUILLON_RESOURCE (Power_Red_On_png),
                            QUILLON_RESOURCE (Power_Green_On_png), QUILLON_RESOURCE (Power_Pink_On_png),
                            QUILLON_RESOURCE (Power_Yellow_On_png) };

const BandFamily keyListenHovers { QUILLON_RESOURCE (Key_Listen_Teal_Hover_png), QUILLON_RESOURCE (Key_Listen_Red_Hover_png),
                                   QUILLON_RESOURCE (Key_Listen_Green_Hover_png), QUILLON_RESOURCE (Key_Listen_Magenta_Hover_png),
                                   QUILLON_RESOURCE (Key_Listen_Yellow_Hover_png) };

// Band numbers in these names run 1..5.
const BandFamily dots { QUILLON_RESOURCE (Dot_1_btn_png), QUILLON_RESOURCE (Dot_2_btn_png), QUILLON_RESOURCE (Dot_3_btn_png),
                        QUILLON_RESOURCE (Dot_4_btn_png), QUILLON_RESOURCE (Dot_5_btn_png) };
const BandFamily greyDots { QUILLON_RESOURCE (Dot_1_grey_btn_png), QUILLON_RESOURCE (Dot_2_grey_btn_png),
                            QUILLON_RESOURCE (Dot_3_grey_btn_png), QUILLON_RESOURCE (Dot_4_grey_btn_png),
                            QUILLON_RESOURCE (Dot_5_grey_btn_png) };

#undef QUILLON_RESOURCE
} // namespace

namespace BandArtwork
{
juce::Image upperKnob (int variant)
{
    return variant == whiteKnob ? load (whiteUpperKnob) : loadForBand (upperKnobs, variant);
}

juce::Image lowerKnob (int band) { return loadForBand (lowerKnobs, band); }
juce::Image buttonOff (int band) { return loadForBand (buttonsOff, band); }
juce::Image buttonOn (int band) { return loadForBand (buttonsOn, band); }
juce::Image powerOff (int band) { return loadForBand (powersOff, band); }
juce::Image powerOn (int band) { return loadForBand (powersOn, band); }
juce::Image keyListenHover (int band) { return loadForBand (keyListenHovers, band); }
juce::Image dot (int band) { return loadForBand (dots, band); }
juce::Image greyDot (int band) { return loadForBand (greyDots, band); }

juce::Image keyListen() { return load ({ BinaryData::Key_Listen_png, BinaryData::Key_Listen_pngSize }); }
juce::Image channelSelectBox() { return load ({ BinaryData::Channel_Select_Box_png, BinaryData::Channel_Select_Box_pngSize }); }
juce::Image knobInputBox() { return load ({ BinaryData::Knob_Input_Box_png, BinaryData::Knob_Input_Box_pngSize }); }
juce::Image sourceInputBox() { return load ({ BinaryData::Source_Input_Box_png, BinaryData::Source_Input_Box_pngSize }); }
juce::Image modeBox() { return load ({ BinaryData::Down_Expander_Box_png, BinaryData::Down_Expander_Box_pngSize }); }
juce::Image rmsBox() { return load ({ BinaryData::RMS_Box_png, BinaryData::RMS_Box_pngSize }); }
juce::Image sourceCutoffBox() { return load ({ BinaryData::HP_LP_Input_Box_png, BinaryData::HP_LP_Input_Box_pngSize }); }
} // namespace BandArtwork
