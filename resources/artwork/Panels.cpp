/*
 * Paints two large still pictures, the editor's background and the spectrum's glass pane. Both are
 * built opaque from the bottom up, base gradients first, then light and shade, then edges or
 * engraved lines, and get their transparency in a last step on the finished pixels. The
 * background's plates, wells and lines share one set of constants, so a line and the plates that
 * meet it move together.
 */
#include "Pictures.h"
#include "Palette.h"

namespace artwork
{
namespace
{
    constexpr int editorWidth = 1367, editorHeight = 700;

    // Where the engraved lines run: they frame the regions the editor's components fill.
    constexpr int toolbarBottom = 70, toolbarDivider = 544;
    constexpr int leftWellRight = 77, rightWellLeft = 1294;
    constexpr int bandAreaRight = 949, lowerRowTop = 485, bottomRowTop = 601;
    constexpr int upperRowLeftY = 288, upperRowRightY = 318, slantLeftX = 1014, slantRightX = 1041;

    const juce::Colour lineDark { palette::engraving };
    const juce::Colour lineLight { juce::Colours::white.withAlpha (0.1f) };

    /** A 1-pixel cut with its light edge below (horizontal) or to the right (vertical). */
    void engraveHorizontal (juce::Graphics& g, int y, int x0, int x1)
    {
        // Both ends are included, so a cut from 77 to 1294 is 1218 pixels long. The light row is
        // shifted one pixel right and down but still ends at x1, which makes it one pixel shorter.
        g.setColour (lineDark);
        g.fillRect (juce::Rectangle<int> (x0, y, x1 - x0 + 1, 1).toFloat());
        g.setColour (lineLight);
        g.fillRect (juce::Rectangle<int> (x0 + 1, y + 1, x1 - x0, 1).toFloat());
    }

    void engraveVertical (juce::Graphics& g, int x, int y0, int y1)
    {
        g.setColour (lineDark);
        g.fillRect (juce::Rectangle<int> (x, y0, 1, y1 - y0 + 1).toFloat());
        g.setColour (lineLight);
        g.fillRect (juce::Rectangle<int> (x + 1, y0 + 1, 1, y1 - y0).toFloat());
    }

    void engraveSlant (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to)
    {
        // Whole coordinates mark the edge of a pixel, so half a pixel is added to run the line
        // through pixel centres and meet the straight cuts. The two strokes overlap, and the dark
        // one comes second to keep its full width.
        const juce::Point<float> centre (0.5f, 0.5f), below (0.0f, 1.0f);
        g.setColour (lineLight);
        g.drawLine ({ from + centre + below, to + centre + below }, 1.0f);
        g.setColour (lineDark);
        g.drawLine ({ from + centre, to + centre }, 1.0f);
    }

    /** A fixed-seed grain of about one level, against banding in the dark gradients. */
    void addGrain (juce::Image& image, juce::Rectangle<int> area)
    {
        juce::Random random (0x5157);
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                // The cast needs an ARGB image. Its channels are stored premultiplied and must not
                // exceed alpha, so the clamp to 255 fits opaque pixels only.
                auto* p = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y));
                // Gives -1, 0 or 1. Red, green and blue take the same step, so the grain varies
                // brightness and adds no coloured specks.
                const int d = random.nextInt (3) - 1;
                auto channel = [d] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) v + d); };
                p->setARGB (p->getAlpha(), channel (p->getRed()), channel (p->getGreen()), channel (p->getBlue()));
            }
    }
} // namespace

juce::Image editorBackground()
{
    auto image = drawPicture (editorWidth, editorHeight, [] (Layer& layer)
    {
        // Cleared opaque first: a filled path can leave its outermost pixels a level short of opaque.
        const juce::Rectangle<float> all (0.0f, 0.0f, (float) editorWidth, (float) editorHeight);
        layer.getImage().clear (layer.getImage().getBounds(), palette::panelDark);
        fillShape (layer, [&] { juce::Path p; p.addRectangle (all); return p; }(),
                   juce::ColourGradient (palette::panelLight, 0.0f, 0.0f, palette::panelDark, 0.0f, all.getBottom(), false));

        // Light falling from the upper left across the panel.
        fillShape (layer, [&] { juce::Path p; p.addRectangle (all); return p; }(),
                   juce::ColourGradient (juce::Colours::white.withAlpha (0.045f), 250.0f, -150.0f,
                                         juce::Colours::white.withAlpha (0.0f), 1100.0f, 600.0f, true));

        // The toolbar strip, a touch lighter, as a plate of its own.
        juce::Path toolbar;
        toolbar.addRectangle (juce::Rectangle<float> ((float) leftWellRight, 0.0f, (float) (rightWellLeft - leftWellRight), (float) toolbarBottom));
        fillShape (layer, toolbar, juce::ColourGradient (juce::Colours::white.withAlpha (0.035f), 0.0f, 0.0f,
                                                         juce::Colours::white.withAlpha (0.0f), 0.0f, (float) toolbarBottom, false));
        innerShadow (layer, toolbar, palette::shadow.withAlpha (0.35f), 4.0f, { 0.0f, -3.0f });

        // The fader wells along both edges, sunk below the panel.
        for (const auto& well : { juce::Rectangle<float> (0.0f, 0.0f, (float) leftWellRight, (float) editorHeight),
                                  juce::Rectangle<float> ((float) rightWellLeft + 1.0f, 0.0f, (float) (editorWidth - rightWellLeft - 1), (float) editorHeight) })
        {
            // The left well stops just short of the cut in column 77 and the right one starts just
            // past its cut, at 1295, so neither shades the column of a dark line.
            juce::Path p;
            p.addRectangle (well);
            fillShape (layer, p, palette::shadow.withAlpha (0.28f));
            innerShadow (layer, p, palette::shadow.withAlpha (0.6f), 6.0f, { 2.0f, 2.5f });

            // The slot the fader and its meters sit in.
            const auto slotX = well.getX() < 1.0f ? 13.0f : (float) rightWellLeft + 14.0f;
            // The slot spans x 13 to 65 in the left well and 1308 to 1360 in the right one, with
            // rows 86 to 656 in both.
            juce::Path slot;
            slot.addRoundedRectangle (slotX, 86.0f, 52.0f, 570.0f, 5.0f);
            insetWell (layer, slot);
        }

        // Working area: each row a little darker towards its bottom, as plates lit from above.
        for (const auto& plate : { juce::Rectangle<float> ((float) leftWellRight + 1.0f, (float) toolbarBottom + 1.0f, (float) (rightWellLeft - leftWellRight - 1), (float) (lowerRowTop - toolbarBottom - 1)),
                                   juce::Rectangle<float> ((float) leftWellRight + 1.0f, (float) lowerRowTop + 1.0f, (float) (rightWellLeft - leftWellRight - 1), (float) (bottomRowTop - lowerRowTop - 1)),
                                   juce::Rectangle<float> ((float) leftWellRight + 1.0f, (float) bottomRowTop + 1.0f, (float) (rightWellLeft - leftWellRight - 1), (float) (editorHeight - bottomRowTop - 1)) })
        {
            // The plates lie between the cuts: columns 78 to 1293, and rows 71 to 484, 486 to 600
            // and 602 to 699. The gradient restarts in each plate, which sets the rows apart.
            juce::Path p;
            p.addRectangle (plate);
            fillShape (layer, p, juce::ColourGradient (juce::Colours::white.withAlpha (0.025f), 0.0f, plate.getY(),
                                                       palette::shadow.withAlpha (0.12f), 0.0f, plate.getBottom(), false));
        }

        // The cuts go on after the plates so that no fill tints them; the light edge of a row line
        // falls on the first row of the plate below.
        auto g = layer.graphics();
        engraveVertical (*g, leftWellRight, 0, editorHeight - 1);
        engraveVertical (*g, rightWellLeft, 0, editorHeight - 1);
        engraveHorizontal (*g, toolbarBottom, leftWellRight, rightWellLeft);
        engraveVertical (*g, toolbarDivider, 0, toolbarBottom);
        engraveVertical (*g, bandAreaRight, toolbarBottom, editorHeight - 1);
        engraveHorizontal (*g, lowerRowTop, leftWellRight, rightWellLeft);
        engraveHorizontal (*g, bottomRowTop, leftWellRight, rightWellLeft);
        // This divider steps down on its way right: row 288 as far as column 1014, a slant to row
        // 318 at column 1041, then level to the right well. Shared end points keep the three
        // pieces joined.
        engraveHorizontal (*g, upperRowLeftY, leftWellRight, slantLeftX);
        engraveSlant (*g, { (float) slantLeftX, (float) upperRowLeftY }, { (float) slantRightX, (float) upperRowRightY });
        engraveHorizontal (*g, upperRowRightY, slantRightX, rightWellLeft);
        engraveVertical (*g, slantRightX, upperRowRightY, lowerRowTop);
    }, 2);

    // Must come before the alpha change below: on half transparent pixels the grain could push a
    // channel above its alpha.
    addGrain (image, image.getBounds());

    // Half of what lies behind shows through the leftmost column.
    multiplyAlpha (image, { 0, 0, 1, editorHeight }, 128);
    return image;
}

juce::Image spectrumGlass()
{
    constexpr int width = 872, height = 633;

    auto image = drawPicture (width, height, [] (Layer& layer)
    {
        const Shape pane { { 0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f }, 9.0f };
        const auto path = pane.path();
        const auto b = pane.bounds;

        // Drawn opaque; the whole pane is made half transparent at the end.
        fillShape (layer, path, juce::ColourGradient (juce::Colour (0xff2a2e35), 0.0f, b.getY(), juce::Colour (0xff1b1e22), 0.0f, b.getBottom(), false));

        paintInside (layer, path, [&] (juce::Graphics& g)
        {
            // A soft diagonal sheen across the upper left.
            juce::ColourGradient sheen (juce::Colour (0x00ffffff), 0.0f, 0.0f, juce::Colour (0x00ffffff), (float) width * 0.62f, (float) height * 0.85f, false);
            // The ends are transparent white, not transparent black, so the fade stays white. The
            // sheen peaks at 0.36 of the way, near (195, 194), and falls quickly by 0.44, which
            // gives the band one sharper edge.
            sheen.addColour (0.2, juce::Colours::white.withAlpha (0.08f));
            sheen.addColour (0.36, juce::Colours::white.withAlpha (0.15f));
            sheen.addColour (0.44, juce::Colours::white.withAlpha (0.03f));
            g.setGradientFill (sheen);
            g.fillRect (b);
        });

        innerShadow (layer, path, palette::shadow.withAlpha (0.55f), 8.0f, { 0.0f, 5.0f });

        // The bevel: light on the upper and left edges, shade on the lower and right.
        strokeShape (layer, pane.path (1.5f), 3.0f, juce::ColourGradient (juce::Colour (0xff8d929c), b.getX(), b.getY(),
                                                                         juce::Colour (0xff0a0b0d), b.getRight() * 0.55f, b.getBottom(), false));
        // A stroke reaches half its width to either side: 3 wide at 1.5 covers 0 to 3, and 1 wide
        // at 3.5 covers 3 to 4, so the two touch without overlapping. This one runs from dark to
        // light, the reverse of the outer one.
        strokeShape (layer, pane.path (3.5f), 1.0f, juce::ColourGradient (juce::Colour (0xff0a0b0d), b.getX(), b.getY(),
                                                                         juce::Colour (0xff4a4e56), b.getRight() * 0.55f, b.getBottom(), false));
    }, 2);

    // Scaling the finished pane keeps its layers in proportion; halving them one by one while
    // drawing would let them show through one another.
    multiplyAlpha (image, image.getBounds(), 128);
    return image;
}
} // namespace artwork
