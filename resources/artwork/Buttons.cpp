/*
 * Draws the round, pill-shaped and toolbar buttons and the numbered band discs. The buttons share
 * glassButton() for the ring and face, and those with a sign on them add a path through symbol()
 * or fill it themselves. Every picture is painted back to front, shadow and glow first, so the
 * order of calls decides what covers what. Coordinates are in units of the picture size given to
 * drawPicture().
 */
#include "Pictures.h"
#include "Palette.h"

namespace artwork
{
namespace
{
    /** The glass buttons: a raised metal ring around a glass face, a glow around both when lit. */
    void glassButton (Layer& target, const Shape& outline, float ringWidth, juce::Colour band, bool lit)
    {
        // Shadow and glow scale with the shorter side. The pill of 80 x 28 gets a shadow of 1.84
        // and glows of 3.92 and 1.4; the round button of 60 gets 2.8, 8.4 and 3.
        const auto size = juce::jmin (outline.bounds.getWidth(), outline.bounds.getHeight());
        dropShadow (target, outline.path(), 1.0f + size * 0.03f);

        if (lit)
        {
            glow (target, outline.path(), band, size * 0.14f, 0.8f);
            glow (target, outline.path(), band.brighter (0.3f), size * 0.05f, 0.6f);
        }

        bevelRing (target, outline, ringWidth);
        // The face's corner radius shrinks by the ring width so that both curves stay concentric:
        // a toolbar button's 9 becomes 7 inside a ring of 2.
        glassFace (target, Shape { outline.area (ringWidth), outline.cornerRadius - ringWidth }, band, lit);
    }

    /** A symbol on a glass face: unlit it is engraved grey, lit it shines in the band colour. */
    void symbol (Layer& target, const juce::Path& shape, juce::Colour band, bool lit, float glowRadius)
    {
        // glowRadius matters in this branch alone, so a caller drawing an unlit symbol may pass 0.
        if (lit)
        {
            glow (target, shape, band, glowRadius, 0.9f);
            fillShape (target, shape, tint (band, juce::Colours::white, 0.35f));
        }
        else
        {
            // The dark copy sits 0.8 lower and shows below the grey symbol, which makes it look
            // engraved.
            softShape (target, shape, palette::shadow.withAlpha (0.6f), 0.6f, { 0.0f, 0.8f });
            fillShape (target, shape, palette::dimInk);
        }
    }
} // namespace

juce::Image keyListenLozenge (juce::Colour band, bool lit)
{
    return drawPicture (90, 40, [&] (Layer& layer)
    {
        glassButton (layer, Shape::pill ({ 5.0f, 5.5f, 80.0f, 28.0f }), 2.0f, band, lit);
    });
}

juce::Image roundButton (juce::Colour band, bool lit)
{
    return drawPicture (75, 75, [&] (Layer& layer)
    {
        glassButton (layer, Shape::circle ({ 37.5f, 37.0f }, 30.0f), 3.0f, band, lit);
    });
}

juce::Image powerButton (juce::Colour band, bool lit)
{
    return drawPicture (150, 150, [&] (Layer& layer)
    {
        const juce::Point<float> c (75.0f, 74.0f);
        const auto outline = Shape::circle (c, 60.0f);
        const auto faceRadius = 54.0f;
        // The button is drawn unlit in both states. When lit, the colour comes from the inner
        // glow, the symbol and the rim added below, instead of from a glow around the ring.
        glassButton (layer, outline, 6.0f, band, false);

        if (lit)
            innerShadow (layer, outline.path (6.0f), band.withAlpha (0.7f), 8.0f, {});

        // The power symbol: an open ring with a bar through its gap.
        const auto r = faceRadius * 0.46f;
        const auto stroke = faceRadius * 0.13f;
        juce::Path ring;
        // Angles run clockwise from the top, so an arc from 38 to 322 degrees leaves a gap of 76
        // degrees centred at the top for the bar.
        ring.addCentredArc (c.x, c.y + 2.0f, r, r, 0.0f, juce::degreesToRadians (38.0f), juce::degreesToRadians (322.0f), true);
        juce::Path bar;
        // With r = 24.84 and the symbol's centre at y = 76, the bar runs from about 45.7 to 71.0.
        // The ring's top would be at 51.2, so the bar rises above it.
        bar.startNewSubPath (c.x, c.y + 2.0f - r * 1.22f);
        bar.lineTo (c.x, c.y + 2.0f - r * 0.2f);

        juce::Path shape;
        juce::PathStrokeType (stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (shape, ring);
        juce::Path barShape;
        juce::PathStrokeType (stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (barShape, bar);
        shape.addPath (barShape);
        shape.setUsingNonZeroWinding (true);

        symbol (layer, shape, band, lit, 6.0f);

        if (lit)
            strokeShape (layer, outline.path (6.5f), 2.0f, tint (band, juce::Colours::white, 0.2f));
    });
}

juce::Image toolbarButton (int width, bool lit)
{
    const auto magenta = juce::Colour (bandColourValues[palette::toolbarBand]);
    return drawPicture (width, 55, [&] (Layer& layer)
    {
        // The margin of 6 on each side leaves a button 128 wide in a picture of 140.
        glassButton (layer, Shape { { 6.0f, 6.0f, (float) width - 12.0f, 42.0f }, 9.0f }, 2.0f, magenta, lit);
    });
}

juce::Image toolbarZoomButton (bool lit)
{
    const auto magenta = juce::Colour (bandColourValues[palette::toolbarBand]);
    return drawPicture (45, 45, [&] (Layer& layer)
    {
        const juce::Point<float> c (22.5f, 22.0f);
        glassButton (layer, Shape::circle (c, 17.5f), 2.0f, magenta, lit);

        // Magnifier: a lens with its handle to the lower right.
        juce::Path lens;
        lens.addEllipse (c.x - 7.0f, c.y - 7.5f, 11.0f, 11.0f);
        juce::Path outline;
        juce::PathStrokeType (2.2f).createStrokedPath (outline, lens);
        juce::Path handle;
        handle.startNewSubPath (c.x + 2.6f, c.y + 2.1f);
        handle.lineTo (c.x + 7.0f, c.y + 6.5f);
        juce::Path handleShape;
        juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (handleShape, handle);
        outline.addPath (handleShape);
        // The handle starts 5.8 from the lens centre, within the lens outline that spans 4.4 to
        // 6.6. Non-zero winding keeps that overlap filled instead of cutting a hole in it.
        outline.setUsingNonZeroWinding (true);

        if (lit)
        {
            glow (layer, outline, juce::Colours::white, 2.0f, 0.5f);
            fillShape (layer, outline, palette::ink);
        }
        else
        {
            // The lit state is handled above in plain ink with a white glow, so symbol() is used
            // here just for its engraved look.
            symbol (layer, outline, magenta, false, 0.0f);
        }
    });
}

juce::Image bandDisc (const Lettering& lettering, int bandNumber, juce::Colour band, bool greyed)
{
    auto disc = drawPicture (42, 42, [&] (Layer& layer)
    {
        const juce::Point<float> c (21.0f, 20.5f);
        const auto ringColour = greyed ? juce::Colour (0xff8a8d93) : band;
        const auto outline = Shape::circle (c, 16.0f);

        dropShadow (layer, outline.path(), 1.5f);
        if (! greyed)
            glow (layer, outline.path(), band, 2.5f, 0.55f);

        fillShape (layer, outline.path(), ringColour);
        // The highlight fades from the top of the disc to nothing at its centre, so the lower half
        // of the rim gets none. A stroke of 0.8 set in by 0.4 keeps its outer edge on the outline.
        strokeShape (layer, outline.path (0.4f), 0.8f, juce::ColourGradient (juce::Colours::white.withAlpha (0.45f), 0.0f, c.y - 16.0f,
                                                                             juce::Colours::white.withAlpha (0.0f), 0.0f, c.y, false));
        glassFace (layer, Shape::circle (c, 13.0f), ringColour, false);

        const auto digits = lettering.textPath (lettering.condensedBold (20.0f), juce::String (bandNumber),
                                                juce::Rectangle<float> (0.0f, 0.0f, 42.0f, 41.0f).withCentre (c.translated (0.0f, 0.5f)),
                                                juce::Justification::centred);
        softShape (layer, digits, palette::shadow.withAlpha (0.7f), 0.8f, { 0.4f, 0.8f });
        fillShape (layer, digits, greyed ? juce::Colour (0xffb4b7bd) : juce::Colours::white);
    });

    if (greyed)
        disc.multiplyAllAlphas (0.6f);

    return disc;
}
} // namespace artwork
