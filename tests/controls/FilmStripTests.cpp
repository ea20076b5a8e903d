/*
 * Checks the controls that show a value as a picture: a strip whose frame is picked from the
 * slider's proportion, and a floating slider whose thumb image travels with the value. Tests set a
 * value and read the state behind the drawing (frame index, frame area, thumb bounds), and a few
 * paint into an image and sample its pixels. The later tests cover the pass-through component that
 * takes the mouse in place of a placed, hidden slider. There, a drag reaches the value only when
 * the slider's updater ticks.
 */
#include "../rendering/StandInWindow.h"
#include "ControlTestSupport.h"
#include <gtest/gtest.h>

namespace
{
const std::vector<juce::Colour> fourColours { juce::Colours::red, juce::Colours::lime, juce::Colours::blue, juce::Colours::yellow };
} // namespace

// The expected numbers match p * (frames - 1), rounded up and clamped to the strip. For 0.34 of 4
// frames that is 1.02, hence frame 2, while 0.5 of 3 frames is exactly 1. Rounding up means that
// frame 0 appears at the very bottom alone: 1.0e-4 of 128 frames already gives frame 1. A
// single-frame strip stays on 0.
TEST (FilmStripFrames, FrameRoundsProportionUp)
{
    struct Case { float p; int frames; int expected; };
    const Case cases[] = {
        { 0.0f, 128, 0 }, { 1.0e-4f, 128, 1 }, { 0.5f, 128, 64 }, { 1.0f, 128, 127 },
        { -0.5f, 128, 0 }, { 2.0f, 128, 127 }, { 0.34f, 4, 2 }, { 0.5f, 3, 1 }, { 0.7f, 1, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zov::FilmStrip::Painter::frameForProportion (c.p, c.frames), c.expected) << c.p << " of " << c.frames;
}

TEST (FilmStripSlider, ValueSelectsTheFrame)
{
    zov::FilmStrip::Slider s;
    s.setRange (-24.0, 24.0, 0.0);
    // No frame count is passed here, and the expectations below rely on the strip then being read
    // as 128 frames.
    s.setImage (zov_test::makeStrip (std::vector<juce::Colour> (128, juce::Colours::red), 4, 2));

    struct Case { double value; int frame; };
    // 12.0 lies at 36/48 = 0.75 of the range, and 0.75 * 127 = 95.25 rounds up to 96. This case
    // comes last because the proportion check after the loop reads the state it leaves behind.
    const Case cases[] = { { -24.0, 0 }, { -23.999, 1 }, { 0.0, 64 }, { 24.0, 127 }, { 12.0, 96 } };

    for (const auto& c : cases)
    {
        s.setValue (c.value, juce::sendNotificationSync);
        EXPECT_EQ (s.stripPainter.currentFrame.load(), c.frame) << c.value;
    }

    EXPECT_FLOAT_EQ (s.stripPainter.proportion.load(), 0.75f);
}

TEST (FilmStripSlider, FrameCountArgumentIsHonoured)
{
    zov::FilmStrip::Slider s;
    s.setRange (0.0, 1.0, 0.0);
    // The value is set silently and before the image exists, so setImage itself has to pick the
    // frame from the current value.
    s.setValue (1.0, juce::dontSendNotification);
    s.setImage (zov_test::makeStrip (fourColours, 6, 5), 4);

    EXPECT_EQ (s.stripPainter.frameCount.load(), 4);
    EXPECT_EQ (s.stripPainter.currentFrame.load(), 3);
    // Frames are stacked downwards, so frame 3 of height 5 starts at y = 15.
    EXPECT_EQ (s.stripPainter.getFrameArea(), juce::Rectangle<int> (0, 15, 6, 5));
}

TEST (FilmStripPainter, SoftwarePathDrawsTheCurrentFrame)
{
    zov::FilmStrip::Painter p;
    p.setBounds (0, 0, 12, 10);
    p.setStrip (zov_test::makeStrip (fourColours, 6, 5), 4);

    for (int k = 0; k < 4; ++k)
    {
        // The frame index is written directly, without a slider, and signalPaint then asks for a
        // redraw before the snapshot is taken.
        p.currentFrame = k;
        p.signalPaint (true);
        const auto image = zov_test::snapshot (p);
        EXPECT_EQ (image.getPixelAt (6, 5), fourColours[(size_t) k]) << "frame " << k;
        // The painter is 12 x 10 and a frame 6 x 5, so the frame must be stretched to twice its
        // size. Pixel (10, 8) would lie outside a frame drawn at its own size.
        EXPECT_EQ (image.getPixelAt (10, 8), fourColours[(size_t) k]) << "frame " << k << " fills the painter";
    }
}

// Opposite corners are sampled for the outline, and the centre must stay fully transparent: a
// painter with no strip does not fill its area.
TEST (FilmStripPainter, WithoutStripDrawsAWhiteOutline)
{
    zov::FilmStrip::Painter p;
    p.setBounds (0, 0, 12, 10);
    p.signalPaint (true);
    const auto image = zov_test::snapshot (p);

    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (11, 9), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (6, 5).getAlpha(), 0);
}

TEST (FloatingImageSlider, ThumbFloatsWithTheValue)
{
    zov::FilmStrip::FloatingImageSlider s;
    s.setRange (0.0, 1.0, 0.0);
    s.setBounds (0, 0, 40, 100);
    s.setThumbImage (zov_test::solidImage (juce::Colours::white, 20, 10));

    struct Case { double value; int y; };
    // The travel is the slider height less the thumb height, 100 - 10 = 90, and the highest value
    // sits at the top. For 0.25 that gives 0.75 * 90 = 67.5, cut to 67. The thumb is centred
    // across the width: (40 - 20) / 2 = 10.
    const Case cases[] = { { 1.0, 0 }, { 0.0, 90 }, { 0.5, 45 }, { 0.25, 67 } };

    for (const auto& c : cases)
    {
        s.setValue (c.value, juce::sendNotificationSync);
        EXPECT_EQ (s.thumb.getBounds(), juce::Rectangle<int> (10, c.y, 20, 10)) << c.value;
    }
}

TEST (FloatingImageSlider, ThumbJoinedToARendererWithoutContextFloatsAsAComponent)
{
    // A window drawn in software: JUCE paints the thumb at its component bounds.
    zov_test::StandInWindow w (200, 200);
    auto& s = w.add (std::make_unique<zov::FilmStrip::FloatingImageSlider>(), { 0, 0, 40, 100 });
    s.setRange (0.0, 1.0, 0.0);
    s.setThumbImage (zov_test::solidImage (juce::Colours::white, 20, 10));
    // Proves the thumb really joined a renderer. Without this the loop would only repeat the
    // previous test.
    ASSERT_NE (s.thumb.master, nullptr);

    for (const auto& [value, y] : { std::pair { 1.0, 0 }, std::pair { 0.0, 90 }, std::pair { 0.5, 45 } })
    {
        s.setValue (value, juce::sendNotificationSync);
        EXPECT_EQ (s.thumb.getBounds(), juce::Rectangle<int> (10, y, 20, 10)) << value;
    }
}

TEST (FloatingImageSlider, SubPixelMoveLeavesTheThumbAlone)
{
    zov::FilmStrip::FloatingImageSlider s;
    s.setRange (0.0, 1.0, 0.0);
    s.setBounds (0, 0, 40, 100);
    s.setThumbImage (zov_test::solidImage (juce::Colours::white, 20, 10));
    s.setValue (0.25, juce::sendNotificationSync);
    ASSERT_EQ (s.thumb.getY(), 67);

    // Moving the thumb by hand shows whether a value change touched it.
    s.thumb.setTopLeftPosition (3, 3);
    // 0.252 gives 0.748 * 90 = 67.32, which is still row 67, so the thumb must not be placed again
    // and keeps its hand-set position. The later jump to 0.75 gives 22.5, cut to 22, and also
    // restores x to 10.
    s.setValue (0.252, juce::sendNotificationSync);
    EXPECT_EQ (s.thumb.getPosition(), juce::Point<int> (3, 3));

    s.setValue (0.75, juce::sendNotificationSync);
    EXPECT_EQ (s.thumb.getPosition(), juce::Point<int> (10, 22));
}

TEST (FloatingImageSlider, RangeSkewShapesTheTravel)
{
    zov::FilmStrip::FloatingImageSlider s;
    s.setRange (0.0, 100.0, 0.0);
    // The travel follows this range and its skew, not the linear limits given to setRange. A
    // linear 25 of 100 would put the thumb at y = 75 instead of 50.
    s.range = juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 0.5f);
    s.setBounds (0, 0, 40, 110);
    s.setThumbImage (zov_test::solidImage (juce::Colours::white, 20, 10));

    s.setValue (25.0, juce::sendNotificationSync);
    EXPECT_EQ (s.thumb.getY(), 50) << "proportion sqrt(0.25) = 0.5 of a 100-pixel travel";
}

//==============================================================================
namespace
{
// Keeps the position of each press and counts the releases, so a test can see both that an event
// arrived and where.
struct RecordingTarget : juce::Component
{
    void mouseDown (const juce::MouseEvent& e) override { downs.push_back (e.position); }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }
    std::vector<juce::Point<float>> downs;
    int ups = 0;
};
} // namespace

TEST (MouseEventPassThrough, ForwardsEventsToLiveTargetsOnly)
{
    auto target = std::make_unique<RecordingTarget>();
    target->setName ("knob");
    zov::MouseEventPassThrough pass (*target);
    EXPECT_EQ (pass.getName(), "MouseBlock for: knob");

    pass.mouseDown (zov_test::mouseEventAt (pass, 4.0f, 7.0f));
    pass.mouseUp (zov_test::mouseEventAt (pass, 4.0f, 7.0f));
    ASSERT_EQ (target->downs.size(), 1u);
    EXPECT_EQ (target->downs[0], juce::Point<float> (4.0f, 7.0f));
    EXPECT_EQ (target->ups, 1);

    // With the target gone, the pass-through must notice this itself. The three calls below have
    // no expectation: they pass by returning without touching the deleted component.
    target.reset();
    pass.mouseDown (zov_test::mouseEventAt (pass, 1.0f, 1.0f));
    pass.visibilityChanged();
    pass.resized();
}

TEST (FilmStripSlider, PlacementHidesTheSliderBehindAPassThrough)
{
    juce::Component parent;
    parent.setSize (200, 200);
    zov::FilmStrip::Slider s;
    s.setName ("gain");
    s.setBounds (10, 20, 50, 60);
    // Placing the slider puts the pass-through into the parent at the slider's own bounds and
    // hides the slider. The strip painter gets the same size but starts at (0, 0).
    s.addCachedAndMakeVisible (&parent, nullptr, true);

    EXPECT_FALSE (s.isVisible());
    EXPECT_TRUE (s.placed);
    EXPECT_EQ (s.passThrough.getParentComponent(), &parent);
    EXPECT_EQ (s.passThrough.getBounds(), juce::Rectangle<int> (10, 20, 50, 60));
    EXPECT_EQ (s.stripPainter.getBounds(), juce::Rectangle<int> (0, 0, 50, 60));
    EXPECT_EQ (s.stripPainter.getName(), "Film Strip for: gain");
    EXPECT_EQ (s.dummy.getParentComponent(), nullptr);

    s.setTooltip ("drag me");
    EXPECT_EQ (s.passThrough.getTooltip(), "drag me");

    // Disabling an ancestor stops the pass-through from taking clicks.
    parent.setEnabled (false);
    // Both flags start as true, so a false afterwards can only have come from the getter.
    bool self = true, children = true;
    s.passThrough.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    parent.setEnabled (true);
    s.passThrough.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
}

TEST (FilmStripSlider, PassThroughDragsReachTheSliderAtTheTick)
{
    juce::Component parent;
    parent.setSize (200, 200);
    zov::FilmStrip::Slider s;
    s.setRange (0.0, 1.0, 0.0);
    s.setBounds (0, 0, 50, 100);
    s.addCachedAndMakeVisible (&parent, nullptr, true);
    s.setImage (zov_test::makeStrip (std::vector<juce::Colour> (128, juce::Colours::red), 2, 2));

    // The last argument is the position where the press began. The drag event repeats it, so the
    // slider sees a move from y = 90 up to y = 40.
    s.passThrough.mouseDown (zov_test::mouseEventAt (s.passThrough, 25.0f, 90.0f, {}, { 25.0f, 90.0f }));
    s.passThrough.mouseDrag (zov_test::mouseEventAt (s.passThrough, 25.0f, 40.0f, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { 25.0f, 90.0f }));
    // The drag is only noted at first. The value stays at 0.0 until the updater ticks, and code
    // that reads it straight after a mouse event still sees the old one.
    EXPECT_EQ (s.getValue(), 0.0);

    s.updater->tick();
    EXPECT_GT (s.getValue(), 0.0);
    // The exact value depends on the slider's drag handling, so the expected frame is computed
    // from whatever value resulted.
    EXPECT_EQ (s.stripPainter.currentFrame.load(), zov::FilmStrip::Painter::frameForProportion ((float) s.getValue(), 128));
}
