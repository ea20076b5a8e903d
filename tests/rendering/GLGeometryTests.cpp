/*
 * Pins down the pixel arithmetic between JUCE's top-down component coordinates and OpenGL's
 * bottom-up ones, along with two choices that depend on the system: which display a point belongs
 * to and whether a frame is cleared. Most tests are tables whose rows are fed to one function of
 * zov::GLGeometry and compared with results worked out by hand. No window or context is opened, so
 * a failure here points at the arithmetic and not at a driver. Rectangles are half-open
 * throughout, so areas that only share an edge do not overlap.
 */
#include <zov_tools/include_zov_tools.h>
#include <gtest/gtest.h>

using R = juce::Rectangle<int>;

TEST (GLGeometry, TopDownRectanglesBecomeGLTargetPixelsWithYUp)
{
    // The height is that of the target before scaling. GL counts y from the bottom to the
    // rectangle's lower edge, so the first row gives 300 - 20 - 50 = 230, and scale 2 then doubles
    // it to 460.
    struct Case { R topDown; juce::Point<int> origin; int height; float scale; R expected; };
    const Case cases[] = {
        { { 10, 20, 100, 50 }, { 0, 0 }, 300, 1.0f, { 10, 230, 100, 50 } },
        { { 10, 20, 100, 50 }, { 0, 0 }, 300, 2.0f, { 20, 460, 200, 100 } },
        // Screen coordinates: the target's own top-left is subtracted.
        { { 110, 220, 100, 50 }, { 100, 200 }, 300, 1.0f, { 10, 230, 100, 50 } },
        // Whole target.
        { { 0, 0, 400, 300 }, { 0, 0 }, 300, 1.5f, { 0, 0, 600, 450 } },
        // Rounded to nearest: 33 * 1.5 = 49.5 -> 50, (300 - 33 - 33) * 1.5 = 351.
        { { 33, 33, 33, 33 }, { 0, 0 }, 300, 1.5f, { 50, 351, 50, 50 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zov::GLGeometry::toGLTarget (c.topDown, c.origin, c.height, c.scale), c.expected) << c.topDown.toString();
}

TEST (GLGeometry, ContinuousFrameClipping)
{
    // The hook area starts at zero and is one less than the painted area each way: 30 x 20 gives
    // 29 x 19, and a single pixel gives an empty 0 x 0. In the last row the bounds begin at x =
    // 100, just where the clip ends, so nothing is left.
    struct Case { R bounds, clip; std::optional<R> area; R hookArea; };
    const Case cases[] = {
        { { 100, 100, 40, 20 }, { 110, 90, 100, 100 }, R { 110, 100, 30, 20 }, { 0, 0, 29, 19 } },
        { { 0, 0, 50, 50 }, { 0, 0, 400, 300 }, R { 0, 0, 50, 50 }, { 0, 0, 49, 49 } },
        { { 10, 10, 1, 1 }, { 0, 0, 400, 300 }, R { 10, 10, 1, 1 }, { 0, 0, 0, 0 } },
        // Wholly outside its clip: nothing to paint.
        { { 500, 500, 40, 20 }, { 0, 0, 100, 100 }, std::nullopt, {} },
        { { 100, 0, 40, 20 }, { 0, 0, 100, 100 }, std::nullopt, {} },
    };

    for (const auto& c : cases)
    {
        const auto area = zov::GLGeometry::continuousPaintArea (c.bounds, c.clip);
        // The fatal form ends the test on a mismatch, which keeps the code below from reading an
        // empty optional.
        ASSERT_EQ (area.has_value(), c.area.has_value()) << c.bounds.toString();

        if (! area)
            continue;

        EXPECT_EQ (*area, *c.area);
        EXPECT_EQ (zov::GLGeometry::continuousHookArea (*area), c.hookArea);
    }
}

TEST (GLGeometry, ScissorIsTheVisiblePartOrNothing)
{
    EXPECT_EQ (zov::GLGeometry::scissorFor ({ 100, 100, 40, 20 }, { 110, 90, 100, 100 }), R (110, 100, 30, 20));
    // Without overlap the result is all zeros and keeps no position from either rectangle.
    EXPECT_EQ (zov::GLGeometry::scissorFor ({ 100, 100, 40, 20 }, { 0, 0, 50, 50 }), R (0, 0, 0, 0));
    // The first rectangle covers x 0 to 39 and the second starts at 40, so touching counts as no
    // overlap.
    EXPECT_EQ (zov::GLGeometry::scissorFor ({ 0, 0, 40, 20 }, { 40, 0, 50, 50 }), R (0, 0, 0, 0));
}

TEST (GLGeometry, DrawerPixelsMapOntoTheirAreaInDeviceCoordinates)
{
    // Area (100, 50, 200, 100) top-down in a 400 x 200 target.
    const zov::GLGeometry::NormalisedDeviceMapping m ({ 100, 50, 200, 100 }, 400, 200);

    // The area's offset is added before scaling to -1..1. For (200, 100) that is x = 300 of 400,
    // giving 2 * 0.75 - 1 = 0.5, and y = 150 of 200, giving 1 - 2 * 0.75 = -0.5. An x of -20 lands
    // on 80 of 400, which is -0.6 and is not clamped.
    struct Case { juce::Point<float> in; juce::Point<float> out; };
    const Case cases[] = {
        { { 0.0f, 0.0f }, { -0.5f, 0.5f } },       // top-left of the area
        { { 200.0f, 100.0f }, { 0.5f, -0.5f } },   // (w, h): its bottom-right corner
        { { 100.0f, 50.0f }, { 0.0f, 0.0f } },
        { { 100.9f, 50.7f }, { 0.0f, 0.0f } },     // cut to whole pixels first
        { { -0.9f, 0.0f }, { -0.5f, 0.5f } },      // toward zero
        { { -20.0f, 0.0f }, { -0.6f, 0.5f } },     // outside the area maps outside too
    };

    for (const auto& c : cases)
    {
        const auto p = m.map (c.in);
        EXPECT_NEAR (p.x, c.out.x, 1.0e-6f) << c.in.toString();
        EXPECT_NEAR (p.y, c.out.y, 1.0e-6f) << c.in.toString();
    }
}

TEST (GLGeometry, DisplayChoice)
{
    // Two displays side by side above one as wide as both, with centres (500, 400), (1500, 400)
    // and (1000, 1100).
    const std::vector<R> displays { { 0, 0, 1000, 800 }, { 1000, 0, 1000, 800 }, { 0, 800, 2000, 600 } };

    struct Case { juce::Point<int> p; int expected; };
    const Case cases[] = {
        { { 10, 10 }, 0 },
        { { 1000, 0 }, 1 },      // left edge belongs to the display
        { { 999, 799 }, 0 },
        { { 1500, 900 }, 2 },
        { { -500, 400 }, 0 },    // outside: nearest centre
        { { 2600, 100 }, 1 },
        { { 1000, -400 }, 1 },   // equal distance to 0 and 1: the later one
    };

    for (const auto& c : cases)
        EXPECT_EQ (zov::GLGeometry::chooseDisplay (displays, c.p), c.expected) << c.p.toString();

    // With no displays the result is -1, which must not be used as an index.
    EXPECT_EQ (zov::GLGeometry::chooseDisplay ({}, { 0, 0 }), -1);
}

TEST (GLGeometry, WhichSystemsClearEachFrame)
{
    // Of the macOS names only the 11.2 one is not cleared. A rule that simply began at version 11
    // would break the 12.6 row.
    struct Case { const char* os; bool clears; };
    const Case cases[] = {
        { "Mac OSX 10.15.7", true },
        { "Mac OSX 11.2", false },
        { "Mac OSX 12.6", true },
        { "Linux", true },
        { "Windows 10", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zov::GLGeometry::shouldClearEachFrame (c.os), c.clears) << c.os;
}
