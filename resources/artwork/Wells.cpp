/*
 * Draws small recessed and raised parts: value boxes, a round selector well, a fader cap and a
 * light with three states. The cap and the light are built back to front on one layer, from shadow
 * through the body to the highlights. The shapes stop short of the picture's edges, with more room
 * below than above, and the light's frames are stacked into one strip.
 */
#include "Pictures.h"
#include "Palette.h"

namespace artwork
{
juce::Image valueBox (int width, int height)
{
    return drawPicture (width, height, [&] (Layer& layer)
    {
        // The radius follows the height until it reaches 7: a box 20 high gets 4.4, one 32 high
        // gets 7.
        const auto corner = juce::jmin (7.0f, (float) height * 0.22f);
        insetWell (layer, Shape { juce::Rectangle<float> ((float) width, (float) height).reduced (1.0f, 1.0f).withTrimmedBottom (0.5f), corner }.path());
    });
}

juce::Image selectorWell()
{
    return drawPicture (52, 52, [] (Layer& layer)
    {
        // The circle spans x 2 to 50 and y 1.5 to 49.5, half a pixel above the middle.
        insetWell (layer, Shape::circle ({ 26.0f, 25.5f }, 24.0f).path());
    });
}

juce::Image faderCap()
{
    return drawPicture (32, 62, [] (Layer& layer)
    {
        const Shape cap { { 4.0f, 2.0f, 24.0f, 55.0f }, 3.0f };
        const auto b = cap.bounds;
        dropShadow (layer, cap.path(), 1.8f);

        fillShape (layer, cap.path(), juce::ColourGradient (juce::Colour (0xff4a4e56), b.getX(), 0.0f,
                                                            juce::Colour (0xff24272c), b.getRight(), 0.0f, false));
        fillShape (layer, cap.path(), juce::ColourGradient (juce::Colours::white.withAlpha (0.12f), 0.0f, b.getY(),
                                                            palette::shadow.withAlpha (0.25f), 0.0f, b.getBottom(), false));

        // Grip ribs above and below the middle line: a dark groove with a light lip under it.
        auto g = layer.graphics();
        // The two sets step 3.4 towards each other, from y 7 down to 24 and from 51 up to 34,
        // which leaves the middle at 29.5 free for the value line.
        for (int i = 0; i < 6; ++i)
            for (const float y : { b.getY() + 5.0f + (float) i * 3.4f, b.getBottom() - 6.0f - (float) i * 3.4f })
            {
                g->setColour (palette::shadow.withAlpha (0.55f));
                g->fillRect (b.getX() + 3.0f, y, b.getWidth() - 6.0f, 1.0f);
                g->setColour (juce::Colours::white.withAlpha (0.12f));
                g->fillRect (b.getX() + 3.0f, y + 1.0f, b.getWidth() - 6.0f, 0.8f);
            }

        // The line that marks the fader's value.
        g->setColour (palette::shadow.withAlpha (0.6f));
        // The dark bar runs from 28 to 31.5 and the bright one from 28.5 to 30.5, so a dark rim
        // remains, thicker underneath.
        g->fillRect (b.getX() + 1.5f, b.getCentreY() - 1.5f, b.getWidth() - 3.0f, 3.5f);
        g->setColour (palette::ink);
        g->fillRect (b.getX() + 1.5f, b.getCentreY() - 1.0f, b.getWidth() - 3.0f, 2.0f);
        // Ends this drawing context before strokeShape draws on the same layer.
        g.reset();

        strokeShape (layer, cap.path (0.4f), 0.8f, juce::ColourGradient (juce::Colours::white.withAlpha (0.35f), b.getX(), b.getY(),
                                                                           juce::Colours::white.withAlpha (0.02f), b.getRight(), b.getBottom(), false));
    });
}

juce::Image indicatorLight()
{
    // Frames: off, held (dim), clipping now (bright).
    const juce::Colour lens[] { juce::Colour (0xff3c0c0b), juce::Colour (0xff9e1810), juce::Colour (0xffff3222) };
    // Indexed by frame together with lens, so the two arrays must keep the same order and length.
    const float glowAmount[] { 0.0f, 0.45f, 1.0f };

    juce::Image strip (juce::Image::ARGB, 100, 300, true, juce::SoftwareImageType());

    for (int frame = 0; frame < 3; ++frame)
    {
        const auto picture = drawPicture (100, 100, [&] (Layer& layer)
        {
            const juce::Point<float> c (50.0f, 49.0f);
            const auto bezel = Shape::circle (c, 38.0f);
            // The radii differ by 7, the same width that bevelRing gets, so the ring and the lens
            // meet.
            const auto face = Shape::circle (c, 31.0f);
            dropShadow (layer, bezel.path(), 3.0f);

            if (glowAmount[frame] > 0.0f)
                glow (layer, bezel.path(), lens[frame], 7.0f, glowAmount[frame]);

            bevelRing (layer, bezel, 7.0f);
            const auto f = face.path();
            // The bright centre sits 4 below the middle and the dark end lies 32 further out. The
            // frames brighten by 0.2, 0.65 and 1.2.
            fillShape (layer, f, juce::ColourGradient (lens[frame].brighter (0.2f + glowAmount[frame]), c.x, c.y + 4.0f,
                                                       lens[frame].darker (0.8f), c.x, c.y + 36.0f, true));
            if (frame == 2)
                fillShape (layer, f, juce::ColourGradient (juce::Colour (0xffffd0c0).withAlpha (0.95f), c.x, c.y + 3.0f,
                                                           juce::Colour (0x00ff6040), c.x, c.y + 20.0f, true));

            innerShadow (layer, f, palette::shadow.withAlpha (0.6f), 3.0f, { 0.0f, 2.5f });
            paintInside (layer, f, [&] (juce::Graphics& g)
            {
                g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.45f), 0.0f, c.y - 29.0f,
                                                         juce::Colours::white.withAlpha (0.0f), 0.0f, c.y - 4.0f, false));
                // The reflection ends at c.y - 4, where its gradient reaches zero, so it shows no
                // lower edge.
                g.fillEllipse (c.x - 20.0f, c.y - 29.0f, 40.0f, 25.0f);
            });
        });

        copyInto (strip, picture, frame * 100);
    }

    return strip;
}
} // namespace artwork
