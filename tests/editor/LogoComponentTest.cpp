#include "../look/LookTestSupport.h"

#include <BinaryData.h>

namespace
{
using zov_test::isColour;
using zov_test::snapshot;

const juce::Colour logoColour (0xffe08020);

// Where the editor puts the logo: its component (375 x 56 in the 1093 x 560 content)
// and, inside it, the logo rectangle and the version text's offset.
const juce::Rectangle<int> editorLogoBounds (0, 0, 375, 56);
const juce::Rectangle<int> editorLogoArea (24, 6, 320, 44);
constexpr int editorTextOffsetY = 5;

// A rescaled picture's last row and column blend a little with the transparent outside.
constexpr int resampledEdge = 3;

juce::Image solidImage (int w, int h, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), colour);
    return image;
}

/** Fine stripes and checks: any extra resampling pass changes pixels. */
juce::Image detailedImage (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, false);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, ((x / 2 + y / 3) % 2 == 0) ? juce::Colour (0xffffffff) : juce::Colour (0xff103070));

    return image;
}

/** Bounding box of the pixels inside `region` that carry any ink. */
juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> region)
{
    juce::Rectangle<int> box;

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });

    return box;
}

/** The first pixel inside region with the most ink. */
juce::Point<int> mostInked (const juce::Image& image, juce::Rectangle<int> region)
{
    juce::Point<int> best = region.getPosition();

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > image.getPixelAt (best.x, best.y).getAlpha())
                best = { x, y };

    return best;
}

/** Sum of the alpha over the rows [top, bottom) of box, and the alpha-weighted mean x. */
std::pair<double, double> inkMass (const juce::Image& image, juce::Rectangle<int> box, int top, int bottom)
{
    double mass = 0.0, moment = 0.0;

    for (int y = top; y < bottom; ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
        {
            const auto a = image.getPixelAt (x, y).getFloatAlpha();
            mass += a;
            moment += a * x;
        }

    return { mass, mass > 0.0 ? moment / mass : 0.0 };
}

struct LogoFixture : ::testing::Test
{
    /** A logo as the editor lays it out, with the given image and version. */
    std::unique_ptr<zov::LogoComponent> makeLogo (const juce::Image& image, const juce::String& version = "2.0.6",
                                                  juce::Rectangle<int> area = editorLogoArea,
                                                  juce::Rectangle<int> bounds = editorLogoBounds)
    {
        auto logo = std::make_unique<zov::LogoComponent> (version);
        logo->logoImage = image;
        logo->logoArea = area;
        logo->textOffsetY = editorTextOffsetY;
        logo->setBounds (bounds);
        return logo;
    }

    zov_test::DefaultLook look;
};

TEST_F (LogoFixture, StartsEmptyWithTheVersionItWasGiven)
{
    zov::LogoComponent logo ("2.0.6");

    EXPECT_EQ (logo.versionText, "2.0.6");
    EXPECT_FALSE (logo.logoImage.isValid());
    EXPECT_TRUE (logo.logoArea.isEmpty());
    EXPECT_EQ (logo.textOffsetX, 0);
    EXPECT_EQ (logo.textOffsetY, 0);
    EXPECT_FLOAT_EQ (logo.fontHeight, 10.0f);
}

TEST_F (LogoFixture, DrawsTheLogoInItsRectangleAndTheVersionUpwardsBesideIt)
{
    auto logo = makeLogo (solidImage (403, 52, logoColour));
    const auto image = snapshot (*logo);
    const auto area = editorLogoArea;

    // The 403 x 52 picture fills exactly the logo rectangle.
    EXPECT_TRUE (isColour (image.getPixelAt (area.getX(), area.getY()), logoColour, 0));
    EXPECT_TRUE (isColour (image.getPixelAt (area.getRight() - 1, area.getBottom() - 1), logoColour, resampledEdge));
    EXPECT_TRUE (zov_test::isClear (image.getPixelAt (area.getX() - 1, area.getCentreY())));
    EXPECT_TRUE (zov_test::isClear (image.getPixelAt (area.getCentreX(), area.getY() - 1)));
    EXPECT_TRUE (zov_test::isClear (image.getPixelAt (area.getCentreX(), area.getBottom())));

    // The version's box starts at the logo's right edge, 2 pixels of room, the offset below the logo's top:
    // the turned text's top-left corner at (346, 11).
    const juce::Point<int> textCorner (area.getRight() + 2, area.getY() + editorTextOffsetY);
    const auto text = inkBounds (image, image.getBounds().withLeft (area.getRight()));
    ASSERT_FALSE (text.isEmpty());
    EXPECT_NEAR (text.getX(), textCorner.x, 1);
    EXPECT_NEAR (text.getY(), textCorner.y, 1);
    const auto solid = mostInked (image, text);
    EXPECT_TRUE (isColour (image.getPixelAt (solid.x, solid.y).withAlpha ((juce::uint8) 255), juce::Colours::white, 0))
        << "the text is white (its strokes are thinner than a pixel)";

    // Turned: as tall as the upright text is wide, as wide as it is tall.
    const auto path = logo->createVersionTextPath();
    EXPECT_NEAR (path.getBounds().getX(), (float) textCorner.x, 0.01f);
    EXPECT_NEAR (path.getBounds().getY(), (float) textCorner.y, 0.01f);
    EXPECT_GT (text.getHeight(), 2 * text.getWidth());
    EXPECT_LE (text.getWidth(), 10) << "one line of 10-pixel text";
}

TEST_F (LogoFixture, TheVersionTextReadsFromBottomToTop)
{
    // A heavy first letter and light full stops on the baseline: reading upwards puts the
    // letter at the bottom and the baseline on the right.
    auto logo = makeLogo ({}, "W....");
    const auto image = snapshot (*logo);
    const auto text = inkBounds (image, image.getBounds());
    ASSERT_FALSE (text.isEmpty());

    const auto middle = text.getCentreY();
    const auto [upperMass, upperX] = inkMass (image, text, text.getY(), middle);
    const auto [lowerMass, lowerX] = inkMass (image, text, middle, text.getBottom());

    EXPECT_GT (lowerMass, 1.5 * upperMass) << "the first letter is at the bottom";
    EXPECT_GT (upperX, (double) text.getCentreX()) << "the full stops sit on the right, where the baseline went";
}

TEST_F (LogoFixture, EveryResizeScalesFromTheImageAsHandedIn)
{
    const auto picture = detailedImage (403, 52);
    auto once = makeLogo (picture);
    auto zoomed = makeLogo (picture);

    // Zoom steps through other sizes and back: no blur piles up from rescaling rescaled copies.
    for (const auto area : { juce::Rectangle<int> (24, 6, 100, 13), juce::Rectangle<int> (24, 6, 517, 71), editorLogoArea })
    {
        zoomed->logoArea = area;
        zoomed->setBounds (zoomed->getBounds().withWidth (zoomed->getWidth() + 1));
    }
    zoomed->setBounds (editorLogoBounds);

    const auto expected = snapshot (*once), actual = snapshot (*zoomed);
    int differing = 0;

    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            differing += expected.getPixelAt (x, y) != actual.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (differing, 0);
    EXPECT_EQ (picture.getWidth(), 403) << "the handed-in image stays as it was";
}

TEST_F (LogoFixture, AnEmptyLogoRectangleKeepsTheImagesLastSize)
{
    // The image's stored size: the picture's own before any scaling, else the last scaled size.
    struct Case
    {
        const char* what;
        juce::Rectangle<int> emptyArea;
        bool scaledBefore;
        juce::Point<int> expectedSize;
    };

    const Case cases[] = {
        { "zero width, never scaled", { 10, 5, 0, 44 }, false, { 403, 52 } },
        { "zero height, never scaled", { 10, 5, 320, 0 }, false, { 403, 52 } },
        { "zero width after a scaling", { 10, 5, 0, 44 }, true, { 320, 44 } },
        { "negative height after a scaling", { 10, 5, 320, -3 }, true, { 320, 44 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::Rectangle<int> wide (0, 0, 500, 80);
        auto logo = makeLogo (solidImage (403, 52, logoColour), {}, c.scaledBefore ? editorLogoArea : c.emptyArea, wide);

        logo->logoArea = c.emptyArea;
        logo->setBounds (wide.withWidth (501));
        const auto image = snapshot (*logo);
        const auto last = c.emptyArea.getPosition() + c.expectedSize - juce::Point<int> (1, 1);

        EXPECT_TRUE (isColour (image.getPixelAt (c.emptyArea.getX(), c.emptyArea.getY()), logoColour, 0));
        EXPECT_TRUE (isColour (image.getPixelAt (last.x, last.y), logoColour, resampledEdge));
        EXPECT_FALSE (isColour (image.getPixelAt (last.x + 1, last.y), logoColour, 0));
        EXPECT_FALSE (isColour (image.getPixelAt (last.x, last.y + 1), logoColour, 0));
    }
}

TEST_F (LogoFixture, AnImageHandedInAfterTheLayoutShowsAtItsOwnSizeUntilTheNextOne)
{
    auto logo = makeLogo (solidImage (403, 52, logoColour), {});
    const auto newColour = juce::Colour (0xff2080e0);

    logo->logoImage = solidImage (40, 20, newColour);
    auto image = snapshot (*logo);
    EXPECT_TRUE (isColour (image.getPixelAt (24 + 39, 6 + 19), newColour, 0));
    EXPECT_TRUE (zov_test::isClear (image.getPixelAt (24 + 40, 6 + 19))) << "the old scaled picture is gone";

    logo->setBounds (editorLogoBounds.withWidth (376));
    image = snapshot (*logo);
    EXPECT_TRUE (isColour (image.getPixelAt (editorLogoArea.getRight() - 1, editorLogoArea.getBottom() - 1), newColour, resampledEdge));
}

TEST_F (LogoFixture, ScreenshotOverTheEditorsBackground)
{
    // The strip of the editor's background behind the logo, the product logo and version over it.
    const juce::Rectangle<int> logoInContent (59, 0, 375, 56);
    const auto background = juce::ImageCache::getFromMemory (BinaryData::Qbx_Background_png, BinaryData::Qbx_Background_pngSize)
                                .rescaled (1093, 560, juce::Graphics::highResamplingQuality)
                                .getClippedImage (logoInContent);
    auto logo = makeLogo (juce::ImageCache::getFromMemory (BinaryData::ZOV_Qbx_Logo_png, BinaryData::ZOV_Qbx_Logo_pngSize));

    juce::Image picture (juce::Image::ARGB, logoInContent.getWidth(), logoInContent.getHeight(), true);
    {
        juce::Graphics g (picture);
        g.drawImageAt (background, 0, 0);
        g.drawImageAt (snapshot (*logo), 0, 0);
    }

    const auto file = zov_test::buildFolder().getChildFile ("screenshots").getChildFile ("logo.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture.rescaled (picture.getWidth() * 2, picture.getHeight() * 2), out));

    // The version's white shows on the background, right of the logo.
    const auto text = snapshot (*logo);
    const auto solid = mostInked (text, text.getBounds().withLeft (editorLogoArea.getRight()));
    EXPECT_GT (picture.getPixelAt (solid.x, solid.y).getBrightness(), background.getPixelAt (solid.x, solid.y).getBrightness() + 0.2f);
}
} // namespace
