/*
 * Decodes the embedded pictures and checks their pixels against what the editor needs: sizes,
 * frame layout, transparency, colours and the engraved lines of the background. Most tests walk
 * the picture list or one family of it, cut film strips into frames with frameOf, and reduce the
 * pixels to a hue, a brightness or a count of lit rows. The tests share no state, so they can run
 * in any order. Band families are taken in band order, so a member's index also picks its colour
 * from bandColours.
 */
#include "EmbeddedImages.h"
#include "SharedConstants.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using zov_test::decode;
using zov_test::expectedImages;
using zov_test::frameOf;

namespace
{
/** Bit depth, colour type and interlace method from a PNG's header. */
struct PngHeader
{
    // The -1 defaults match no real header value, so a picture that is not a PNG fails the
    // comparisons.
    int bitDepth = -1, colourType = -1, interlace = -1;
};

// The header fields sit at fixed places: an 8-byte signature, 4 bytes of length, "IHDR" at 12,
// width at 16, height at 20, then bit depth at 24, colour type at 25 and interlace at 28. Hence at
// least 29 bytes are needed.
PngHeader readPngHeader (const char* data, int size)
{
    static const unsigned char signature[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    if (size < 29 || std::memcmp (data, signature, sizeof (signature)) != 0 || std::memcmp (data + 12, "IHDR", 4) != 0)
        return {};

    return { (unsigned char) data[24], (unsigned char) data[25], (unsigned char) data[28] };
}

/** The brightest opaque pixel of row y (faint edges unpremultiply to any colour). */
juce::Colour brightestInRow (const juce::Image& image, int y)
{
    // Starts as transparent black with brightness 0, which is also the result for a row without
    // opaque pixels, so such a row counts as dark.
    juce::Colour best;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        const auto p = image.getPixelAt (x, y);
        if (p.getAlpha() > 200 && p.getBrightness() > best.getBrightness())
            best = p;
    }
    return best;
}

/** The mean hue (0..1) of the picture's strongly coloured pixels, or -1 when it has none. */
float dominantHue (const juce::Image& image)
{
    // Hue is a circle, so the hues are summed as unit vectors and not as numbers. Hues 0.98 and
    // 0.02 then average to red at 0, where a plain mean would give cyan at 0.5.
    double x = 0.0, y = 0.0;
    int count = 0;

    for (int py = 0; py < image.getHeight(); ++py)
        for (int px = 0; px < image.getWidth(); ++px)
        {
            const auto p = image.getPixelAt (px, py);
            // Grey, dark and faint pixels are left out because their hue says little and would
            // pull the mean away.
            if (p.getAlpha() > 128 && p.getSaturation() > 0.5f && p.getBrightness() > 0.35f)
            {
                const auto angle = juce::MathConstants<double>::twoPi * p.getHue();
                x += std::cos (angle);
                y += std::sin (angle);
                ++count;
            }
        }

    // A handful of stray coloured pixels does not count as a colour. The test of the unlit
    // variants relies on this: up to 19 such pixels still give -1.
    if (count < 20)
        return -1.0f;

    const auto angle = std::atan2 (y, x);
    // atan2 returns -pi to pi, so negative angles are moved up a full turn before scaling: -pi/2
    // becomes 3pi/2, which is hue 0.75.
    return (float) ((angle < 0 ? angle + juce::MathConstants<double>::twoPi : angle) / juce::MathConstants<double>::twoPi);
}

float hueDistance (float a, float b)
{
    const auto d = std::abs (a - b);
    return juce::jmin (d, 1.0f - d);
}
} // namespace

TEST (EmbeddedImages, EveryPictureDecodesAtItsSizeAndFrameLayout)
{
    for (const auto& e : expectedImages())
    {
        SCOPED_TRACE (e.name);
        const auto image = decode (e);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), e.width);
        EXPECT_EQ (image.getHeight(), e.height);
        // frameOf divides the height as an integer, so a remainder would lose rows at the end: 101
        // rows in 2 frames would give 50 each and drop the last.
        EXPECT_EQ (e.height % e.frames, 0) << "frames must divide the strip";

        // 8 bits per channel, not interlaced; RGBA with alpha, the maker logo with a palette.
        const auto header = readPngHeader (e.data, e.size);
        EXPECT_EQ (header.bitDepth, 8);
        EXPECT_EQ (header.colourType, juce::String (e.name) == "corvanelogo_png" ? 3 : 6);
        EXPECT_EQ (header.interlace, 0);
    }
}

TEST (EmbeddedImages, KnobsAndTheMeterHaveTheirFrameSizes)
{
    // Sizes of one frame, not of the strip: a lower knob strip is 68 wide and 128 * 68 = 8704
    // high.
    const std::map<juce::String, juce::Point<int>> frameSize {
        { "lower knob", { 68, 68 } }, { "upper knob", { 100, 100 } }, { "meter", { 28, 555 } }
    };

    for (const auto& [family, size] : frameSize)
        for (const auto* e : zov_test::familyMembers (family))
        {
            EXPECT_EQ (e->frames, 128) << e->name;
            EXPECT_EQ (juce::Point<int> (e->width, e->height / e->frames), size) << e->name;
        }

    const auto light = decode (BinaryData::Indicator_light_png, BinaryData::Indicator_light_pngSize);
    // A clipped image has its own origin, so the last frame's bounds start at 0, 0 although it is
    // cut from y = 200 of the strip.
    EXPECT_EQ (frameOf (light, 3, 2).getBounds(), juce::Rectangle<int> (0, 0, 100, 100));
}

TEST (EmbeddedImages, NothingElseIsEmbedded)
{
    // Looks for each embedded name among the expected pictures, so a leftover resource fails by
    // name. Fonts are set aside and compared as a whole set, where a missing one fails as well as
    // an extra one.
    std::set<juce::String> expected;
    for (const auto& e : expectedImages())
        expected.insert (e.name);

    std::set<juce::String> fonts;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name (BinaryData::namedResourceList[i]);
        if (name.endsWith ("_ttf"))
            fonts.insert (name);
        else
            EXPECT_EQ (expected.count (name), 1u) << name << " is embedded but not expected";
    }

    EXPECT_EQ (fonts, (std::set<juce::String> { "RobotoCondensedBold_ttf", "OpenSansBold_ttf", "OpenSansRegular_ttf" }));
    EXPECT_EQ (zov::ZOVBinaryData::namedResourceListSize, 1);
}

TEST (EmbeddedImages, SurroundingsAreTransparentInEveryFrame)
{
    for (const auto& e : expectedImages())
    {
        if (! e.transparentSurroundings)
            continue;

        const auto image = decode (e);
        ASSERT_TRUE (image.isValid()) << e.name;

        for (int k = 0; k < e.frames; ++k)
        {
            const auto frame = frameOf (image, e.frames, k);
            // The right and bottom corners of a rectangle lie one past its last pixel, and
            // getPixelAt returns transparent out there, so the check would pass without looking.
            // Trimming by one puts the corners of a 68 x 68 frame at 0 and 67.
            const auto r = frame.getBounds().withTrimmedRight (1).withTrimmedBottom (1);
            for (const auto corner : { r.getTopLeft(), r.getTopRight(), r.getBottomLeft(), r.getBottomRight() })
                ASSERT_EQ (frame.getPixelAt (corner.x, corner.y).getAlpha(), 0) << e.name << " frame " << k << " at " << corner.toString();
        }
    }
}

TEST (EmbeddedImages, BandVariantsOfAFamilyShareOneSize)
{
    const std::map<juce::String, size_t> families {
        { "key listen lit", 5 }, { "button off", 5 }, { "button on", 5 }, { "power off", 5 }, { "power on", 5 },
        { "band disc", 5 }, { "grey band disc", 5 }, { "lower knob", 5 }, { "upper knob", 6 }, { "meter", 2 }
    };

    for (const auto& [family, count] : families)
    {
        const auto members = zov_test::familyMembers (family);
        // Stops the test before members.front() is used on an empty family.
        ASSERT_EQ (members.size(), count) << family;

        for (const auto* m : members)
            EXPECT_EQ (decode (*m).getBounds(), decode (*members.front()).getBounds()) << m->name;
    }

    // The unlit key-listen lozenge swaps with the lit ones.
    EXPECT_EQ (decode (BinaryData::Key_Listen_png, BinaryData::Key_Listen_pngSize).getBounds(),
               decode (*zov_test::familyMembers ("key listen lit").front()).getBounds());
}

TEST (EmbeddedImages, BandVariantsGlowInTheirBandColour)
{
    for (const juce::String family : { "key listen lit", "button on", "power on", "band disc", "lower knob", "upper knob" })
    {
        const auto members = zov_test::familyMembers (family);

        // Only the five band variants are compared; the sixth upper knob has no band colour.
        for (size_t band = 0; band < 5; ++band)
        {
            const auto* e = members[band];
            // The last frame is the fully lit one: 127 for a knob strip, and the whole picture
            // where there is a single frame.
            const auto image = frameOf (decode (*e), e->frames, e->frames - 1);
            const auto hue = dominantHue (image);

            // Must come before the distance check. A hue of -1 against a band hue of 0.3 would
            // give min (1.3, -0.3) = -0.3, which is below the limit and would pass.
            ASSERT_GE (hue, 0.0f) << e->name << " shows no colour";
            EXPECT_LT (hueDistance (hue, bandColours[band].getHue()), 0.04f)
                << e->name << ": hue " << hue << ", band colour " << bandColours[band].getHue();
        }
    }
}

// Here -1 from dominantHue is the wanted result: a tint is allowed as long as fewer than 20 pixels
// are strongly coloured.
TEST (EmbeddedImages, UnlitVariantsShowTheBandColourOnlyFaintly)
{
    for (const juce::String family : { "button off", "power off" })
        for (const auto* e : zov_test::familyMembers (family))
            EXPECT_LT (dominantHue (decode (*e)), 0.0f) << e->name << " is more than tinted";

    EXPECT_LT (dominantHue (decode (BinaryData::Key_Listen_png, BinaryData::Key_Listen_pngSize)), 0.0f);
}

TEST (EmbeddedImages, KnobArcGrowsClockwiseFromSevenOClock)
{
    // Scan the outer rim (where the arc runs) at nine, twelve and three o'clock.
    struct Direction { const char* name; juce::Point<float> from, to; };
    // Start and end of each scan as fractions of the frame size, from the edge inwards, so one
    // table serves both knob sizes. The scan covers 15 pixels of a 100-pixel frame.
    const Direction directions[] {
        { "nine o'clock", { 0.0f, 0.5f }, { 0.15f, 0.5f } },
        { "twelve o'clock", { 0.5f, 0.0f }, { 0.5f, 0.15f } },
        { "three o'clock", { 1.0f, 0.5f }, { 0.85f, 0.5f } },
    };

    // Frame 96 points at about two o'clock: lit at nine and twelve, not yet at three.
    const std::map<int, std::array<bool, 3>> litAt { { 0, { false, false, false } },
                                                     { 96, { true, true, false } },
                                                     { 127, { true, true, true } } };

    for (const juce::String family : { "lower knob", "upper knob" })
    {
        const auto members = zov_test::familyMembers (family);

        for (size_t i = 0; i < members.size(); ++i)
        {
            // The sixth upper knob draws its arc in white.
            const auto colour = i < 5 ? bandColours[i] : juce::Colours::white;
            const auto strip = decode (*members[i]);

            for (const auto& [frameIndex, expected] : litAt)
            {
                const auto frame = frameOf (strip, 128, frameIndex);
                const auto size = (float) frame.getWidth();

                for (size_t d = 0; d < 3; ++d)
                {
                    bool found = false;
                    // Steps of 0.02 move 0.3 pixels in a 100-pixel frame, so no pixel on the way
                    // is skipped. One matching pixel is enough.
                    for (float t = 0.0f; t <= 1.0f; t += 0.02f)
                    {
                        const auto p = (directions[d].from + (directions[d].to - directions[d].from) * t) * size;
                        // The scan from three o'clock starts at x = 100 in a 100-pixel frame, one
                        // past the last column, so the coordinates are held to 99.
                        found = found || zov_test::shows (frame.getPixelAt (juce::jmin ((int) p.x, frame.getWidth() - 1),
                                                                            juce::jmin ((int) p.y, frame.getHeight() - 1)), colour);
                    }
                    EXPECT_EQ (found, expected[d]) << members[i]->name << " frame " << frameIndex << " at " << directions[d].name;
                }
            }
        }
    }
}

TEST (EmbeddedImages, MeterLightsSegmentsFromTheBottomGreenToTheTopRed)
{
    for (const auto* e : zov_test::familyMembers ("meter"))
    {
        const auto strip = decode (*e);
        // Below any count, so frame 0 passes the first comparison.
        int previousLitRows = -1;

        for (int k = 0; k < 128; ++k)
        {
            const auto frame = frameOf (strip, 128, k);
            int litRows = 0;
            for (int y = 0; y < frame.getHeight(); ++y)
                litRows += brightestInRow (frame, y).getBrightness() > 0.6f ? 1 : 0;

            // Equal counts are allowed, since neighbouring frames may light the same segments.
            EXPECT_GE (litRows, previousLitRows) << e->name << " frame " << k << " lights fewer rows than the one before";
            previousLitRows = litRows;

            // The rising count alone would also accept a strip that is lit from the start.
            if (k == 0)
            {
                EXPECT_EQ (litRows, 0) << e->name << ": frame 0 has every segment dark";
            }
        }

        const auto full = frameOf (strip, 128, 127);
        // Samples near the two ends of the 555-row frame: row 538 at the bottom, row 16 at the
        // top.
        const auto bottom = brightestInRow (full, (int) (0.97f * (float) full.getHeight()));
        const auto top = brightestInRow (full, (int) (0.03f * (float) full.getHeight()));
        EXPECT_TRUE (bottom.getGreen() > 150 && bottom.getGreen() > bottom.getRed() && bottom.getGreen() > bottom.getBlue())
            << e->name << " bottom " << bottom.toDisplayString (true);
        // Demanding twice the green rules out orange: with red 255 and green 128, 255 > 256 fails.
        EXPECT_TRUE (top.getRed() > 150 && top.getRed() > 2 * top.getGreen() && top.getRed() > 2 * top.getBlue())
            << e->name << " top " << top.toDisplayString (true);
    }
}

TEST (EmbeddedImages, IndicatorLightIsOffDimThenBrightRed)
{
    const auto strip = decode (BinaryData::Indicator_light_png, BinaryData::Indicator_light_pngSize);
    // Lets a completely dark frame 0 pass, since 0 > -0.9. Each later frame must then be brighter
    // by more than 0.1.
    float previous = -1.0f;

    for (int k = 0; k < 3; ++k)
    {
        const auto frame = frameOf (strip, 3, k);
        float brightness = 0.0f;
        // Averages the middle 20 x 20 pixels of the 100 x 100 frame; dividing each by 400 makes
        // the sum a mean in 0..1.
        for (int y = 40; y < 60; ++y)
            for (int x = 40; x < 60; ++x)
                brightness += frame.getPixelAt (x, y).getBrightness() / 400.0f;

        EXPECT_GT (brightness, previous + 0.1f) << "frame " << k;
        previous = brightness;
    }

    EXPECT_LT (hueDistance (dominantHue (frameOf (strip, 3, 2)), 0.0f), 0.04f) << "the bright frame is red";
}

TEST (EmbeddedImages, GlassIsHalfOpaqueAndNowhereMore)
{
    const auto glass = decode (BinaryData::Large_spectrum_window_png, BinaryData::Large_spectrum_window_pngSize);
    int halfOpaque = 0;

    for (int y = 0; y < glass.getHeight(); ++y)
        for (int x = 0; x < glass.getWidth(); ++x)
        {
            const auto alpha = glass.getPixelAt (x, y).getAlpha();
            ASSERT_LE (alpha, 128) << "at " << x << ", " << y;
            halfOpaque += alpha == 128 ? 1 : 0;
        }

    // At least 95 in 100 pixels must have exactly the highest alpha allowed above; the few others
    // may be more transparent.
    EXPECT_GT (halfOpaque, glass.getWidth() * glass.getHeight() * 95 / 100);
}

TEST (EmbeddedImages, BackgroundIsOpaqueButForItsHalfTransparentLeftmostColumn)
{
    const auto background = decode (BinaryData::Qbx_Background_png, BinaryData::Qbx_Background_pngSize);

    for (int y = 0; y < background.getHeight(); ++y)
    {
        ASSERT_EQ (background.getPixelAt (0, y).getAlpha(), 128) << "row " << y;
        // Starts at 1 because column 0 has its own alpha, checked just before.
        for (int x = 1; x < background.getWidth(); ++x)
            ASSERT_EQ (background.getPixelAt (x, y).getAlpha(), 255) << "at " << x << ", " << y;
    }
}

TEST (EmbeddedImages, BackgroundIsEngravedExactlyWhereTheRegionsMeet)
{
    const auto background = decode (BinaryData::Qbx_Background_png, BinaryData::Qbx_Background_pngSize);
    // The limit of 12 tells an engraved line from the panel's own grain: a grey shift of 7 per
    // channel gives a distance of 12.1 and counts, a shift of 6 gives 10.4 and does not.
    auto differ = [&background] (juce::Point<int> a, juce::Point<int> b)
    {
        return zov_test::colourDistance (background.getPixelAt (a.x, a.y), background.getPixelAt (b.x, b.y)) > 12.0f;
    };

    // A point on each line, and the panel a few pixels to its upper or left side.
    struct Probe { const char* line; juce::Point<int> on, panel; };
    // Both points of a probe lie 4 pixels apart, across the line and not along it, so a line moved
    // by a few pixels is noticed.
    const Probe lines[] {
        { "left fader well edge", { 77, 350 }, { 73, 350 } },
        { "right fader well edge", { 1294, 350 }, { 1290, 350 } },
        { "toolbar bottom", { 300, 70 }, { 300, 66 } },
        { "toolbar divider", { 544, 35 }, { 540, 35 } },
        { "band area's right edge", { 949, 200 }, { 945, 200 } },
        { "band area's right edge, bottom", { 949, 690 }, { 945, 690 } },
        { "line at 485", { 1100, 485 }, { 1100, 481 } },
        { "line at 485, left", { 200, 485 }, { 200, 481 } },
        { "line at 601", { 1100, 601 }, { 1100, 597 } },
        { "line at 288", { 500, 288 }, { 500, 284 } },
        { "line at 288, right end", { 1010, 288 }, { 1010, 284 } },
        { "line at 318", { 1200, 318 }, { 1200, 314 } },
        { "vertical at 1041", { 1041, 400 }, { 1037, 400 } },
    };

    // EXPECT lets the loop go on, so one run names every line that is missing.
    for (const auto& p : lines)
        EXPECT_TRUE (differ (p.on, p.panel)) << p.line;

    // The slant from (1014, 288) to (1041, 318) passes y = 302.4 at x = 1027.
    EXPECT_TRUE (differ ({ 1027, 302 }, { 1027, 296 }) || differ ({ 1027, 303 }, { 1027, 296 })) << "slant";

    // Where no line runs, the panel continues.
    const Probe plain[] {
        { "band area edge above the toolbar bottom", { 949, 40 }, { 945, 40 } },
        { "vertical at 1041 above 318", { 1041, 250 }, { 1037, 250 } },
        { "vertical at 1041 below 485", { 1041, 550 }, { 1037, 550 } },
        { "line at 318 left of the slant", { 600, 318 }, { 600, 314 } },
        { "line at 288 right of the slant", { 1200, 288 }, { 1200, 284 } },
        { "toolbar divider below the toolbar", { 544, 400 }, { 540, 400 } },
    };

    // The counterpart of the probes above, which shows where lines end. Column 949 must be
    // engraved at y = 200 but plain at y = 40, so a line drawn over the full height fails.
    for (const auto& p : plain)
        EXPECT_FALSE (differ (p.on, p.panel)) << p.line;
}
