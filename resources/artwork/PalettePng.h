#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
/** Writes a picture drawn in one ink as an 8-bit palette PNG: one palette entry
    per level of coverage, each the ink's colour with that alpha (tRNS chunk).
    JUCE's own PNG writer only writes RGB and RGBA. */
bool writeSingleInkPalettePng (const juce::Image& image, juce::Colour ink, juce::OutputStream& out);
} // namespace artwork
