#pragma once

/** Pure arithmetic of the OpenGL side. GL target pixels are physical pixels with
    the origin at the bottom-left of the attached component and y pointing up. */
namespace zov::GLGeometry
{
/** A rectangle given top-down relative to the target's top-left (in top-level
    coordinates) turned into GL target pixels at a scale. */
juce::Rectangle<int> toGLTarget (juce::Rectangle<int> topDown, juce::Point<int> targetOrigin,
                                 int targetHeight, float scale);

/** What a continuously rendered component may paint: its render bounds within its
    clip, or nothing when they do not meet. */
std::optional<juce::Rectangle<int>> continuousPaintArea (juce::Rectangle<int> renderBounds,
                                                         juce::Rectangle<int> clip);

/** The area a continuous paint hook is given: origin 0, 0, one pixel less each way. */
juce::Rectangle<int> continuousHookArea (juce::Rectangle<int> area);

/** The scissor of a drawer: bounds within clip, or 0, 0, 0, 0 when they do not meet. */
juce::Rectangle<int> scissorFor (juce::Rectangle<int> renderBounds, juce::Rectangle<int> clip);

/** A GL rectangle (y up) as a top-down rectangle in a target of height targetHeight. */
juce::Rectangle<int> toTopDown (juce::Rectangle<int> glRect, int targetHeight);

/** Maps whole drawer pixels (from the top-left of area, y down) into normalised
    device coordinates of a target of size targetWidth x targetHeight; area is
    top-down in target pixels. (area.w, area.h) lands on area's bottom-right. */
struct NormalisedDeviceMapping
{
    NormalisedDeviceMapping (juce::Rectangle<int> area, int targetWidth, int targetHeight);

    juce::Point<float> map (juce::Point<float> drawerPixel) const noexcept;

    float x0 = 0, x1 = 0, y0 = 0, y1 = 0, w = 1, h = 1;
};

/** Index of the display whose area holds p; failing that, the one whose centre is
    nearest (a later one wins a tie). -1 for an empty list. */
int chooseDisplay (const std::vector<juce::Rectangle<int>>& displayAreas, juce::Point<int> p);

/** Whether frames are cleared before drawing, from the operating system's name. */
bool shouldClearEachFrame (const juce::String& operatingSystemName);
} // namespace zov::GLGeometry
