#pragma once

namespace zov
{
namespace GLDraw
{
    /** The OpenGL primitive code passed to glDrawArrays (GL_LINE_STRIP is 3). */
    using Primitive = int;
    /** Where a draw call's data comes from; stored, not read by the drawer. */
    using DataSource = int;

    /** GL_LINE_STRIP. */
    constexpr Primitive lineStrip = 3;
} // namespace GLDraw

/** One draw call made with a path's vertices. lineWidth is a fraction (0..1) of
    the GL aliased line-width range. */
struct RenderProperties
{
    GLDraw::Primitive primitive = GLDraw::lineStrip;
    GLDraw::DataSource source = 0;
    juce::Colour colour;
    float lineWidth = 0.0f;
};

/** A curve in drawer pixels and the vertices the line drawer last built for it
    (consecutive x, y floats in normalised device coordinates). Move-only. */
class RenderedPath
{
public:
    RenderedPath (juce::Path pathToUse, GLDraw::Primitive primitive, GLDraw::DataSource source,
                  juce::Colour colour, float unusedWidth, float toleranceToUse);

    /** A line strip in the given colour: the drawer's standard drawing. */
    RenderedPath (juce::Path pathToUse, juce::Colour colour);

    RenderedPath (RenderedPath&&) noexcept = default;
    RenderedPath& operator= (RenderedPath&&) noexcept = default;

    /** True when the path holds a line or curve segment, not only moves. */
    bool hasDrawableSegments() const;

    std::vector<RenderProperties> drawCalls;
    int vertexCount = 0;
    juce::Path path;
    float width = 0.0f;
    float tolerance = 0.01f;
    juce::HeapBlock<char> vertexData;
    size_t vertexDataSize = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (RenderedPath)
};
} // namespace zov
