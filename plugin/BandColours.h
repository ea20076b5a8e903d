#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Kept apart from SharedConstants.h so that the build-time artwork generator,
// which has only JUCE's core and graphics modules, draws with the same colours.

/** ARGB of the band colours: teal, red, green, magenta and yellow for bands 0..4,
    then blue. */
inline constexpr std::array<juce::uint32, 6> bandColourValues { 0xFF42C1C7, 0xFFE31F2B, 0xFF3AB54A,
                                                                0xFFEB008B, 0xFFD6DE23, 0xFF0072BC };
