/*
 * Checks the embedded fonts in two ways. Each entry of the table is loaded through JUCE to compare
 * its family name and lay out sample text, while its weight is read straight from the font bytes.
 * The byte reader walks the font's table directory with the big-endian helper until it meets the
 * OS/2 table.
 */
#include <BinaryData.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
struct ExpectedFont
{
    const char* data;
    int size;
    const char* resource;
    const char* family;
    int weightClass;
};

// Freely licensed stand-ins: Roboto Condensed Bold for the condensed display face,
// Open Sans Bold and Regular for the text faces.
const ExpectedFont expectedFonts[] {
    { BinaryData::RobotoCondensedBold_ttf, BinaryData::RobotoCondensedBold_ttfSize, "RobotoCondensedBold_ttf", "Roboto Condensed", 700 },
    { BinaryData::OpenSansBold_ttf, BinaryData::OpenSansBold_ttfSize, "OpenSansBold_ttf", "Open Sans", 700 },
    { BinaryData::OpenSansRegular_ttf, BinaryData::OpenSansRegular_ttfSize, "OpenSansRegular_ttf", "Open Sans", 400 },
};

juce::uint32 bigEndian (const char* p, int bytes)
{
    juce::uint32 v = 0;
    // The cast to unsigned stops bytes above 127 from sign-extending over the higher bits. The
    // bytes 02 BC give 2 * 256 + 188 = 700.
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | (juce::uint8) p[i];
    return v;
}

/** usWeightClass of the font's OS/2 table, or -1. */
int weightClass (const char* data, int size)
{
    const auto tables = (int) bigEndian (data + 4, 2);
    for (int i = 0; i < tables; ++i)
    {
        // The directory starts after a 12-byte header and holds 16 bytes per table: the tag first,
        // the table's offset at byte 8.
        const auto* record = data + 12 + 16 * i;
        if (record + 16 > data + size)
            return -1;
        if (std::memcmp (record, "OS/2", 4) == 0)
        {
            const auto offset = (int) bigEndian (record + 8, 4);
            return offset + 6 <= size ? (int) bigEndian (data + offset + 4, 2) : -1;
        }
    }
    return -1;
}
} // namespace

TEST (EmbeddedFonts, EachLoadsAsATypefaceOfItsFamilyAndWeight)
{
    for (const auto& f : expectedFonts)
    {
        SCOPED_TRACE (f.resource);
        const auto typeface = juce::Typeface::createSystemTypefaceFor (f.data, (size_t) f.size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), f.family);
        EXPECT_EQ (weightClass (f.data, f.size), f.weightClass);

        // It has the glyphs the editor writes with.
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (typeface).withHeight (14.0f), "KEY LISTEN 0123456789 -dB", 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        // Missing glyphs or an empty outline would leave the width near 0.
        EXPECT_GT (outline.getBounds().getWidth(), 100.0f);
    }
}
