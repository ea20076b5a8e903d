/*
 * Converts rectangles between top-down and bottom-up coordinates, limits them to clips, maps
 * drawer pixels into normalised device coordinates, and makes two choices about displays and
 * clearing. Nothing here keeps global state or calls GL. The line drawer flips its bounds with
 * toTopDown before building a NormalisedDeviceMapping, which expects y down.
 */
namespace zov::GLGeometry
{
juce::Rectangle<int> toGLTarget (juce::Rectangle<int> r, juce::Point<int> o, int h, float s)
{
    return { juce::roundToInt ((float) (r.getX() - o.x) * s),
             juce::roundToInt ((float) (o.y + h - (r.getY() + r.getHeight())) * s),
             juce::roundToInt ((float) r.getWidth() * s),
             juce::roundToInt ((float) r.getHeight() * s) };
}

std::optional<juce::Rectangle<int>> continuousPaintArea (juce::Rectangle<int> renderBounds, juce::Rectangle<int> clip)
{
    const auto area = renderBounds.getIntersection (clip);

    if (area.getWidth() > 0 && area.getHeight() > 0)
        return area;

    return std::nullopt;
}

juce::Rectangle<int> continuousHookArea (juce::Rectangle<int> area)
{
    return { 0, 0, juce::jmax (area.getWidth() - 1, 0), juce::jmax (area.getHeight() - 1, 0) };
}

juce::Rectangle<int> scissorFor (juce::Rectangle<int> renderBounds, juce::Rectangle<int> clip)
{
    return continuousPaintArea (renderBounds, clip).value_or (juce::Rectangle<int>());
}

juce::Rectangle<int> toTopDown (juce::Rectangle<int> r, int targetHeight)
{
    // In a target 600 high, y 100 with height 200 becomes 300; applying it again gives 100 back.
    return { r.getX(), targetHeight - r.getY() - r.getHeight(), r.getWidth(), r.getHeight() };
}

NormalisedDeviceMapping::NormalisedDeviceMapping (juce::Rectangle<int> area, int tw, int th)
{
    // The minimum of 1 prevents division by zero for an empty target. In a 200 x 100 target, an
    // area at 50, 0 of size 100 x 100 gives x from -0.5 to 0.5 and y from 1 down to -1.
    const auto fw = (float) juce::jmax (1, tw);
    const auto fh = (float) juce::jmax (1, th);
    x0 = 2.0f * (float) area.getX() / fw - 1.0f;
    x1 = 2.0f * (float) (area.getX() + area.getWidth()) / fw - 1.0f;
    y0 = 1.0f - 2.0f * (float) area.getY() / fh;
    y1 = 1.0f - 2.0f * (float) (area.getY() + area.getHeight()) / fh;
    w = (float) juce::jmax (1, area.getWidth());
    h = (float) juce::jmax (1, area.getHeight());
}

juce::Point<float> NormalisedDeviceMapping::map (juce::Point<float> p) const noexcept
{
    return { x0 + (x1 - x0) * std::trunc (p.x) / w,
             y0 + (y1 - y0) * std::trunc (p.y) / h };
}

int chooseDisplay (const std::vector<juce::Rectangle<int>>& areas, juce::Point<int> p)
{
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i].contains (p))
            return (int) i;

    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();

    for (size_t i = 0; i < areas.size(); ++i)
    {
        const auto& a = areas[i];
        const auto cx = a.getX() + a.getWidth() / 2;
        const auto cy = a.getY() + a.getHeight() / 2;
        // Cutting to whole pixels makes 10.2 and 10.9 a tie.
        const auto distance = (int) std::hypot ((double) (cx - p.x), (double) (cy - p.y));

        if (distance <= bestDistance)
        {
            bestDistance = distance;
            best = (int) i;
        }
    }

    return best;
}

bool shouldClearEachFrame (const juce::String& osName)
{
    if (osName.contains ("Mac"))
    {
        const auto version = osName.fromFirstOccurrenceOf ("Mac OSX ", false, false);
        // Only two characters count: "10.15" gives 10 and clears, "11.2" gives 11 and does not.
        return version.substring (0, 2).getIntValue() != 11;
    }

    // Without clearing, Linux frames keep whatever the buffer held before.
    return osName.contains ("Linux");
}
} // namespace zov::GLGeometry
