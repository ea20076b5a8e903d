/*
 * Draws two logos, each a mark of bars followed by a word set as outlines, on transparent
 * backgrounds. The first is lit, with glows, gradients and a shadow; the second is flat in a
 * single colour.
 */
#include "Pictures.h"
#include "Palette.h"

namespace artwork
{
juce::Image productLogo (const Lettering& lettering)
{
    return drawPicture (403, 52, [&] (Layer& layer)
    {
        // The mark: the five bands, lit.
        juce::Path bars[5];
        const float heights[] { 20.0f, 32.0f, 26.0f, 38.0f, 16.0f };
        // Bars are 5 wide with gaps of 3 and share a foot at y = 45; the tallest starts at y = 7.
        for (int i = 0; i < 5; ++i)
            bars[i].addRoundedRectangle (6.0f + (float) i * 8.0f, 45.0f - heights[i], 5.0f, heights[i], 1.5f);

        for (int i = 0; i < 5; ++i)
        {
            const juce::Colour band (bandColourValues[(size_t) i]);
            glow (layer, bars[i], band, 2.5f, 0.6f);
            // The gradient spans the tallest bar's height for all five, so shorter bars begin
            // further down it and look less bright at the top.
            fillShape (layer, bars[i], juce::ColourGradient (tint (band, juce::Colours::white, 0.3f), 0.0f, 7.0f, band, 0.0f, 45.0f, false));
        }

        // The box reaches past the picture's top and bottom to centre the word at y = 27.
        const auto word = lettering.textPath (lettering.condensedBold (62.0f).withExtraKerningFactor (0.12f), "QUILLON",
                                              { 56.0f, -1.0f, 347.0f, 56.0f }, juce::Justification::centredLeft);
        softShape (layer, word, palette::shadow.withAlpha (0.7f), 1.2f, { 0.8f, 1.4f });
        fillShape (layer, word, juce::ColourGradient (juce::Colours::white, 0.0f, 8.0f, juce::Colour (0xffb9bec7), 0.0f, 45.0f, false));
    });
}

juce::Image makerLogo (const Lettering& lettering)
{
    // One ink, so the picture can be stored with a palette.
    return drawPicture (374, 112, [&] (Layer& layer)
    {
        juce::Path mark;
        mark.addEllipse (8.0f, 18.0f, 76.0f, 76.0f);
        mark.addEllipse (18.0f, 28.0f, 56.0f, 56.0f);
        const float heights[] { 26.0f, 40.0f, 18.0f };
        for (int i = 0; i < 3; ++i)
            mark.addRoundedRectangle (31.0f + (float) i * 11.0f, 56.0f - heights[i] * 0.5f, 7.0f, heights[i], 3.5f);
        // Even-odd filling makes the inner circle a hole, leaving a ring 10 wide. The bars inside
        // it lie in three outlines, an odd number, so they are filled again.
        mark.setUsingNonZeroWinding (false);

        fillShape (layer, mark, palette::ink);
        fillShape (layer, lettering.textPath (lettering.sansBold (70.0f), "corvane", { 98.0f, 8.0f, 272.0f, 96.0f },
                                              juce::Justification::centredLeft),
                   palette::ink);
    });
}
} // namespace artwork
