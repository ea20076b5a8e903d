#pragma once

#include <zov_tools/include_zov_tools.h>

/** Where the editor's parts sit in its content. Every rectangle is a ratio of the
    1367 x 700 design grid applied to the content's size and truncated to whole
    pixels, so the layout is the same at every base size and is tested without a
    window. Message thread or tests; no state. */
struct EditorLayout
{
    static constexpr int gridWidth = 1367;
    static constexpr int gridHeight = 700;
    /** The content is the design grid at this size. */
    static constexpr float sizeRatio = 0.8f;
    /** The cutoff value boxes: a fifteenth of the window's width, this high. */
    static constexpr int cutoffDisplayHeight = 20;
    static constexpr int cutoffDisplayWidthDivisor = 15;
    static constexpr int logoTextOffsetY = 5;

    /** The content's size: the grid times sizeRatio (1093 x 560). */
    static int baseWidth() noexcept;
    static int baseHeight() noexcept;

    struct Parts
    {
        /** Shared by the band interface, the analyser backdrop and view, the glass and
            the response plot. */
        juce::Rectangle<int> bandArea;
        juce::Rectangle<int> limiterSelector, bandPanel, sourcePanel;
        juce::Rectangle<int> inputGainControl, outputGainControl;
        juce::Rectangle<int> logo, toolbar, bandMeter;
        /** Where the logo draws its picture, inside the logo component. */
        juce::Rectangle<int> logoPicture;
    };

    /** The parts for content bounds master; with a band key-listened the band area
        ends where the source panel begins. */
    static Parts compute (juce::Rectangle<int> master, bool keyListened);

    /** A cutoff's value box, centred under the cutoff's position (normalised 0..1)
        in the band area. Its width follows the window's width, which includes the
        zoom, so the boxes grow in content pixels when the editor is zoomed in. */
    static juce::Rectangle<int> cutoffDisplay (juce::Rectangle<int> bandArea, float normalisedCutoff, int windowWidth);

    /** The parts of a gain control of the given local bounds: the two clip lights
        over the level readout, the fader with the two meters behind it, and the
        value box under them. */
    struct GainControlParts
    {
        juce::Rectangle<int> leftLight, rightLight, levelReadout, fader, leftMeter, rightMeter, valueBox;
    };

    static GainControlParts gainControl (juce::Rectangle<int> bounds);
};
