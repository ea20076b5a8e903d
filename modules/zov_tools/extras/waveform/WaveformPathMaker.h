#pragma once

namespace zov::WaveformDisplay
{
/** One display point: the (min, max) of the samples it covers. */
using MinMaxPoint = std::pair<float, float>;
using MinMaxPoints = std::vector<MinMaxPoint>;

/** Turns a waveform's display points into a shape. The display draws it as a
    triangle strip, so a shape made of each point's min and max vertex in turn fills
    the envelope. */
class PathMaker
{
public:
    virtual ~PathMaker() = default;

    /** Appends numPoints points, starting with point firstPoint (0 <= firstPoint <
        numPoints <= points.size()), with the point's position as x and the sample values
        (-1 .. +1) as y. */
    virtual void makePath (juce::Path& path, const MinMaxPoints& points, int numPoints, int firstPoint) = 0;
};
} // namespace zov::WaveformDisplay
