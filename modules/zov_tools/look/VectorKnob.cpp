/*
 * Draws a rotary knob as vector shapes. The constructor turns the area and slider position into
 * radii, centres, angles and two pointer positions; paint() then only scales these and lays the
 * shapes over each other from back to front, so the order of its steps decides what stays visible.
 * A disabled knob loses its value arc and value line but keeps everything else.
 */
namespace zov
{
namespace
{
const juce::Colour trackColour = juce::Colour (0xff808080).withBrightness (0.2f);
const juce::Colour bodyColour { 0xff808080 };
const juce::Colour ringStartColour { 0xb2000000 }, ringEndColour { 0x99000000 };
const juce::Colour highlightColour { 0x99ffffff };
const juce::Colour outlineColour { 0xff000000 };

// Taken off on each side, so the arc area is 20 pixels narrower and lower than the knob's area.
constexpr float margin = 10.0f;
constexpr float trackScale = 0.8f;        // track, value arc and notch, of the arc radius
constexpr float bodyScale = 0.99f * 0.8f; // body and outline
constexpr float ringScale = 0.6f;         // ring and highlight
constexpr float pointerTipScale = 0.7f * 0.8f;
constexpr float valueLineEndScale = 0.75f;

// Angle offsets in radians. The full-turn ones are 2 pi less the offset, rounded to float.
constexpr float startLead = 0.01f;
constexpr float valueArcOvershoot = 0.18f;
constexpr float ringGap = 0.08f, ringFullTurn = 6.2031856f;
constexpr float notchHalfWidth = 0.3f, outlineFullTurn = 5.9831853f;
constexpr float pointerTipLag = 0.01f;

// Angles run clockwise from the top, as in pointAt(). A toAngle below fromAngle draws the arc
// backwards, which the notch relies on.
juce::Path arc (juce::Point<float> centre, float radius, float fromAngle, float toAngle)
{
    juce::Path p;

    // JUCE adds nothing for a zero radius, and a line added next would then start
    // at the origin; a collapsed knob must stay a point at its centre.
    if (radius > 0.0f)
        p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    else
        p.startNewSubPath (centre);

    return p;
}

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
}
} // namespace

// Later initialisers read earlier members, and C++ initialises in declaration order, so the class
// must declare them in a matching order. A 100 by 100 area gives an 80 by 80 arc area, radius 40,
// line width 6 and arc radius 37. centre and arcCentre coincide once the area is at least 20 wide
// and high; below that the arc area's size is held at 0.
VectorKnob::VectorKnob (juce::Rectangle<int> area, float sliderPos, float rotaryStartAngle, float rotaryEndAngle)
    : arcArea ((float) area.getX() + margin, (float) area.getY() + margin,
               juce::jmax (0.0f, (float) area.getWidth() - 2.0f * margin),
               juce::jmax (0.0f, (float) area.getHeight() - 2.0f * margin)),
      radius (juce::jmin (arcArea.getWidth(), arcArea.getHeight()) / 2.0f),
      lineWidth (0.15f * radius),
      arcRadius (radius - lineWidth / 2.0f),
      centre ((float) area.getX() + (float) area.getWidth() / 2.0f, (float) area.getY() + (float) area.getHeight() / 2.0f),
      arcCentre (arcArea.getCentre()),
      startAngle (rotaryStartAngle),
      endAngle (rotaryEndAngle),
      toAngle (rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle)),
      pointerTip (pointAt (centre, pointerTipScale * arcRadius, toAngle - pointerTipLag)),
      valueLineEnd (pointAt (centre, valueLineEndScale * arcRadius, toAngle - pointerTipLag))
{
}

juce::Point<float> VectorKnob::pointAt (juce::Point<float> c, float distance, float angle) noexcept
{
    return { c.x + distance * std::sin (angle), c.y - distance * std::cos (angle) };
}

void VectorKnob::paint (juce::Graphics& g, juce::Colour fillColour, juce::Colour valueLineColour, bool enabled) const
{
    // For an arc radius of 37, the track lies at 29.6, the body at about 29.3, and ring and
    // highlight both at 22.2.
    const auto trackRadius = trackScale * arcRadius;
    const auto bodyRadius = bodyScale * arcRadius;
    const auto ringRadius = (float) ((double) trackRadius * 0.75);
    const auto highlightRadius = ringScale * arcRadius;
    const juce::PathStrokeType arcStroke (1.1f * lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::square);

    g.setColour (trackColour);
    g.strokePath (arc (arcCentre, trackRadius, startAngle - startLead, endAngle), arcStroke);

    if (enabled)
    {
        g.setColour (fillColour);
        // Runs 0.18 radians past the value. That end stays within the notch's half width of 0.3,
        // and the notch is filled in the same colour, so the two join.
        g.strokePath (arc (arcCentre, trackRadius, startAngle - startLead, (float) ((double) toAngle + valueArcOvershoot)),
                      arcStroke);
    }

    g.setColour (bodyColour);
    // Hides the inner part of the track and value strokes, which are centred just outside the
    // body's edge; only their outer part shows.
    fillCircle (g, centre, bodyRadius);

    g.setGradientFill (juce::ColourGradient (ringStartColour, centre.x - 15.0f, centre.y - 15.0f,
                                             ringEndColour, arcArea.getWidth(), arcArea.getHeight(), false));
    // Starts 0.08 after the pointer angle and ends 0.08 before it, one turn on, leaving a gap of
    // 0.16 radians centred on the pointer.
    g.strokePath (arc (arcCentre, ringRadius, toAngle + ringGap, toAngle + ringFullTurn),
                  juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // A linear gradient that is fully transparent from the centre onwards, so only the upper left
    // half of the circle is lightened.
    g.setGradientFill (juce::ColourGradient (highlightColour, centre.x - highlightRadius, centre.y - highlightRadius,
                                             highlightColour.withAlpha ((juce::uint8) 0), centre.x, centre.y, false));
    fillCircle (g, centre, highlightRadius);

    // The arc runs from 0.3 after the value back to 0.3 before it; the line to the tip and the
    // closing line make it a wedge pointing inwards.
    auto notch = arc (arcCentre, trackRadius, (float) ((double) toAngle + notchHalfWidth),
                      (float) ((double) toAngle - notchHalfWidth));
    notch.lineTo (pointerTip);
    notch.closeSubPath();
    g.setColour (fillColour);
    g.fillPath (notch);

    // Follows the body the long way round, from one side of the notch to the other, then goes in
    // to the tip and back, so the outline traces the body with the wedge cut out.
    auto outline = arc (arcCentre, bodyRadius, toAngle + notchHalfWidth, toAngle + outlineFullTurn);
    outline.lineTo (pointerTip);
    outline.closeSubPath();
    g.setColour (outlineColour);
    g.strokePath (outline, juce::PathStrokeType (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    if (enabled)
    {
        // Runs along the outer arc radius up to the value, then turns inwards to 0.75 of that
        // radius. At slider position 0 the arc still spans the 0.01 radians of startLead.
        auto valueLine = arc (arcCentre, arcRadius, startAngle - startLead, toAngle);
        valueLine.lineTo (valueLineEnd);
        g.setColour (valueLineColour);
        g.strokePath (valueLine, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::square));
    }
}
} // namespace zov
