#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
/** The embedded typefaces, read from the fonts folder, and lettering turned into
    paths. Glyph outlines come from FreeType, which must not be entered from two
    threads at once, so every outline is made under one lock. */
class Lettering
{
public:
    /** Throws std::runtime_error when a font file cannot be read. */
    explicit Lettering (const juce::File& fontsFolder);

    juce::Font condensedBold (float height) const;
    juce::Font sansBold (float height) const;
    juce::Font sansRegular (float height) const;

    /** The text as one path, fitted into `box` on one line. */
    juce::Path textPath (const juce::Font& font, const juce::String& text, juce::Rectangle<float> box,
                         juce::Justification justification) const;

private:
    juce::Typeface::Ptr condensed, bold, regular;
};
} // namespace artwork
