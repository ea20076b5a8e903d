#pragma once

#include "BandColours.h"

#include <juce_graphics/juce_graphics.h>

// The materials every picture shares: one charcoal, lit from the top left.
namespace artwork::palette
{
inline const juce::Colour panelLight { 0xff2a2d33 };
inline const juce::Colour panelDark { 0xff1d1f23 };
inline const juce::Colour wellLight { 0xff191b1f };
inline const juce::Colour wellDark { 0xff111215 };
inline const juce::Colour glassTop { 0xff33363d };
inline const juce::Colour glassBottom { 0xff16181b };
inline const juce::Colour metalLight { 0xff686c75 };
inline const juce::Colour metalDark { 0xff101113 };
inline const juce::Colour engraving { 0xff0c0d0f };
inline const juce::Colour ink { 0xffeceef2 };       // lettering and symbols, lit
inline const juce::Colour dimInk { 0xff8d929b };    // lettering and symbols, unlit
inline const juce::Colour shadow { 0xff000000 };

/** The toolbar's buttons light in the magenta of band index 3. */
inline constexpr int toolbarBand = 3;
} // namespace artwork::palette
