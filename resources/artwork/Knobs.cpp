/*
 * Renders film strips for two round knobs, one frame per pointer position, stacked top to bottom
 * in a single image. The part that stays still is drawn once and copied for each frame; the glow,
 * the lit arc and the pointer then go over the copy in that order, and the result is copied into
 * its slot. A geometry record of picture-pixel lengths drives the drawing, so both sizes share the
 * code. Shapes are drawn on a finer grid and averaged down before they are combined, while the
 * glow is blurred at the final resolution.
 */
#include "Pictures.h"
#include "Palette.h"
#include "ValueSets.h"

namespace artwork
{
namespace
{
    // Sets both the strip's height and the angle step between frames. The step divides by
    // `knobFrames - 1`, so there must be at least two frames.
    constexpr int knobFrames = filmStripFrames;

    /** The pointer's travel: about seven o'clock to about five o'clock, clockwise. */
    const float startAngle = juce::degreesToRadians (-140.0f);
    // JUCE measures these angles clockwise from twelve o'clock, so the sweep covers 280 degrees
    // and is symmetrical about the top.
    const float endAngle = juce::degreesToRadians (140.0f);

    // Lengths are in picture pixels. The radii have to nest, cap inside body inside track, with
    // half the track's width still fitting within `size / 2`, or the groove is cut off at the
    // frame's edge.
    struct KnobGeometry
    {
        int size;
        float trackRadius, trackWidth, bodyRadius, capRadius;
        // Besides the bar itself, this selects the number of ridges on the skirt and how far the
        // dot sits from the cap's edge.
        bool barPointer;

        juce::Point<float> centre() const { return { (float) size * 0.5f, (float) size * 0.5f }; }
    };

    // Outlines a stretch of the track as a closed shape, so that the groove and the light can be
    // filled like any other shape. The butt ends stop exactly at the two angles; rounded ends
    // would run past the pointer.
    juce::Path arc (const KnobGeometry& k, float toAngle, float width)
    {
        const auto c = k.centre();
        juce::Path line;
        line.addCentredArc (c.x, c.y, k.trackRadius, k.trackRadius, 0.0f, startAngle, toAngle, true);
        juce::Path shape;
        juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (shape, line);
        return shape;
    }

    juce::Point<float> onRadius (const KnobGeometry& k, float angle, float radius)
    {
        return k.centre().getPointOnCircumference (radius, angle);
    }

    /** Everything that does not turn: the groove of the arc and the knob itself. */
    juce::Image knobBody (const KnobGeometry& k)
    {
        return drawPicture (k.size, k.size, [&] (Layer& layer)
        {
            const auto c = k.centre();
            // The groove is 1.2 wider than the lit arc, which leaves 0.6 pixels of dark well
            // showing on either side of the light.
            insetWell (layer, arc (k, endAngle, k.trackWidth + 1.2f));

            const auto skirt = Shape::circle (c, k.bodyRadius);
            dropShadow (layer, skirt.path(), k.bodyRadius * 0.09f);
            fillShape (layer, skirt.path(), juce::ColourGradient (juce::Colour (0xff50545c), c.x - k.bodyRadius, c.y - k.bodyRadius,
                                                                  juce::Colour (0xff131417), c.x + k.bodyRadius * 0.7f, c.y + k.bodyRadius, false));

            // Knurling round the skirt, catching the light on the upper left.
            {
                // The braces end this context before the next effects draw on the same layer.
                auto g = layer.graphics();
                // Keep the count even: light and dark lines alternate, and an odd count would put
                // two light ones side by side where the circle closes.
                const int ridges = k.barPointer ? 72 : 48;
                for (int i = 0; i < ridges; ++i)
                {
                    const auto a = juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
                    // Peaks at 1 where a is -45 degrees, the upper left, and falls to 0 opposite,
                    // so the light ridges range from alpha 0.17 down to 0.05.
                    const auto lit = 0.5f + 0.5f * std::cos (a + juce::MathConstants<float>::pi * 0.25f);
                    g->setColour ((i % 2 == 0 ? juce::Colours::white.withAlpha (0.05f + 0.12f * lit)
                                              : palette::shadow.withAlpha (0.35f)));
                    g->drawLine (juce::Line<float> (onRadius (k, a, k.capRadius + 0.6f), onRadius (k, a, k.bodyRadius - 0.4f)), 0.6f);
                }
            }

            strokeShape (layer, skirt.path (0.35f), 0.7f, juce::ColourGradient (juce::Colours::white.withAlpha (0.4f), c.x - k.bodyRadius, c.y - k.bodyRadius,
                                                                              juce::Colours::white.withAlpha (0.0f), c.x, c.y, false));

            // The cap: a dark, slightly dished top with a soft sheen.
            const auto cap = Shape::circle (c, k.capRadius);
            softShape (layer, cap.path(), palette::shadow.withAlpha (0.6f), 1.2f, { 0.4f, 0.9f });
            fillShape (layer, cap.path(), juce::ColourGradient (juce::Colour (0xff383b42), 0.0f, c.y - k.capRadius,
                                                                juce::Colour (0xff1a1c20), 0.0f, c.y + k.capRadius, false));
            paintInside (layer, cap.path(), [&] (juce::Graphics& g)
            {
                // Spun metal: the light catches the cap's fine circular grain on two opposite sides.
                constexpr int wedges = 180;
                for (int i = 0; i < wedges; ++i)
                {
                    const auto a0 = juce::MathConstants<float>::twoPi * (float) i / (float) wedges;
                    const auto a1 = a0 + juce::MathConstants<float>::twoPi / (float) wedges;
                    // The absolute value gives two equal peaks, at the upper left and the lower
                    // right, and the sixth power narrows them. Alpha runs from 0.015 between the
                    // peaks to 0.09 on them.
                    const auto sheen = std::pow (std::abs (std::cos (a0 + juce::MathConstants<float>::pi * 0.25f)), 6.0f);
                    juce::Path wedge;
                    // Each wedge spans 2 degrees and overlaps the next by 0.002 radians, so no
                    // antialiased seams show between neighbours.
                    wedge.addPieSegment (cap.bounds, a0, a1 + 0.002f, 0.0f);
                    g.setColour (juce::Colours::white.withAlpha (0.015f + 0.075f * sheen));
                    g.fillPath (wedge);
                }

                g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.06f), c.x - k.capRadius * 0.3f, c.y - k.capRadius * 0.45f,
                                                         juce::Colours::white.withAlpha (0.0f), c.x - k.capRadius * 0.3f + k.capRadius * 0.9f, c.y - k.capRadius * 0.45f, true));
                g.fillRect (cap.bounds);
            });
            strokeShape (layer, cap.path (0.4f), 0.8f, juce::ColourGradient (juce::Colours::white.withAlpha (0.28f), 0.0f, c.y - k.capRadius,
                                                                             juce::Colours::white.withAlpha (0.0f), 0.0f, c.y + k.capRadius * 0.2f, false));
        });
    }

    /** The lit arc from the start to `angle`, a brighter line along its middle. */
    juce::Image litArc (const KnobGeometry& k, float angle, juce::Colour colour)
    {
        return drawPicture (k.size, k.size, [&] (Layer& layer)
        {
            fillShape (layer, arc (k, angle, k.trackWidth), colour);
            fillShape (layer, arc (k, angle, k.trackWidth * 0.35f), tint (colour, juce::Colours::white, 0.45f).withAlpha (0.8f));
        });
    }

    /** The pointer, drawn over the part of the frame it covers, on top of `picture`. */
    void drawPointer (juce::Image& picture, const KnobGeometry& k, float angle, juce::Colour colour)
    {
        const auto dotRadius = k.size > 80 ? 2.3f : 2.0f;
        const auto dotAt = onRadius (k, angle, k.capRadius - (k.barPointer ? 4.5f : 4.0f));
        // The area spans the dot, and the knob's centre too when there is a bar, plus 6 pixels for
        // the shadow and glow; paint beyond that is cut off. Rounding out to whole pixels lets the
        // finished layer land on the picture's grid without resampling.
        const auto reach = juce::Rectangle<float> (dotAt, k.barPointer ? k.centre() : dotAt)
                               .expanded (6.0f).getSmallestIntegerContainer().getIntersection (picture.getBounds());

        Layer layer (reach, 4);

        if (k.barPointer)
        {
            juce::Path line;
            // The bar starts a quarter of the way out from the centre. On the larger knob it runs
            // from radius 7.1 to 24, where the dot sits.
            line.startNewSubPath (onRadius (k, angle, k.capRadius * 0.25f));
            line.lineTo (dotAt);
            juce::Path bar;
            juce::PathStrokeType (4.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (bar, line);

            // Lit from the top left whatever way the bar points.
            const auto c = k.centre();
            softShape (layer, bar, palette::shadow.withAlpha (0.7f), 0.9f, { 0.6f, 1.1f });
            fillShape (layer, bar, juce::ColourGradient (juce::Colour (0xff9ca1aa), c.x - k.capRadius, c.y - k.capRadius,
                                                         juce::Colour (0xff4a4e55), c.x + k.capRadius, c.y + k.capRadius, false));
        }

        juce::Path dot;
        dot.addEllipse (juce::Rectangle<float> (dotRadius * 2.0f, dotRadius * 2.0f).withCentre (dotAt));
        juce::Path socket;
        // The socket is 1.6 wider than the dot, a dark rim of 0.8 pixels all round. It is painted
        // first so that the glow falls over it.
        socket.addEllipse (juce::Rectangle<float> (dotRadius * 2.0f + 1.6f, dotRadius * 2.0f + 1.6f).withCentre (dotAt));
        fillShape (layer, socket, palette::shadow.withAlpha (0.75f));
        glow (layer, dot, colour, 1.6f, 0.9f);
        fillShape (layer, dot, colour);
        fillShape (layer, dot, juce::ColourGradient (juce::Colours::white.withAlpha (0.75f), dotAt.x - dotRadius * 0.3f, dotAt.y - dotRadius * 0.3f,
                                                     juce::Colours::white.withAlpha (0.0f), dotAt.x + dotRadius, dotAt.y + dotRadius, true));

        juce::Graphics g (picture);
        g.drawImageAt (layer.downscaled(), reach.getX(), reach.getY());
    }

    // The layer works on its own copy, so the sharp picture passed in stays as it was for drawing
    // on top of its glow.
    juce::Image blurred (const juce::Image& picture, float radius)
    {
        Layer layer (picture);
        layer.blur (radius);
        return layer.getImage();
    }

    juce::Image knobStrip (const KnobGeometry& k, juce::Colour colour)
    {
        const auto body = knobBody (k);
        juce::Image strip (juce::Image::ARGB, k.size, k.size * knobFrames, true, juce::SoftwareImageType());

        for (int frame = 0; frame < knobFrames; ++frame)
        {
            const auto angle = startAngle + (endAngle - startAngle) * (float) frame / (float) (knobFrames - 1);
            // A juce::Image is a shared handle, so a plain assignment would paint every frame's
            // light and pointer into the one body.
            auto picture = body.createCopy();

            // At frame 0 the angle equals `startAngle` and the arc has no length, so the knob is
            // left dark.
            if (frame > 0)
            {
                const auto lit = litArc (k, angle, colour);
                drawOver (picture, blurred (lit, k.trackWidth * 1.1f), 1.0f);
                drawOver (picture, lit);
            }

            drawPointer (picture, k, angle, colour);
            // Frame n fills rows n * size up to (n + 1) * size - 1; with 100-pixel frames, frame 3
            // starts at row 300.
            copyInto (strip, picture, frame * k.size);
        }

        return strip;
    }
} // namespace

// From the centre outwards: cap to 28.5, skirt to 34, groove from 40.3 to 45.7, all within the
// half-size of 50.
juce::Image upperKnobStrip (juce::Colour colour)
{
    return knobStrip ({ 100, 43.0f, 4.2f, 34.0f, 28.5f, true }, colour);
}

// The same order on a smaller frame: cap to 18.5, skirt to 22.5, groove from 27.2 to 31.8, within
// the half-size of 34. The pointer is a dot without a bar.
juce::Image lowerKnobStrip (juce::Colour colour)
{
    return knobStrip ({ 68, 29.5f, 3.4f, 22.5f, 18.5f, false }, colour);
}
} // namespace artwork
