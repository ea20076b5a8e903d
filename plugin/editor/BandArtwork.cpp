/*
 * Supplies the editor's pictures from data embedded in the binary. Pictures that vary by band are
 * looked up in a table by family and index, while the shared ones name their embedded data
 * directly; both end in the image cache. A separate step picks the table entries needed for one
 * band and decodes them into that cache ahead of use.
 */
#include "BandArtwork.h"

#include "../PictureTable.h"

#include <BinaryData.h>
#include <zov_tools/include_zov_tools.h>

#include <cstring>

namespace
{
// Points at embedded bytes and owns nothing.
struct Resource
{
    const char* data;
    int size;
};

juce::Image load (const Resource& r)
{
    return juce::ImageCache::getFromMemory (r.data, r.size);
}

// Does not clamp, because whiteKnob lies one past the last band and must get through. An index
// without a picture asserts in debug builds and otherwise gives a null image, so drawing code
// should check isValid().
juce::Image loadVariant (const char* family, int index)
{
    const auto* picture = findPicture (family, index);
    jassert (picture != nullptr);
    return picture != nullptr ? load ({ picture->data, picture->size }) : juce::Image();
}

juce::Image loadForBand (const char* family, int band)
{
    return loadVariant (family, Bands::clampIndex (band));
}
} // namespace

namespace BandArtwork
{
std::vector<juce::Image> decodeForOpening (int band, const std::function<void()>& meanwhile)
{
    // For band 2 this keeps indices 0, 2 and 5 of a per-band family and skips 1, 3 and 4. Pictures
    // of the none and meter families are kept whatever their index.
    const auto shown = [band] (const EmbeddedPicture& p)
    {
        // The families are C strings, so their text is compared; equal names need not share an
        // address.
        const auto perBand = std::strcmp (p.family, PictureFamilies::none) != 0
                          && std::strcmp (p.family, PictureFamilies::meter) != 0;
        return ! perBand || p.index == 0 || p.index == Bands::clampIndex (band) || p.index == whiteKnob;
    };

    std::vector<zov::EmbeddedImageData> pictures;

    for (const auto& p : embeddedPictures())
        if (shown (p))
            pictures.push_back ({ p.data, p.size });

    return zov::decodeIntoImageCache (pictures, meanwhile);
}

juce::Image upperKnob (int variant)
{
    // The white variant must be picked out before clamping, which would turn 5 into 4 and show the
    // last band's knob.
    return variant == whiteKnob ? loadVariant (PictureFamilies::upperKnob, whiteKnob) : loadForBand (PictureFamilies::upperKnob, variant);
}

juce::Image lowerKnob (int band) { return loadForBand (PictureFamilies::lowerKnob, band); }
juce::Image buttonOff (int band) { return loadForBand (PictureFamilies::buttonOff, band); }
juce::Image buttonOn (int band) { return loadForBand (PictureFamilies::buttonOn, band); }
juce::Image powerOff (int band) { return loadForBand (PictureFamilies::powerOff, band); }
juce::Image powerOn (int band) { return loadForBand (PictureFamilies::powerOn, band); }
juce::Image keyListenHover (int band) { return loadForBand (PictureFamilies::keyListenLit, band); }
juce::Image dot (int band) { return loadForBand (PictureFamilies::bandDisc, band); }
juce::Image greyDot (int band) { return loadForBand (PictureFamilies::greyBandDisc, band); }

// From here on the pictures are the same for all bands, so there is no table lookup that could
// fail.
juce::Image keyListen() { return load ({ BinaryData::Key_Listen_png, BinaryData::Key_Listen_pngSize }); }
juce::Image channelSelectBox() { return load ({ BinaryData::Channel_Select_Box_png, BinaryData::Channel_Select_Box_pngSize }); }
juce::Image knobInputBox() { return load ({ BinaryData::Knob_Input_Box_png, BinaryData::Knob_Input_Box_pngSize }); }
juce::Image sourceInputBox() { return load ({ BinaryData::Source_Input_Box_png, BinaryData::Source_Input_Box_pngSize }); }
juce::Image modeBox() { return load ({ BinaryData::Down_Expander_Box_png, BinaryData::Down_Expander_Box_pngSize }); }
juce::Image rmsBox() { return load ({ BinaryData::RMS_Box_png, BinaryData::RMS_Box_pngSize }); }
juce::Image sourceCutoffBox() { return load ({ BinaryData::HP_LP_Input_Box_png, BinaryData::HP_LP_Input_Box_pngSize }); }
} // namespace BandArtwork
