/*
 * Builds the surfaces of the pictures from a few layered effects: shadows, glows, metal rings,
 * glass and wells. Each recipe paints straight onto the target, later steps covering earlier ones,
 * so the order of calls is part of the look. Highlights sit towards the top or top left and
 * shadows fall downwards.
 */
#include "Materials.h"
#include "Palette.h"

namespace artwork
{
juce::Path Shape::path (float inset) const
{
    const auto r = area (inset);
    juce::Path p;
    // The corner radius shrinks with the inset, so the outlines stay concentric and a circle stays
    // a circle: radius 34 inset by 0.35 gives 33.65 for both. An inset beyond the radius leaves
    // square corners.
    p.addRoundedRectangle (r, juce::jmax (0.0f, cornerRadius - inset));
    return p;
}

Shape Shape::circle (juce::Point<float> centre, float radius)
{
    return { juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre), radius };
}

// Half the height rounds the ends fully when the box is at least as wide as it is high.
Shape Shape::pill (juce::Rectangle<float> bounds)
{
    return { bounds, bounds.getHeight() * 0.5f };
}

juce::Colour tint (juce::Colour base, juce::Colour colour, float amount)
{
    return base.interpolatedWith (colour, amount);
}

// Blur and offset grow together, so a higher shape casts a softer, longer shadow: depth 2 gives a
// blur of 2.6 and an offset of (1.2, 2).
void dropShadow (Layer& target, const juce::Path& shape, float depth)
{
    softShape (target, shape, palette::shadow.withAlpha (0.5f), 0.8f + depth * 0.9f, { depth * 0.6f, depth });
}

void glow (Layer& target, const juce::Path& shape, juce::Colour colour, float radius, float opacity)
{
    softShape (target, shape, colour.withMultipliedAlpha (opacity), radius);
}

// Fills the whole shape, not just a ring, so the face has to be drawn afterwards, inset by
// `width`, to leave the metal showing round it.
void bevelRing (Layer& target, const Shape& shape, float width)
{
    const auto b = shape.bounds;
    fillShape (target, shape.path(), juce::ColourGradient (palette::metalLight, b.getX(), b.getY(),
                                                           palette::metalDark, b.getRight(), b.getBottom(), false));

    // The top edge catches the light; the face sits a little below the ring.
    strokeShape (target, shape.path (0.35f), 0.7f,
                 juce::ColourGradient (juce::Colours::white.withAlpha (0.35f), b.getX(), b.getY(),
                                       juce::Colours::white.withAlpha (0.0f), b.getCentreX(), b.getCentreY(), false));
    strokeShape (target, shape.path (width), 1.0f, palette::shadow.withAlpha (0.55f));
}

void glassFace (Layer& target, const Shape& face, juce::Colour band, bool lit)
{
    const auto path = face.path();
    const auto b = face.bounds;
    const auto h = b.getHeight();
    // Shading follows the smaller side, so small and large faces look alike. At 50 pixels the top
    // shadow has a blur of 3 and an offset of 2.5.
    const auto size = juce::jmin (b.getWidth(), b.getHeight());

    fillShape (target, path, juce::ColourGradient (palette::glassTop, 0.0f, b.getY(), palette::glassBottom, 0.0f, b.getBottom(), false));

    if (lit)
    {
        // Light behind the glass: the colour strongest in the middle, deeper towards the rim.
        const auto centre = b.getCentre().translated (0.0f, h * 0.08f);
        juce::ColourGradient core (band.withAlpha (0.6f), centre.x, centre.y,
                                   band.withAlpha (0.24f), centre.x + juce::jmax (b.getWidth(), h) * 0.55f, centre.y, true);
        fillShape (target, path, core);
        // With no offset the inner shadow lies evenly along the whole edge, which in a bright
        // colour reads as light gathering at the rim.
        innerShadow (target, path, band.brighter (0.4f).withAlpha (0.9f), size * 0.07f, {});
    }
    else
    {
        innerShadow (target, path, band.withAlpha (0.12f), size * 0.06f, {});
    }

    innerShadow (target, path, palette::shadow.withAlpha (lit ? 0.45f : 0.65f), size * 0.05f + 0.5f, { 0.0f, size * 0.04f + 0.5f });
    // The upward offset puts this thin light line along the bottom edge, opposite the shadow
    // above.
    innerShadow (target, path, juce::Colours::white.withAlpha (0.10f), 0.8f, { 0.0f, -1.0f });

    paintInside (target, path, [&] (juce::Graphics& g)
    {
        const auto highlight = juce::Rectangle<float> (b.getX() + b.getWidth() * 0.12f, b.getY() + h * 0.03f,
                                                  b.getWidth() * 0.76f, h * 0.48f);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (lit ? 0.26f : 0.2f), 0.0f, highlight.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), 0.0f, highlight.getBottom(), false));
        g.fillEllipse (highlight);
    });

    juce::ColourGradient rim (juce::Colours::white.withAlpha (0.3f), 0.0f, b.getY(),
                              juce::Colours::white.withAlpha (0.04f), 0.0f, b.getBottom(), false);
    // The rim light fades from the top to nothing at 55 percent of the height, then returns
    // faintly at the bottom.
    rim.addColour (0.55, juce::Colours::white.withAlpha (0.0f));
    strokeShape (target, face.path (0.5f), 0.8f, rim);
    // Drawn last, over the rim light, so that when lit the band colour dominates the edge.
    strokeShape (target, face.path (0.5f), 0.9f, band.withAlpha (lit ? 0.9f : 0.16f));
}

void insetWell (Layer& target, const juce::Path& well)
{
    const auto b = well.getBounds();
    // Taken from the bounds, not the thickness of the cut. For the larger knob's arc the smaller
    // side is about 81, giving a blur of about 5.6, close to the groove's own width of 5.4.
    const auto size = juce::jmin (b.getWidth(), b.getHeight());

    // The lower edge of the cut catches the light: a light lip just below it.
    softShape (target, well, juce::Colours::white.withAlpha (0.16f), 0.4f, { 0.0f, 1.0f });
    fillShape (target, well, juce::ColourGradient (palette::wellDark, 0.0f, b.getY(), palette::wellLight, 0.0f, b.getBottom(), false));
    innerShadow (target, well, palette::shadow.withAlpha (0.8f), size * 0.06f + 0.8f, { 0.4f, size * 0.05f + 0.8f });
    innerShadow (target, well, palette::shadow.withAlpha (0.5f), 0.5f, {});
}
} // namespace artwork
