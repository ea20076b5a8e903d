/*
 * Covers the line drawer from a juce::Path to vertices in device coordinates, and the way finished
 * paths reach the screen. A RenderedPath carries the path, its draw call and its vertex block;
 * buildVertices fills that block through a mapping and a scratch list that is kept between paths.
 * Producers push paths onto a pending list, and publishPaths makes them the drawn ones. The last
 * test follows the same paths through ordinary JUCE painting, with no context present.
 */
#include "RenderTestSupport.h"
#include "../support/AllocationCounter.h"
#include <gtest/gtest.h>

namespace
{
// The vertex block is raw bytes holding an x and a y float for each vertex, so vertex i starts at
// float 2 * i.
std::vector<juce::Point<float>> verticesOf (const zov::RenderedPath& p)
{
    std::vector<juce::Point<float>> v;
    const auto* f = reinterpret_cast<const float*> (p.vertexData.get());

    for (int i = 0; i < p.vertexCount; ++i)
        v.emplace_back (f[2 * i], f[2 * i + 1]);

    return v;
}

zov::RenderedPath makePath (juce::Path path)
{
    // The 3 comes back as the draw call's primitive and 0.01f as the path's tolerance.
    return zov::RenderedPath (std::move (path), 3, 0, juce::Colours::white, 0.004f, 0.01f);
}

// Builds vertices for one drawer area, keeping the scratch list and reserve between paths
// as the drawer does.
struct VertexBuilder
{
    VertexBuilder (juce::Rectangle<int> area, int targetWidth, int targetHeight) : mapping (area, targetWidth, targetHeight) {}

    void build (zov::RenderedPath& path) { zov::OpenGLLineDrawer::buildVertices (path, mapping, scratch, reserve); }

    zov::GLGeometry::NormalisedDeviceMapping mapping;
    // Passed by reference into every build, so capacity gained from one path serves the next. A
    // new builder starts with none.
    std::vector<juce::Point<float>> scratch;
    size_t reserve = 0;
};
} // namespace

TEST (RenderedPath, HoldsOneLineStripCall)
{
    const auto p = makePath ({});
    ASSERT_EQ (p.drawCalls.size(), 1u);
    EXPECT_EQ (p.drawCalls[0].primitive, 3);
    EXPECT_EQ (p.drawCalls[0].colour, juce::Colours::white);
    EXPECT_EQ (p.drawCalls[0].lineWidth, 0.0f);
    EXPECT_EQ (p.vertexCount, 0);
    EXPECT_EQ (p.vertexDataSize, 0u);
    EXPECT_FLOAT_EQ (p.tolerance, 0.01f);
}

TEST (RenderedPath, OnlyMovesAreNotDrawable)
{
    // Two moves set a position but join no points, so there is nothing to draw.
    juce::Path moves;
    moves.startNewSubPath (1, 1);
    moves.startNewSubPath (5, 5);
    juce::Path line;
    line.startNewSubPath (1, 1);
    line.lineTo (5, 5);

    EXPECT_FALSE (makePath ({}).hasDrawableSegments());
    EXPECT_FALSE (makePath (moves).hasDrawableSegments());
    EXPECT_TRUE (makePath (line).hasDrawableSegments());
}

TEST (OpenGLLineDrawer, VerticesLandOnTheDrawersArea)
{
    // A drawer of 200 x 100 at (100, 50) from the top-left of a 400 x 200 target.
    VertexBuilder builder ({ 100, 50, 200, 100 }, 400, 200);

    juce::Path diagonal;
    diagonal.startNewSubPath (0, 0);
    // The fractions are cut off before mapping, so the end point becomes (200, 100) and lands
    // exactly on the area's corner.
    diagonal.lineTo (200.7f, 100.2f);
    auto path = makePath (diagonal);
    builder.build (path);

    const auto v = verticesOf (path);
    ASSERT_EQ (v.size(), 2u);
    EXPECT_NEAR (v[0].x, -0.5f, 1e-6f);
    EXPECT_NEAR (v[0].y, 0.5f, 1e-6f);
    EXPECT_NEAR (v[1].x, 0.5f, 1e-6f);    // (w, h): the bottom-right corner
    EXPECT_NEAR (v[1].y, -0.5f, 1e-6f);
    // Two vertices of two 4-byte floats each.
    EXPECT_EQ (path.vertexDataSize, 16u);
    // The reserve is the vertex count plus 50 spare: 2 + 50 here.
    EXPECT_EQ (builder.reserve, 52u);
    EXPECT_GE (builder.scratch.capacity(), 52u);
}

TEST (OpenGLLineDrawer, SubPathsJoinIntoOneStrip)
{
    VertexBuilder builder ({ 0, 0, 100, 100 }, 100, 100);

    juce::Path two;
    two.startNewSubPath (0, 0);
    two.lineTo (50, 0);
    two.lineTo (50, 50);
    two.startNewSubPath (0, 100);
    two.lineTo (100, 100);
    auto path = makePath (two);
    builder.build (path);

    const auto v = verticesOf (path);
    // Five points for five path positions, with nothing marking the second sub-path: the strip
    // also runs from (0, 0) to (-1, -1), joining the two.
    const std::vector<juce::Point<float>> expected { { -1, 1 }, { 0, 1 }, { 0, 0 }, { -1, -1 }, { 1, -1 } };
    ASSERT_EQ (v.size(), expected.size());

    for (size_t i = 0; i < v.size(); ++i)
    {
        EXPECT_NEAR (v[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR (v[i].y, expected[i].y, 1e-6f) << i;
    }
}

TEST (OpenGLLineDrawer, PublishingSwapsTheLists)
{
    zov::OpenGLLineDrawer drawer;
    // Both start as true, so the check fails unless the drawer turned them off.
    bool self = true, children = true;
    drawer.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);

    juce::Path line;
    line.startNewSubPath (0, 0);
    line.lineTo (10, 10);

    drawer.clearPaths();
    drawer.pushPath (makePath (line));
    drawer.pushPath (makePath (line));
    // Pushed paths stay invisible to drawing until they are published.
    EXPECT_TRUE (drawer.drawnPaths.isEmpty());
    EXPECT_FALSE (drawer.pathsChanged.load());

    drawer.publishPaths();
    EXPECT_EQ (drawer.drawnPaths.size(), 2);
    EXPECT_TRUE (drawer.pendingPaths.isEmpty());
    EXPECT_TRUE (drawer.pathsChanged.load());

    // Clearing empties the drawn list at once, without waiting for another publish.
    drawer.clearPaths();
    EXPECT_TRUE (drawer.drawnPaths.isEmpty());
}

TEST (OpenGLLineDrawer, ScratchListKeepsSpareRoomForSlightlyLongerPaths)
{
    VertexBuilder builder ({ 0, 0, 600, 100 }, 600, 100);

    const auto wave = [] (int points)
    {
        juce::Path curve;
        curve.startNewSubPath (0, 50);

        // The start point counts as the first, so this adds points - 1 more and the vertex count
        // equals the argument.
        for (int x = 1; x < points; ++x)
            curve.lineTo ((float) x, 50.0f + 40.0f * std::sin ((float) x * 0.05f));

        return makePath (curve);
    };

    auto first = wave (512);
    builder.build (first);
    ASSERT_EQ (first.vertexCount, 512);
    // 512 + 50 spare, which is enough for the 540 points that follow.
    EXPECT_EQ (builder.reserve, 562u);

    // 540 points fit into the spare room; the vertex block itself comes from malloc.
    auto second = wave (540);
    // Created only after the second path exists, so the path's own allocations are not counted,
    // just those of the build.
    zov_test::AllocationCounter counter;
    builder.build (second);
    EXPECT_EQ (counter.count(), 0u);
    EXPECT_EQ (second.vertexCount, 540);
}

TEST (OpenGLLineDrawer, WithoutOpenGLPublishedLinesArePaintedIntoItsImage)
{
    zov::OpenGLLineDrawer drawer;
    drawer.setBounds (0, 0, 40, 30);

    juce::Path line;
    // 15.5 is the middle of pixel row 15, the row read back below.
    line.startNewSubPath (0.0f, 15.5f);
    line.lineTo (40.0f, 15.5f);
    drawer.pushPath (zov::RenderedPath (line, juce::Colours::red));
    // Both flags are reset by hand after the setup, so that only the publish can be what sets them
    // again.
    drawer.painter.needsRedraw = false;
    drawer.repaintRequested = false;
    drawer.publishPaths();

    EXPECT_TRUE (drawer.painter.needsRedraw.load() && drawer.repaintRequested.load()) << "a publish asks JUCE for a repaint";

    const auto image = drawer.createComponentSnapshot (drawer.getLocalBounds());
    // Opacity is evened out to compare the colour alone; the next check allows for a slightly soft
    // edge by asking only for more than 200.
    EXPECT_EQ (image.getPixelAt (20, 15).withAlpha (1.0f), juce::Colours::red);
    EXPECT_GT (image.getPixelAt (20, 15).getAlpha(), 200);
    EXPECT_EQ (image.getPixelAt (20, 5).getAlpha(), 0) << "nothing but the line";
}
