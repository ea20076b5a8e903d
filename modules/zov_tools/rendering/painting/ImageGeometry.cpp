/*
 * Pure size and clip arithmetic for cached images, with no shared state. Render bounds are divided
 * by scale to get image pixels, and clip edges are turned from y-up target coordinates into
 * top-down image rows.
 */
namespace zov::ImageGeometry
{
juce::Point<int> neededImageSize (juce::Rectangle<int> bounds, bool useOpenGL, float scale)
{
    auto w = bounds.getWidth() < 1 ? 10 : bounds.getWidth();
    auto h = bounds.getHeight() < 1 ? 10 : bounds.getHeight();

    if (useOpenGL)
    {
        // At scale 2, a width of 301 gives 150.5 and becomes 150, while 303 gives 151.5 and
        // becomes 152.
        const auto s = 1.0f / scale;
        // nearbyint rounds halves to even in the default rounding mode.
        w = juce::jmax (0, (int) std::nearbyint ((float) w * s));
        h = juce::jmax (0, (int) std::nearbyint ((float) h * s));
    }

    return { w, h };
}

juce::Point<int> contextImageSize (juce::Rectangle<int> bounds)
{
    if (bounds.getWidth() < 1 || bounds.getHeight() < 1)
        return { 25, 25 };

    return { bounds.getWidth(), bounds.getHeight() };
}

ClipExclusions clipExclusions (juce::Rectangle<int> bounds, juce::Rectangle<int> clip, float scale)
{
    ClipExclusions result;

    if (clip.getWidth() <= 0 || clip.getHeight() <= 0)
        return result;

    constexpr int far = 99999;
    const auto s = 1.0f / scale;
    const auto scaled = [s] (int v) { return (int) ((float) v * s); };
    // Each of the four tests below adds at most one rectangle, so the array cannot overflow.
    const auto add = [&result] (int x, int y, int w, int h) { result.rects[(size_t) result.count++] = { x, y, w, h }; };

    const auto dx = bounds.getX() - clip.getX();
    const auto dy = bounds.getY() - clip.getY();

    if (dx < 0)
        add (0, 0, scaled (-dx), far);

    if (dx + bounds.getWidth() > clip.getWidth())
        add (scaled (clip.getWidth() - dx), 0, far, far);

    // With y up, a negative dy means the lower part is cut off, which is the last image rows. For
    // bounds y 0, height 100, clip y 20, height 50 and scale 1, dy is -20: rows from 80 down are
    // excluded here and the top 30 below, leaving the clip's 50 rows.
    if (dy < 0)
        add (0, scaled (bounds.getHeight() + dy), far, far);

    if (bounds.getHeight() + dy - clip.getHeight() > 0)
        add (0, 0, far, scaled (bounds.getHeight() + dy - clip.getHeight()));

    return result;
}
} // namespace zov::ImageGeometry
