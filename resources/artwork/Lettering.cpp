/*
 * Loads three typefaces from files and turns text into outline paths that can be filled like any
 * other shape. Loading and outlining take the same lock, while reading the files and building the
 * font objects do not.
 */
#include "Lettering.h"

#include <stdexcept>

namespace artwork
{
namespace
{
    // A function-local static is created on first use, safely even when threads race for it, and
    // is shared by all Lettering objects.
    juce::CriticalSection& glyphLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    juce::Typeface::Ptr loadTypeface (const juce::File& file)
    {
        juce::MemoryBlock data;

        // An empty file counts as a failure too, so it is reported by name here.
        if (! file.loadFileAsData (data) || data.isEmpty())
            throw std::runtime_error ("cannot read " + file.getFullPathName().toStdString());

        const juce::ScopedLock sl (glyphLock());
        auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());

        if (typeface == nullptr || typeface->getName().isEmpty())
            throw std::runtime_error ("not a usable font: " + file.getFullPathName().toStdString());

        return typeface;
    }
} // namespace

// A failed load throws out of the constructor, so a Lettering that exists has all three typefaces.
Lettering::Lettering (const juce::File& fontsFolder)
    : condensed (loadTypeface (fontsFolder.getChildFile ("RobotoCondensed-Bold.ttf"))),
      bold (loadTypeface (fontsFolder.getChildFile ("OpenSans-Bold.ttf"))),
      regular (loadTypeface (fontsFolder.getChildFile ("OpenSans-Regular.ttf")))
{
}

juce::Font Lettering::condensedBold (float height) const { return juce::Font (condensed).withHeight (height); }
juce::Font Lettering::sansBold (float height) const { return juce::Font (bold).withHeight (height); }
juce::Font Lettering::sansRegular (float height) const { return juce::Font (regular).withHeight (height); }

juce::Path Lettering::textPath (const juce::Font& font, const juce::String& text, juce::Rectangle<float> box,
                                juce::Justification justification) const
{
    const juce::ScopedLock sl (glyphLock());
    juce::GlyphArrangement glyphs;
    // One line at most, and a minimum horizontal scale of 1 keeps the letters from being squeezed
    // to fit the box.
    glyphs.addFittedText (font, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification, 1, 1.0f);

    juce::Path path;
    glyphs.createPath (path);
    return path;
}
} // namespace artwork
