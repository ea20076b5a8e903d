/*
 * Draws one side of a level meter twice, with its segments all dark and all lit, then builds a
 * film strip by joining the two at a height that follows the frame number. segmentArea places the
 * segments for both the drawing and the join, so the two agree. The left and right versions mirror
 * the positions of segments and ticks.
 */
#include "Pictures.h"
#include "Palette.h"
#include "ValueSets.h"

namespace artwork
{
namespace
{
    constexpr int meterFrames = filmStripFrames;
    constexpr int frameWidth = 28, frameHeight = 555;
    constexpr int segments = 45, pitch = 12, gap = 1;
    // Centres the stack: 45 segments take 540 rows less the last gap, so (555 - 540 + 1) / 2
    // leaves 8 rows above and 8 below.
    constexpr int firstSegmentTop = (frameHeight - segments * pitch + gap) / 2;

    /** Colour of segment i counted from the bottom: green, then yellow, orange and red. */
    juce::Colour segmentColour (int i)
    {
        // The limits are exclusive: 0 to 26 green, 27 to 35 yellow, 36 to 40 orange, 41 to 44 red.
        if (i < 27) return juce::Colour (0xff35d957);
        if (i < 36) return juce::Colour (0xffe6d92c);
        if (i < 41) return juce::Colour (0xffff8c1e);
        return juce::Colour (0xffff2b25);
    }

    juce::Rectangle<float> segmentArea (int i, bool leftSide)
    {
        // Segment 0 is the lowest while y grows downwards, so the index is turned round: segment
        // 44 starts at row 8, segment 0 at row 536.
        const auto top = (float) (firstSegmentTop + (segments - 1 - i) * pitch);
        return { leftSide ? 9.0f : 5.0f, top, 14.0f, (float) (pitch - gap) };
    }

    /** The whole meter with every segment dark, or every segment lit. */
    juce::Image meter (bool leftSide, bool lit)
    {
        return drawPicture (frameWidth, frameHeight, [&] (Layer& layer)
        {
            juce::Path housing;
            housing.addRoundedRectangle (1.0f, 1.0f, (float) frameWidth - 2.0f, (float) frameHeight - 3.0f, 4.0f);
            insetWell (layer, housing);

            auto g = layer.graphics();
            for (int i = 0; i < segments; ++i)
            {
                const auto r = segmentArea (i, leftSide);
                const auto colour = segmentColour (i);

                if (i % 5 == 0)
                {
                    g->setColour (juce::Colours::white.withAlpha (0.22f));
                    g->fillRect (leftSide ? 3.5f : 21.5f, r.getCentreY() - 0.5f, 3.0f, 1.0f);
                }

                if (lit)
                {
                    g->setGradientFill (juce::ColourGradient (tint (colour, juce::Colours::white, 0.25f), r.getX(), 0.0f,
                                                              colour.darker (0.15f), r.getRight(), 0.0f, false));
                    g->fillRect (r);
                    g->setColour (juce::Colours::white.withAlpha (0.35f));
                    g->fillRect (r.withHeight (1.0f));
                }
                else
                {
                    g->setColour (tint (palette::wellDark, colour, 0.14f));
                    g->fillRect (r);
                    g->setColour (juce::Colours::white.withAlpha (0.05f));
                    g->fillRect (r.withHeight (1.0f));
                }
            }
        });
    }
} // namespace

juce::Image segmentMeterStrip (bool leftSide)
{
    const auto dark = meter (leftSide, false);
    auto lit = meter (leftSide, true);

    // The lit segments spill a little light into the housing around them, not beyond it.
    {
        Layer halo (lit);
        halo.blur (3.0f);
        Layer glowing (dark);
        drawOver (glowing.getImage(), halo.getImage(), 0.7f);
        drawOver (glowing.getImage(), lit);
        glowing.maskWith (Layer (dark));
        lit = glowing.getImage();
    }

    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * meterFrames, true, juce::SoftwareImageType());

    for (int frame = 0; frame < meterFrames; ++frame)
    {
        // Rounds to whole segments, 0 in the first frame and 45 in the last; the divisor needs at
        // least two frames.
        const auto litSegments = juce::roundToInt ((double) frame * segments / (meterFrames - 1));
        // Rows from the gap above the highest lit segment down come from the lit meter.
        auto split = frameHeight;
        // A full meter starts at row 0 to keep the glow above the top segment; the formula below
        // would give row 7. One lit segment gives 536 - 1 = 535, and with none split stays at 555
        // and nothing is copied.
        if (litSegments == segments)
            split = 0;
        else if (litSegments > 0)
            split = (int) segmentArea (litSegments - 1, leftSide).getY() - gap;

        // A plain juce::Image copy shares its pixels, so the lit rows would be written into dark
        // itself.
        auto picture = dark.createCopy();
        if (split < frameHeight)
            copyInto (picture, lit.getClippedImage ({ 0, split, frameWidth, frameHeight - split }), split);
        copyInto (strip, picture, frame * frameHeight);
    }

    return strip;
}
} // namespace artwork
