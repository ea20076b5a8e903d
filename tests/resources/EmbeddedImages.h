#pragma once

#include <BinaryData.h>
#include <ZOVBinaryData.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace zov_test
{
/** One embedded picture as the editor expects it. */
struct ExpectedImage
{
    const char* data;
    int size;
    const char* name;
    int width, height, frames;
    const char* family; // variants of one family share their size; empty for single pictures
    bool transparentSurroundings = true;
};

#define QUILLON_IMAGE(ns, resource) ns::resource, ns::resource##Size, #resource

/** The editor's pictures: names, sizes and film-strip layouts. */
inline const std::vector<ExpectedImage>& expectedImages()
{
    static const std::vector<ExpectedImage> table {
        { QUILLON_IMAGE (BinaryData, Key_Listen_png), 90, 40, 1, "" },
        { QUILLON_IMAGE (BinaryData, Key_Listen_Teal_Hover_png), 90, 40, 1, "key listen lit" },
        { QUILLON_IMAGE (BinaryData, Key_Listen_Red_Hover_png), 90, 40, 1, "key listen lit" },
        { QUILLON_IMAGE (BinaryData, Key_Listen_Green_Hover_png), 90, 40, 1, "key listen lit" },
        { QUILLON_IMAGE (BinaryData, Key_Listen_Magenta_Hover_png), 90, 40, 1, "key listen lit" },
        { QUILLON_IMAGE (BinaryData, Key_Listen_Yellow_Hover_png), 90, 40, 1, "key listen lit" },
        { QUILLON_IMAGE (BinaryData, Button_Teal_Off_png), 75, 75, 1, "button off" },
        { QUILLON_IMAGE (BinaryData, Button_Red_Off_png), 75, 75, 1, "button off" },
        { QUILLON_IMAGE (BinaryData, Button_Green_Off_png), 75, 75, 1, "button off" },
        { QUILLON_IMAGE (BinaryData, Button_Magenta_Off_png), 75, 75, 1, "button off" },
        { QUILLON_IMAGE (BinaryData, Button_Yellow_Off_png), 75, 75, 1, "button off" },
        { QUILLON_IMAGE (BinaryData, Button_Teal_On_png), 75, 75, 1, "button on" },
        { QUILLON_IMAGE (BinaryData, Button_Red_On_png), 75, 75, 1, "button on" },
        { QUILLON_IMAGE (BinaryData, Button_Green_On_png), 75, 75, 1, "button on" },
        { QUILLON_IMAGE (BinaryData, Button_Magenta_On_png), 75, 75, 1, "button on" },
        { QUILLON_IMAGE (BinaryData, Button_Yellow_On_png), 75, 75, 1, "button on" },
        { QUILLON_IMAGE (BinaryData, Power_Teal_Off_png), 150, 150, 1, "power off" },
        { QUILLON_IMAGE (BinaryData, Power_Red_Off_png), 150, 150, 1, "power off" },
        { QUILLON_IMAGE (BinaryData, Power_Green_Off_png), 150, 150, 1, "power off" },
        { QUILLON_IMAGE (BinaryData, Power_Pink_Off_png), 150, 150, 1, "power off" },
        { QUILLON_IMAGE (BinaryData, Power_Yellow_Off_png), 150, 150, 1, "power off" },
        { QUILLON_IMAGE (BinaryData, Power_Teal_On_png), 150, 150, 1, "power on" },
        { QUILLON_IMAGE (BinaryData, Power_Red_On_png), 150, 150, 1, "power on" },
        { QUILLON_IMAGE (BinaryData, Power_Green_On_png), 150, 150, 1, "power on" },
        { QUILLON_IMAGE (BinaryData, Power_Pink_On_png), 150, 150, 1, "power on" },
        { QUILLON_IMAGE (BinaryData, Power_Yellow_On_png), 150, 150, 1, "power on" },
        { QUILLON_IMAGE (BinaryData, Dot_1_btn_png), 42, 42, 1, "band disc" },
        { QUILLON_IMAGE (BinaryData, Dot_2_btn_png), 42, 42, 1, "band disc" },
        { QUILLON_IMAGE (BinaryData, Dot_3_btn_png), 42, 42, 1, "band disc" },
        { QUILLON_IMAGE (BinaryData, Dot_4_btn_png), 42, 42, 1, "band disc" },
        { QUILLON_IMAGE (BinaryData, Dot_5_btn_png), 42, 42, 1, "band disc" },
        { QUILLON_IMAGE (BinaryData, Dot_1_grey_btn_png), 42, 42, 1, "grey band disc" },
        { QUILLON_IMAGE (BinaryData, Dot_2_grey_btn_png), 42, 42, 1, "grey band disc" },
        { QUILLON_IMAGE (BinaryData, Dot_3_grey_btn_png), 42, 42, 1, "grey band disc" },
        { QUILLON_IMAGE (BinaryData, Dot_4_grey_btn_png), 42, 42, 1, "grey band disc" },
        { QUILLON_IMAGE (BinaryData, Dot_5_grey_btn_png), 42, 42, 1, "grey band disc" },
        { QUILLON_IMAGE (BinaryData, Topbar_Button_png), 140, 55, 1, "" },
        { QUILLON_IMAGE (BinaryData, Topbar_Button_Hover_png), 140, 55, 1, "" },
        { QUILLON_IMAGE (BinaryData, Topbar_Button_Wide_png), 155, 55, 1, "" },
        { QUILLON_IMAGE (BinaryData, Topbar_Button_Wide_Hover_png), 155, 55, 1, "" },
        { QUILLON_IMAGE (BinaryData, Topbar_Round_png), 45, 45, 1, "" },
        { QUILLON_IMAGE (BinaryData, Topbar_Round_Hover_png), 45, 45, 1, "" },
        { QUILLON_IMAGE (BinaryData, Channel_Select_Box_png), 52, 52, 1, "" },
        { QUILLON_IMAGE (BinaryData, Down_Expander_Box_png), 180, 40, 1, "" },
        { QUILLON_IMAGE (BinaryData, HP_LP_Input_Box_png), 105, 40, 1, "" },
        { QUILLON_IMAGE (BinaryData, Knob_Input_Box_png), 80, 30, 1, "" },
        { QUILLON_IMAGE (BinaryData, RMS_Box_png), 85, 40, 1, "" },
        { QUILLON_IMAGE (BinaryData, Source_Input_Box_png), 120, 40, 1, "" },
        { QUILLON_IMAGE (BinaryData, Lower_Knob_Teal_png), 68, 8704, 128, "lower knob" },
        { QUILLON_IMAGE (BinaryData, Lower_Knob_Red_png), 68, 8704, 128, "lower knob" },
        { QUILLON_IMAGE (BinaryData, Lower_Knob_Green_png), 68, 8704, 128, "lower knob" },
        { QUILLON_IMAGE (BinaryData, Lower_Knob_Magenta_png), 68, 8704, 128, "lower knob" },
        { QUILLON_IMAGE (BinaryData, Lower_Knob_Yellow_png), 68, 8704, 128, "lower knob" },
        { QUILLON_IMAGE (BinaryData, Upper_Knob_Teal_png), 100, 12800, 128, "upper knob" },
        { QUILLON_IMAGE (BinaryData, Upper_Knob_Red_png), 100, 12800, 128, "upper knob" },
        { QUILLON_IMAGE (BinaryData, Upper_Knob_Green_png), 100, 12800, 128, "upper knob" },
        { QUILLON_IMAGE (BinaryData, Upper_Knob_Magenta_png), 100, 12800, 128, "upper knob" },
        { QUILLON_IMAGE (BinaryData, Upper_Knob_Yellow_png), 100, 12800, 128, "upper knob" },
        { QUILLON_IMAGE (BinaryData, Upper_Knob_White_png), 100, 12800, 128, "upper knob" },
        { QUILLON_IMAGE (BinaryData, Meter_Right_Cropped_png), 28, 71040, 128, "meter" },
        { QUILLON_IMAGE (BinaryData, Meter_Left_Cropped_png), 28, 71040, 128, "meter" },
        { QUILLON_IMAGE (BinaryData, Slider_Cropped_png), 32, 62, 1, "" },
        { QUILLON_IMAGE (BinaryData, Indicator_light_png), 100, 300, 3, "" },
        { QUILLON_IMAGE (BinaryData, Large_spectrum_window_png), 872, 633, 1, "", false },
        { QUILLON_IMAGE (BinaryData, Qbx_Background_png), 1367, 700, 1, "", false },
        { QUILLON_IMAGE (BinaryData, ZOV_Qbx_Logo_png), 403, 52, 1, "" },
        { QUILLON_IMAGE (zov::ZOVBinaryData, corvanelogo_png), 374, 112, 1, "" },
    };
    return table;
}

#undef QUILLON_IMAGE

/** Band variants of a family in band order (index 0..4), the sixth knob last. */
inline std::vector<const ExpectedImage*> familyMembers (const juce::String& family)
{
    std::vector<const ExpectedImage*> members;
    for (const auto& e : expectedImages())
        if (family == e.family)
            members.push_back (&e);
    return members;
}

inline juce::Image decode (const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

inline juce::Image decode (const ExpectedImage& e) { return decode (e.data, e.size); }

/** Frame k of a film strip of `frames` frames. */
inline juce::Image frameOf (const juce::Image& strip, int frames, int k)
{
    const auto h = strip.getHeight() / frames;
    return strip.getClippedImage ({ 0, k * h, strip.getWidth(), h });
}

inline float colourDistance (juce::Colour a, juce::Colour b)
{
    const auto dr = (float) a.getRed() - (float) b.getRed();
    const auto dg = (float) a.getGreen() - (float) b.getGreen();
    const auto db = (float) a.getBlue() - (float) b.getBlue();
    return std::sqrt (dr * dr + dg * dg + db * db);
}

/** True when an opaque pixel of the picture is the given colour, give or take shading. */
inline bool shows (juce::Colour pixel, juce::Colour colour)
{
    return pixel.getAlpha() > 200 && colourDistance (pixel, colour) < 60.0f;
}
} // namespace zov_test
