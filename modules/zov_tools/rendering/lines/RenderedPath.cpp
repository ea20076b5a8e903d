/*
 * Pairs a path with the draw calls to make from it, beginning with one at line width fraction 0.
 */
namespace zov
{
RenderedPath::RenderedPath (juce::Path pathToUse, GLDraw::Primitive primitive, GLDraw::DataSource source,
                            juce::Colour colour, float unusedWidth, float toleranceToUse)
    : path (std::move (pathToUse)),
      width (unusedWidth),
      tolerance (toleranceToUse)
{
    drawCalls.push_back ({ primitive, source, colour, 0.0f });
}

RenderedPath::RenderedPath (juce::Path pathToUse, juce::Colour colour)
    : RenderedPath (std::move (pathToUse), GLDraw::lineStrip, 0, colour, 0.0f, 0.01f)
{
}

// An empty path, or one with only moves and closes, gives false; the line drawer then builds no
// vertices for it.
bool RenderedPath::hasDrawableSegments() const
{
    juce::Path::Iterator it (path);

    while (it.next())
        if (it.elementType != juce::Path::Iterator::startNewSubPath && it.elementType != juce::Path::Iterator::closePath)
            return true;

    return false;
}
} // namespace zov
