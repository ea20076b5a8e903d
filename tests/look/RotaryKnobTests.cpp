#include "LookTestSupport.h"

namespace
{
using namespace zov_test;
using juce::MathConstants;

constexpr float pi = MathConstants<float>::pi;
constexpr float startAngle = 1.2f * pi, endAngle = 2.8f * pi;

const juce::Colour fill { 0xffff0000 };
const juce::Colour valueLine { 0xff00ff00 };
const juce::Colour track { 0xff333333 };
const juce::Colour body { 0xff808080 };

// The worked example: a 120 x 120 knob centred on (60, 60) with R = 46.25. The arcs
// at 0.8 R = 37 are 8.25 thick, the body (radius 36.63) covers their inner half, so
// the visible band of the track and value arc lies between 37.2 and 41.1.
constexpr float visibleArcDistance = 39.5f;

TEST (VectorKnobGeometry, WorkedExample)
{
    const zov::VectorKnob k ({ 0, 0, 120, 120 }, 0.5f, startAngle, endAngle);

    EXPECT_FLOAT_EQ (k.radius, 50.0f);
    EXPECT_FLOAT_EQ (k.lineWidth, 7.5f);
    EXPECT_FLOAT_EQ (k.arcRadius, 46.25f);
    EXPECT_EQ (k.centre, juce::Point<float> (60.0f, 60.0f));
    EXPECT_EQ (k.arcCentre, k.centre);
    EXPECT_NEAR (k.toAngle, 2.0f * pi, 1.0e-5f);
    EXPECT_NEAR (k.pointerTip.getDistanceFrom (k.centre), 25.9f, 1.0e-4f);
    EXPECT_NEAR (k.valueLineEnd.getDistanceFrom (k.centre), 34.6875f, 1.0e-4f);
    // Just left of 12 o'clock.
    EXPECT_LT (k.pointerTip.x, 60.0f);
    EXPECT_NEAR (k.pointerTip.y, 60.0f - 25.9f, 0.01f);
    // The ring gradient ends at (w', h').
    EXPECT_EQ (k.arcArea, juce::Rectangle<float> (10.0f, 10.0f, 100.0f, 100.0f));
}

TEST (VectorKnobGeometry, OffsetAndOblongAreas)
{
    const zov::VectorKnob k ({ 30, 40, 200, 100 }, 0.0f, startAngle, endAngle);

    EXPECT_FLOAT_EQ (k.radius, 40.0f); // min (180, 80) / 2
    EXPECT_EQ (k.centre, juce::Point<float> (130.0f, 90.0f));
    EXPECT_EQ (k.arcCentre, k.centre);
    EXPECT_FLOAT_EQ (k.toAngle, startAngle);
}

TEST (VectorKnobGeometry, AreasOfTwentyPixelsOrLessHaveNoRadius)
{
    for (auto area : { juce::Rectangle<int> (0, 0, 20, 20), { 0, 0, 200, 15 }, { 0, 0, 15, 200 }, { 0, 0, 0, 0 } })
    {
        const zov::VectorKnob k (area, 0.5f, startAngle, endAngle);
        EXPECT_EQ (k.radius, 0.0f) << area.toString();
        EXPECT_EQ (k.pointerTip, k.centre) << area.toString();
    }
}

struct RotaryKnob : ::testing::Test
{
    RotaryKnob()
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRotaryParameters (startAngle, endAngle, true);
        slider.setRange (0.0, 1.0);
        slider.setColour (juce::Slider::rotarySliderFillColourId, fill);
        slider.setColour (juce::Slider::textBoxTextColourId, valueLine);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::blue);
        slider.setLookAndFeel (&look);
        slider.setBounds (0, 0, 120, 120);
    }

    ~RotaryKnob() override { slider.setLookAndFeel (nullptr); }

    juce::Image paintAt (double value)
    {
        slider.setValue (value, juce::dontSendNotification);
        return snapshot (slider);
    }

    // The pixel whose centre lies nearest to the point at distance d and angle a from (60, 60).
    static juce::Colour probe (const juce::Image& image, float distance, float angle)
    {
        const auto p = zov::VectorKnob::pointAt ({ 60.0f, 60.0f }, distance, angle);
        return image.getPixelAt ((int) std::floor (p.x), (int) std::floor (p.y));
    }

    // How strongly the value line's green shows within one pixel of that point
    // (green over red and blue, so greys and the fill colour count as nothing).
    static int greenNear (const juce::Image& image, float distance, float angle)
    {
        const auto p = zov::VectorKnob::pointAt ({ 60.0f, 60.0f }, distance, angle);
        int best = 0;

        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const auto c = image.getPixelAt ((int) std::floor (p.x) + dx, (int) std::floor (p.y) + dy);
                best = juce::jmax (best, (int) c.getGreen() - juce::jmax ((int) c.getRed(), (int) c.getBlue()));
            }

        return best;
    }

    zov::ZOVLook_V2 look { nullptr };
    juce::Slider slider;
};

TEST_F (RotaryKnob, ValueArcRunsFromTheStartTo018PastThePointer)
{
    struct Case { double value; float angle; juce::Colour expected; };

    const Case cases[] = {
        // Half way: pointer at 12 o'clock.
        { 0.5, 1.5f * pi, fill },                 // 9 o'clock, inside the value
        { 0.5, 2.0f * pi + 0.09f, fill },         // the overshoot past the pointer
        { 0.5, 2.0f * pi + 0.45f, track },
        { 0.5, 2.5f * pi, track },                // 3 o'clock
        // At the start: only the overshoot is lit.
        { 0.0, startAngle + 0.09f, fill },
        { 0.0, 1.5f * pi, track },
        // At the end: the whole sweep is lit.
        { 1.0, 2.5f * pi, fill },
        { 1.0, endAngle + 0.09f, fill },
    };

    for (const auto& k : cases)
        EXPECT_TRUE (isColour (probe (paintAt (k.value), visibleArcDistance, k.angle), k.expected))
            << "value " << k.value << ", angle " << k.angle / pi << " pi";

    // Before the start (beyond the square end cap) and in the gap at the bottom nothing is drawn.
    for (auto value : { 0.0, 0.5, 1.0 })
    {
        EXPECT_TRUE (isClear (probe (paintAt (value), visibleArcDistance, startAngle - 0.35f))) << value;
        EXPECT_TRUE (isClear (probe (paintAt (value), visibleArcDistance, pi))) << value;
    }
}

TEST_F (RotaryKnob, BodyRingHighlightNotchAndOutline)
{
    const auto image = paintAt (0.5);

    // Body between ring (27.75) and outline (36.1): plain grey.
    EXPECT_TRUE (isColour (probe (image, 32.5f, 0.5f * pi), body));
    EXPECT_TRUE (isColour (image.getPixelAt (70, 70), body, 3)); // the highlight has faded out at the centre
    // Highlight: white fading from the upper left towards the centre.
    EXPECT_GT (image.getPixelAt (49, 49).getRed(), body.getRed() + 20);
    EXPECT_GT (image.getPixelAt (43, 43).getRed(), image.getPixelAt (49, 49).getRed() + 10);
    // Dark ring at 27.75 (6 o'clock), plain body just inside it.
    EXPECT_LT (image.getPixelAt (59, 87).getRed(), 100);
    EXPECT_TRUE (isColour (image.getPixelAt (59, 84), body, 3));
    // Black outline along the body's edge (36.63).
    EXPECT_LT (probe (image, 36.5f, 0.5f * pi).getRed(), 0x30);
    // Notch in the fill colour at the pointer, between the tip (25.9) and the arc (37).
    EXPECT_TRUE (isColour (probe (image, 32.5f, 0.0f), fill, 4));
    EXPECT_TRUE (isColour (probe (image, 32.5f, 0.1f), fill, 4));
    EXPECT_FALSE (isColour (probe (image, 32.5f, 0.5f), fill, 60));
    // The outline colour of JUCE's own knob is not used anywhere.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_FALSE (image.getPixelAt (x, y).getBlue() > 0x90 && image.getPixelAt (x, y).getRed() < 0x40) << x << ", " << y;
}

TEST_F (RotaryKnob, OuterValueLineRunsFromTheStartToThePointerThenInwards)
{
    const auto half = paintAt (0.5);
    const auto R = 46.25f;

    EXPECT_GT (greenNear (half, R, 1.5f * pi), 150);   // on the lit side
    EXPECT_EQ (greenNear (half, R, 2.5f * pi), 0);     // not past the pointer
    EXPECT_GT (greenNear (half, 40.0f, -0.005f), 150); // the turn inwards towards 0.75 R
    EXPECT_EQ (greenNear (half, 30.0f, 0.0f), 0);      // ...which stops at 0.75 R

    // At the start the line is just the turn inwards.
    const auto atStart = paintAt (0.0);
    EXPECT_GT (greenNear (atStart, 40.0f, startAngle - 0.005f), 150);
    EXPECT_EQ (greenNear (atStart, R, 1.5f * pi), 0);
}

TEST_F (RotaryKnob, DisabledKnobDropsValueArcAndLineButKeepsTheRest)
{
    const auto enabledImage = paintAt (0.5);
    slider.setEnabled (false);
    const auto disabledImage = paintAt (0.5);

    EXPECT_TRUE (isColour (probe (disabledImage, visibleArcDistance, 1.5f * pi), track));
    EXPECT_EQ (greenNear (disabledImage, 46.25f, 1.5f * pi), 0);
    EXPECT_EQ (greenNear (disabledImage, 40.0f, -0.005f), 0);
    EXPECT_TRUE (isColour (probe (disabledImage, 32.5f, 0.0f), fill, 4)); // notch stays in the fill colour

    // Everything inside the track is the same as when enabled.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
        {
            if (juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom ({ 60.0f, 60.0f }) < 32.0f)
            {
                ASSERT_EQ (disabledImage.getPixelAt (x, y), enabledImage.getPixelAt (x, y)) << x << ", " << y;
            }
        }
}

TEST_F (RotaryKnob, KnobFollowsTheAreaItIsGiven)
{
    // Drawn directly into an offset area: the same picture, shifted.
    Canvas c (200, 200);
    look.drawRotarySlider (c.g, 50, 40, 120, 120, 0.5f, startAngle, endAngle, slider);
    const auto reference = paintAt (0.5);

    for (auto [x, y] : { std::pair { 20, 59 }, { 99, 59 }, { 59, 27 }, { 49, 49 }, { 92, 59 } })
        EXPECT_TRUE (isColour (c.at (x + 50, y + 40), reference.getPixelAt (x, y), 1)) << x << ", " << y;

    EXPECT_TRUE (isClear (c.at (20, 20)));
}

TEST_F (RotaryKnob, AreasOfTwentyPixelsOrLessCollapseToPoints)
{
    for (auto area : { juce::Rectangle<int> (40, 40, 20, 20), { 0, 40, 200, 15 }, { 90, 0, 15, 200 } })
    {
        Canvas c (200, 200);
        look.drawRotarySlider (c.g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0.7f, startAngle, endAngle, slider);
        const zov::VectorKnob knob (area, 0.7f, startAngle, endAngle);

        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);

                if (p.getDistanceFrom (knob.centre) > 3.0f && p.getDistanceFrom (knob.arcCentre) > 3.0f)
                {
                    ASSERT_TRUE (isClear (c.at (x, y))) << area.toString() << " at " << x << ", " << y;
                }
            }
    }
}
} // namespace
