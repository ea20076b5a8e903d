#pragma once

namespace zov::ImageGeometry
{
/** Size of a cached image for bounds at a scale. Empty sides count as 10 pixels;
    OpenGL images take the component's own size (bounds / scale, rounded half to
    even), because the render bounds are physical pixels and the GPU stretches. */
juce::Point<int> neededImageSize (juce::Rectangle<int> bounds, bool useOpenGL, float scale);

/** Size of the OpenGL image made when a context is created: bounds' size, or
    25 x 25 when a side is empty. */
juce::Point<int> contextImageSize (juce::Rectangle<int> bounds);

/** Up to four image rectangles (image pixels, rows top-down) lying outside clip.
    bounds and clip are GL target pixels with y up; an empty clip excludes nothing. */
struct ClipExclusions
{
    std::array<juce::Rectangle<int>, 4> rects;
    int count = 0;

    const juce::Rectangle<int>* begin() const noexcept { return rects.data(); }
    const juce::Rectangle<int>* end() const noexcept { return rects.data() + count; }
};

ClipExclusions clipExclusions (juce::Rectangle<int> bounds, juce::Rectangle<int> clip, float scale);
} // namespace zov::ImageGeometry
