#pragma once

#include "Layer.h"

namespace artwork
{
/** Fills `shape` with `fill` on the target. */
void fillShape (Layer& target, const juce::Path& shape, const juce::FillType& fill);

/** Strokes `shape` with `fill` on the target. */
void strokeShape (Layer& target, const juce::Path& shape, float thickness, const juce::FillType& fill);

/** The shape blurred by `radius` and shifted by `offset`, in `colour`: a drop shadow
    when dark, a glow when bright. */
void softShape (Layer& target, const juce::Path& shape, juce::Colour colour, float radius,
                juce::Point<float> offset = {});

/** The shadow an edge casts into a shape cut into the surface, kept inside the shape:
    with light from above, `offset` points down. */
void innerShadow (Layer& target, const juce::Path& shape, juce::Colour colour, float radius,
                  juce::Point<float> offset);

/** Draws `paint` into a layer over the shape's area and keeps only what lies inside `shape`. */
void paintInside (Layer& target, const juce::Path& shape, const std::function<void (juce::Graphics&)>& paint);
} // namespace artwork
