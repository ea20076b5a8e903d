#include "ViewsTestSupport.h"

#include <BinaryData.h>
#include <editor/SpectrumGlass.h>

namespace
{
juce::Image cachedGlass()
{
    return juce::ImageCache::getFromMemory (BinaryData::Large_spectrum_window_png, BinaryData::Large_spectrum_window_pngSize);
}

// The picture decoded afresh, outside the image cache.
juce::Image pristineGlass()
{
    return juce::ImageFileFormat::loadFrom (BinaryData::Large_spectrum_window_png, (size_t) BinaryData::Large_spectrum_window_pngSize);
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); y += 3)
        for (int x = 0; x < a.getWidth(); x += 3)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

juce::Image snapshot (SpectrumGlass& glass) { return views_test::paintOver (glass, juce::Colours::transparentBlack); }

TEST (SpectrumGlass, SharesTheEmbeddedPictureAndDrawsItAtFourFifthsOfItsOpacity)
{
    SpectrumGlass glass;
    ASSERT_TRUE (glass.originalImage.isValid());
    EXPECT_EQ (glass.originalImage, cachedGlass());
    EXPECT_EQ (glass.originalImage.getBounds(), juce::Rectangle<int> (0, 0, 872, 633));
    EXPECT_FALSE (glass.isOpaque());

    glass.setSize (872, 633);
    const auto image = snapshot (glass);
    const auto pristine = pristineGlass();

    for (const auto& p : { juce::Point<int> (436, 316), juce::Point<int> (3, 3), juce::Point<int> (860, 620), juce::Point<int> (200, 100) })
        EXPECT_NEAR (image.getPixelAt (p.x, p.y).getAlpha(), pristine.getPixelAt (p.x, p.y).getAlpha() * SpectrumGlass::glassOpacity, 1.5)
            << p.toString();
}

TEST (SpectrumGlass, SeveralGlassesLeaveTheSharedPictureAsItWas)
{
    const auto pristine = pristineGlass();
    std::vector<juce::Image> pictures;

    // The design size and the original's own size (where rescaling hands back the
    // same image) among them.
    for (const auto& size : { juce::Point<int> (699, 480), juce::Point<int> (872, 633), juce::Point<int> (699, 424),
                              juce::Point<int> (872, 633), juce::Point<int> (699, 480) })
    {
        SpectrumGlass glass;
        glass.setSize (size.x, size.y);
        pictures.push_back (snapshot (glass));
        EXPECT_TRUE (samePixels (cachedGlass(), pristine)) << "the cached picture was changed";
    }

    // Every glass of one size looks the same, however many came before it.
    EXPECT_TRUE (samePixels (pictures[0], pictures[4]));
    EXPECT_TRUE (samePixels (pictures[1], pictures[3]));

    // The frame is drawn at 0.8 of the picture's opacity.
    const auto expected = pristine.rescaled (699, 480).getPixelAt (350, 240).getAlpha() * SpectrumGlass::glassOpacity;
    EXPECT_NEAR (pictures[0].getPixelAt (350, 240).getAlpha(), expected, 1.5);
}

TEST (SpectrumGlass, RescalesFromTheOriginalOnEveryLayout)
{
    SpectrumGlass glass;
    glass.setSize (400, 300);
    const auto first = glass.getGlassImage();
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (0, 0, 400, 300));

    // The same size again keeps the image.
    glass.setSize (400, 300);
    EXPECT_EQ (glass.getGlassImage(), first);

    // A new size gives the original rescaled at once, not the small copy blown up.
    for (const auto& size : { juce::Point<int> (800, 600), juce::Point<int> (699, 424), juce::Point<int> (699, 480) })
    {
        glass.setSize (size.x, size.y);
        EXPECT_TRUE (samePixels (glass.getGlassImage(), cachedGlass().rescaled (size.x, size.y))) << size.toString();
    }
}
} // namespace
