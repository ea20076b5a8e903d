/*
 * Joins the picture list, which gives names and sizes, to the functions that draw the pictures.
 * The macros turn the list into pictureList, and artworkTable() finds a drawing for each entry,
 * either by family and index or by resource name. Each result is wrapped as a function without
 * arguments, so nothing is drawn until the caller invokes it. An entry with no matching drawing
 * throws, which stops the build tool before it writes a file.
 */
#include "ArtworkTable.h"
#include "Palette.h"
#include "PictureFamilies.h"
#include "Pictures.h"
#include "ValueSets.h"

#include <map>
#include <stdexcept>

namespace artwork
{
namespace
{
    // The index is not checked, so it must lie within bandColourValues.
    juce::Colour band (int i) { return juce::Colour (bandColourValues[(size_t) i]); }

    /** Variant i of a family: band 0..4, then the white knob; right and left meter. */
    using FamilyDrawer = std::function<juce::Image (int i)>;

    /** One entry of the picture list. */
    struct Listed
    {
        // The resource's identifier as text, as made by the macros below. It is the key for
        // pictures that have no family.
        const char* resource;
        int width, frameHeight, frames;
        const char* family;
        int index;
        bool maker;
    };

// Both macros turn the identifier into a string and differ in the maker flag alone. The
// transparent argument is accepted to fit the list's entries but is not stored. Each expansion
// ends with a comma, so the list can be included straight into the array's braces.
#define QUILLON_PICTURE(resource, width, frameHeight, frames, family, index, transparent) \
    Listed { #resource, width, frameHeight, frames, family, index, false },
#define QUILLON_MAKER_PICTURE(resource, width, frameHeight, frames, family, index, transparent) \
    Listed { #resource, width, frameHeight, frames, family, index, true },

    const Listed pictureList[] {
#include "PictureList.h"
    };

#undef QUILLON_PICTURE
#undef QUILLON_MAKER_PICTURE

    juce::String fileNameOf (const juce::String& resource)
    {
        // Key_Listen_png becomes Key_Listen.png. Just the last _png is cut off, and a name without
        // one is kept whole before the extension is added.
        return resource.upToLastOccurrenceOf ("_png", false, false) + ".png";
    }
} // namespace

std::vector<Artwork> artworkTable (const Lettering& lettering)
{
    // Drawings that vary by index. The discs add 1 to it, so index 0 shows the number 1. The
    // drawings with text hold lettering by reference, so the Lettering passed in must outlive the
    // returned table and every call to its draw functions.
    const std::map<juce::String, FamilyDrawer> families {
        { PictureFamilies::keyListenLit, [] (int i) { return keyListenLozenge (band (i), true); } },
        { PictureFamilies::buttonOff, [] (int i) { return roundButton (band (i), false); } },
        { PictureFamilies::buttonOn, [] (int i) { return roundButton (band (i), true); } },
        { PictureFamilies::powerOff, [] (int i) { return powerButton (band (i), false); } },
        { PictureFamilies::powerOn, [] (int i) { return powerButton (band (i), true); } },
        { PictureFamilies::bandDisc, [&lettering] (int i) { return bandDisc (lettering, i + 1, band (i), false); } },
        { PictureFamilies::greyBandDisc, [&lettering] (int i) { return bandDisc (lettering, i + 1, band (i), true); } },
        { PictureFamilies::lowerKnob, [] (int i) { return lowerKnobStrip (band (i)); } },
        // The white knob follows the five band knobs.
        { PictureFamilies::upperKnob, [] (int i) { return upperKnobStrip (i < Bands::count ? band (i) : juce::Colours::white); } },
        { PictureFamilies::meter, [] (int i) { return segmentMeterStrip (i == 1); } },
    };

    // Drawings that exist once, keyed by the full resource name. The widths passed here must agree
    // with the list, since the tool rejects a picture whose size differs from its entry.
    const std::map<juce::String, std::function<juce::Image()>> singles {
        // One unlit lozenge serves every band, so it carries no band's tint.
        { "Key_Listen_png", [] { return keyListenLozenge (palette::dimInk, false); } },
        { "Topbar_Button_png", [] { return toolbarButton (140, false); } },
        { "Topbar_Button_Hover_png", [] { return toolbarButton (140, true); } },
        { "Topbar_Button_Wide_png", [] { return toolbarButton (155, false); } },
        { "Topbar_Button_Wide_Hover_png", [] { return toolbarButton (155, true); } },
        // In this pair the file named Hover holds the dark picture.
        { "Topbar_Round_png", [] { return toolbarZoomButton (true); } },
        { "Topbar_Round_Hover_png", [] { return toolbarZoomButton (false); } },
        { "Channel_Select_Box_png", [] { return selectorWell(); } },
        { "Down_Expander_Box_png", [] { return valueBox (180, 40); } },
        { "HP_LP_Input_Box_png", [] { return valueBox (105, 40); } },
        { "Knob_Input_Box_png", [] { return valueBox (80, 30); } },
        { "RMS_Box_png", [] { return valueBox (85, 40); } },
        { "Source_Input_Box_png", [] { return valueBox (120, 40); } },
        { "Slider_Cropped_png", [] { return faderCap(); } },
        { "Indicator_light_png", [] { return indicatorLight(); } },
        { "Large_spectrum_window_png", [] { return spectrumGlass(); } },
        { "Qbx_Background_png", [] { return editorBackground(); } },
        { "ZOV_Qbx_Logo_png", [&lettering] { return productLogo (lettering); } },
        { "corvanelogo_png", [&lettering] { return makerLogo (lettering); } },
    };

    std::vector<Artwork> table;

    for (const auto& p : pictureList)
    {
        const juce::String family (p.family), resource (p.resource);
        std::function<juce::Image()> draw;

        if (family.isNotEmpty())
        {
            if (families.count (family) == 0)
                throw std::runtime_error ("no drawing for the family " + family.toStdString());

            // The drawer and index are copied into the closure because families is destroyed when
            // this function returns, while the closure lives on in the table.
            draw = [drawer = families.at (family), i = p.index] { return drawer (i); };
        }
        else
        {
            if (singles.count (resource) == 0)
                throw std::runtime_error ("no drawing for " + resource.toStdString());

            draw = singles.at (resource);
        }

        // The stored height is that of the whole strip: 10 frames of 40 would give 400. The frame
        // count is kept as well, for the caller's ordering of jobs.
        table.push_back ({ fileNameOf (resource), p.width, p.frameHeight * p.frames, p.frames, std::move (draw) });

        // The maker logo is stored as a palette PNG in its one ink.
        if (p.maker)
            table.back().paletteInk = palette::ink;
    }

    return table;
}
} // namespace artwork
