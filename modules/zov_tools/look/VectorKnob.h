#pragma once

namespace zov
{
/** The look-and-feel's rotary knob, drawn from paths: a track with the value arc
    over it, a grey body with a dark ring and a soft highlight, a pointer notch in
    the fill colour and a thin outer line from the start to the pointer.
    Angles are in radians, clockwise from 12 o'clock. */
struct VectorKnob
{
    /** Geometry for a knob drawn into area at sliderPos (0..1) between the two angles. */
    VectorKnob (juce::Rectangle<int> area, float sliderPos, float rotaryStartAngle, float rotaryEndAngle);

    /** The point at distance from centre in the direction angle. */
    static juce::Point<float> pointAt (juce::Point<float> centre, float distance, float angle) noexcept;

    /** Value arc and outer value line only when enabled; valueLineColour is the slider's text colour. */
    void paint (juce::Graphics& g, juce::Colour fillColour, juce::Colour valueLineColour, bool enabled) const;

    juce::Rectangle<float> arcArea;  // the area less a 10-pixel margin
    float radius = 0, lineWidth = 0, arcRadius = 0;
    juce::Point<float> centre;       // of the whole area: body, highlight, gradients
    juce::Point<float> arcCentre;    // of arcArea: every arc
    float startAngle = 0, endAngle = 0, toAngle = 0;
    juce::Point<float> pointerTip;   // where the notch and the outline dip in
    juce::Point<float> valueLineEnd; // where the outer value line turns inwards
};
} // namespace zov
