#pragma once

#include "Lettering.h"

#include <functional>
#include <optional>
#include <vector>

namespace artwork
{
/** One file the editor embeds: its name, its size and how it is drawn. */
struct Artwork
{
    juce::String fileName;
    int width, height, frames;
    std::function<juce::Image()> draw;

    /** Set for a picture stored as a palette PNG in this one colour. */
    std::optional<juce::Colour> paletteInk {};
};

/** Every picture the editor and the library embed. */
std::vector<Artwork> artworkTable (const Lettering& lettering);
} // namespace artwork
