#pragma once

#include "PictureTable.h"

#include <BinaryData.h>
#include <ZOVBinaryData.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace zov_test
{
/** The editor's pictures: names, sizes and film-strip layouts, from the picture list. */
using ExpectedImage = EmbeddedPicture;

inline const std::vector<ExpectedImage>& expectedImages() { return embeddedPictures(); }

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
