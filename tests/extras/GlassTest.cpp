/*
 * Checks how zov::Glass shows its image: nothing without one, otherwise pixel for pixel from the
 * top-left corner, blended with the context's opacity. The quadrants picture serves as both the
 * component's image and the source of the expected colours. Tests render through
 * createComponentSnapshot, or through paintInto where the opacity must be set before painting.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

namespace
{
// Four quadrants of distinct colours, so any scaling or offset shows.
juce::Image quadrants (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    const auto colours = std::array<juce::Colour, 4> { juce::Colours::red, juce::Colours::green, juce::Colours::blue, juce::Colours::yellow };

    for (int i = 0; i < 4; ++i)
    {
        g.setColour (colours[(size_t) i]);
        // i % 2 picks the column and i / 2 the row: for 20 x 10, i = 3 fills 10 x 5 pixels from
        // (10, 5). Sizes must be even, as an odd one leaves its last column or row transparent.
        g.fillRect ((i % 2) * w / 2, (i / 2) * h / 2, w / 2, h / 2);
    }

    return image;
}

// Calls paint directly on a cleared target, so the alpha read back comes from the glass alone.
juce::Image paintInto (zov::Glass& glass, float opacity = 1.0f)
{
    juce::Image target (juce::Image::ARGB, glass.getWidth(), glass.getHeight(), true);
    juce::Graphics g (target);
    g.setOpacity (opacity);
    glass.paint (g);
    return target;
}

bool allTransparent (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}
} // namespace

TEST (Glass, WithoutAnImageDrawsNothing)
{
    zov::Glass glass;
    glass.setSize (30, 20);
    EXPECT_TRUE (allTransparent (glass.createComponentSnapshot (glass.getLocalBounds())));

    bool self = true, children = true;
    // Both flags are output arguments; only the component's own is checked.
    glass.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
}

TEST (Glass, DrawsTheImageUnscaledFromTheTopLeft)
{
    const auto image = quadrants (20, 10);

    struct Case
    {
        int width, height;
    };

    // Smaller than the image: only its top-left part. Larger: the rest stays clear.
    for (const auto c : { Case { 8, 4 }, Case { 20, 10 }, Case { 40, 30 } })
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height);
        zov::Glass glass (image);
        glass.setSize (c.width, c.height);
        const auto shown = glass.createComponentSnapshot (glass.getLocalBounds());

        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ (shown.getPixelAt (x, y), x < 20 && y < 10 ? image.getPixelAt (x, y) : juce::Colour()) << x << ", " << y;
    }
}

TEST (Glass, TakesTheContextsOpacity)
{
    zov::Glass glass (quadrants (20, 10));
    glass.setSize (20, 10);
    const auto half = paintInto (glass, 0.5f);
    // Half of 255 is 127.5, so the tolerance allows rounding either way.
    EXPECT_NEAR (half.getPixelAt (2, 2).getAlpha(), 128, 1);
    EXPECT_EQ (half.getPixelAt (2, 2).withAlpha ((juce::uint8) 255), juce::Colours::red);

    // A picture with its own transparency keeps it: the brush does not fill its alpha.
    juce::Image faint (juce::Image::ARGB, 4, 4, true);
    faint.clear (faint.getBounds(), juce::Colours::white.withAlpha (0.25f));
    glass.image = faint;
    // Larger than the 4 x 4 image, so (6, 6) lies outside it.
    glass.setSize (8, 8);
    const auto shown = paintInto (glass);
    EXPECT_NEAR (shown.getPixelAt (1, 1).getAlpha(), 64, 1);
    EXPECT_EQ (shown.getPixelAt (6, 6).getAlpha(), 0);
}
