#pragma once

#include "Effects.h"

// The few recipes every picture is made of, so that buttons, knobs, boxes and
// panels agree on one light (from the top left) and one set of materials.
namespace artwork
{
/** A circle, a pill or a rounded rectangle that can be shrunk evenly. */
struct Shape
{
    juce::Rectangle<float> bounds;
    float cornerRadius; // half the smaller side makes a circle or a pill

    juce::Path path (float inset = 0.0f) const;
    juce::Rectangle<float> area (float inset = 0.0f) const { return bounds.reduced (inset); }

    static Shape circle (juce::Point<float> centre, float radius);
    static Shape pill (juce::Rectangle<float> bounds);
};

/** The soft shadow a raised shape casts to the lower right; depth about 1..3 pixels. */
void dropShadow (Layer& target, const juce::Path& shape, float depth);

/** Light of `colour` spilling around the shape. */
void glow (Layer& target, const juce::Path& shape, juce::Colour colour, float radius, float opacity);

/** A raised metal ring from the shape's edge inwards by `width`. */
void bevelRing (Layer& target, const Shape& shape, float width);

/** A glass face: lighter at the top, a specular highlight in its upper part, a rim
    light and a shadow under its top edge. Unlit it carries the band colour only as
    a faint tint at the rim; lit, the colour fills it from a brighter core. */
void glassFace (Layer& target, const Shape& face, juce::Colour band, bool lit);

/** A well cut into the panel: darker, shaded under its top edge, a faint light line
    along its bottom edge. */
void insetWell (Layer& target, const juce::Path& well);

/** `base` moved towards `colour` by `amount` (0..1). */
juce::Colour tint (juce::Colour base, juce::Colour colour, float amount);
} // namespace artwork
