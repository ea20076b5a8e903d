/*
 * Provides the fills, soft shadows and clipped painting that the pictures are built from. The soft
 * effects work on a temporary layer just large enough for the shape and its blur, then draw it
 * onto the target, so the blur does not touch what is already there.
 */
#include "Effects.h"

namespace artwork
{
namespace
{
    /** A layer over `bounds` grown by `margin`, clipped to the target's area. */
    Layer layerAround (const Layer& target, juce::Rectangle<float> bounds, float margin)
    {
        const auto area = bounds.expanded (margin).getSmallestIntegerContainer().getIntersection (target.getArea());
        // A shape wholly outside the target still gets a layer of 1 x 1, since an image cannot
        // have an empty size.
        return Layer (area.isEmpty() ? target.getArea().withSize (1, 1) : area, target.getScale());
    }
} // namespace

void fillShape (Layer& target, const juce::Path& shape, const juce::FillType& fill)
{
    auto g = target.graphics();
    g->setFillType (fill);
    g->fillPath (shape);
}

void strokeShape (Layer& target, const juce::Path& shape, float thickness, const juce::FillType& fill)
{
    auto g = target.graphics();
    g->setFillType (fill);
    g->strokePath (shape, juce::PathStrokeType (thickness));
}

void softShape (Layer& target, const juce::Path& shape, juce::Colour colour, float radius, juce::Point<float> offset)
{
    auto moved = shape;
    moved.applyTransform (juce::AffineTransform::translation (offset));

    // The margin leaves room for the blur to fade out: a radius of 3 adds 8 on each side.
    auto layer = layerAround (target, moved.getBounds(), radius * 2.0f + 2.0f);
    fillShape (layer, moved, colour);
    layer.blur (radius);
    layer.drawOnto (target);
}

void innerShadow (Layer& target, const juce::Path& shape, juce::Colour colour, float radius, juce::Point<float> offset)
{
    const auto margin = radius * 2.0f + offset.getDistanceFromOrigin() + 2.0f;
    auto layer = layerAround (target, shape.getBounds(), margin);

    juce::Path outside;
    // With even-odd filling the rectangle becomes solid with a hole where the shape is. It reaches
    // beyond the layer, so even a shifted hole stays surrounded by colour that the blur can carry
    // inwards.
    outside.addRectangle (layer.getArea().toFloat().expanded (margin));
    outside.addPath (shape, juce::AffineTransform::translation (offset));
    outside.setUsingNonZeroWinding (false);
    fillShape (layer, outside, colour);
    layer.blur (radius);

    // Masking follows the blur and uses the unshifted shape, which leaves just the colour that
    // spread inside it.
    Layer mask (layer.getArea(), layer.getScale());
    fillShape (mask, shape, juce::Colours::white);
    layer.maskWith (mask);
    layer.drawOnto (target);
}

void paintInside (Layer& target, const juce::Path& shape, const std::function<void (juce::Graphics&)>& paint)
{
    auto layer = layerAround (target, shape.getBounds(), 2.0f);
    {
        // The inner scope ends this drawing context before the layer is drawn onto the target.
        auto g = layer.graphics();
        g->reduceClipRegion (shape);
        paint (*g);
    }
    layer.drawOnto (target);
}
} // namespace artwork
