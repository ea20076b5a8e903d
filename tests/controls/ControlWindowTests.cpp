/*
 * Opens a real window and compares what reaches the screen with known colours, once for film strip
 * sliders and once for a gain control's meters. Both tests wait until the OpenGL side reports
 * itself live, drive the controls, let more frames go by and then read pixels from a screenshot.
 * The order matters, since an earlier screenshot could show a window not yet drawn.
 */
#include "../rendering/StandInWindow.h"
#include "TestProcessor.h"
#include "ControlTestSupport.h"
#include <gtest/gtest.h>

using zov_test::StandInWindow;

namespace
{
const std::vector<juce::Colour> frameColours { juce::Colours::red, juce::Colours::lime, juce::Colours::blue, juce::Colours::yellow };

// A component of another type has no flag to read here and counts as live, so the wait does not
// hang on it.
bool liveInGL (zov::CachedImageComponentBase& c)
{
    auto* comp = dynamic_cast<zov::CachedImageComponent<juce::Component, false, int>*> (&c);
    return comp == nullptr || comp->openGLContextLive.load();
}

juce::Colour screenPixel (const juce::Image& screen, juce::Component& c, juce::Point<int> local)
{
    // The screenshot is read at screen coordinates, so one unit of the component must be one pixel
    // in it.
    const auto p = c.getScreenPosition() + local;
    return screen.getPixelAt (p.x, p.y);
}
} // namespace

TEST (ControlWindow, FilmStripFramesShowTheirColoursInSoftwareAndOpenGL)
{
    REQUIRE_DISPLAY();

    StandInWindow w (320, 120);
    auto& knob = w.add (std::make_unique<zov::FilmStrip::Slider>(), { 20, 20, 60, 60 });
    // An interval of 0 keeps the range continuous, so k / 3.0 is not snapped; 0, 1/3, 2/3 and 1
    // stand for frames 0 to 3.
    knob.setRange (0.0, 1.0, 0.0);
    knob.setImage (zov_test::makeStrip (frameColours, 60, 60), 4);

    // A strip taller than any texture the context can hold (16384 rows here).
    auto& tall = w.add (std::make_unique<zov::FilmStrip::Slider>(), { 120, 20, 60, 60 });
    tall.setRange (0.0, 1.0, 0.0);
    // Four frames of 5000 rows make 20000, above that limit.
    tall.setImage (zov_test::makeStrip (frameColours, 20, 5000), 4);

    // Software path: what the painter draws into its own image.
    for (int k = 0; k < 4; ++k)
    {
        knob.setValue (k / 3.0, juce::sendNotificationSync);
        knob.stripPainter.signalPaint (true);
        EXPECT_EQ (zov_test::snapshot (knob.stripPainter).getPixelAt (30, 30), frameColours[(size_t) k]) << "software frame " << k;
    }

    w.open();
    w.settle ([&] { return knob.stripPainter.openGLContextLive.load() && tall.stripPainter.openGLContextLive.load(); });

    // The knob was left on frame 3, and each step picks a different frame from the one before, so
    // a stale picture fails the check.
    for (const int k : { 2, 1, 3 })
    {
        knob.setValue (k / 3.0, juce::sendNotificationSync);
        tall.setValue (k / 3.0, juce::sendNotificationSync);
        ASSERT_TRUE (w.waitForFrames (6));

        const auto screen = zov_test::grabScreen();
        ASSERT_TRUE (screen.isValid());
        // The probed points are the centres of the two sliders, 30 pixels in from their corners at
        // (20, 20) and (120, 20).
        EXPECT_TRUE (zov_test::looksLike (screenPixel (screen, w.content, { 50, 50 }), frameColours[(size_t) k]))
            << "OpenGL frame " << k << ": " << screenPixel (screen, w.content, { 50, 50 }).toDisplayString (true);
        EXPECT_TRUE (zov_test::looksLike (screenPixel (screen, w.content, { 150, 50 }), frameColours[(size_t) k]))
            << "tall strip, OpenGL frame " << k << ": " << screenPixel (screen, w.content, { 150, 50 }).toDisplayString (true);
    }
}

TEST (ControlWindow, GainControlShowsMeterZonesAtTheirHeights)
{
    REQUIRE_DISPLAY();

    // The processor and the taps are declared before the window, so they are destroyed after it
    // and outlive the control built on them.
    zov_test::TestProcessor processor;
    zov::MultiChannelTaps<float> taps;
    StandInWindow w (140, 290);
    using Control = zov::GainControlMetered<zov::APVTSComponent<zov::FilmStrip::FloatingImageSlider>>;
    auto& control = w.add (std::make_unique<Control> (taps, processor.parameters, "gain", nullptr), { 10, 10, 118, 272 });

    w.open();
    w.settle ([&] { return liveInGL (control.leftMeter) && liveInGL (control.rightMeter); });

    // The audio side keeps feeding the taps while their own timers run.
    const auto target = w.frames.load() + 8;
    ASSERT_TRUE (zov_test::pumpMessagesUntil ([&]
    {
        // 0.5 is about -6 dB and 1.0 is 0 dB, so the left meter should be dark above -6 dB and the
        // right one red near the top.
        taps.getTap (0).push (0.5f);
        taps.getTap (1).push (1.0f);
        return w.frames.load() >= target && control.rightMeter.getLevel() >= 1.0f;
    }, 5000));
    taps.getTap (0).push (0.5f);
    taps.getTap (1).push (1.0f);

    const auto screen = zov_test::grabScreen();
    ASSERT_TRUE (screen.isValid());

    const juce::Colour green (0xff008000), yellow (0xffc4c400), red (0xffb60000), background (0xff1c1c1c);
    struct Probe { zov::VectorMeter* meter; double fromTop; juce::Colour colour; const char* what; };
    const Probe probes[] = {
        { &control.leftMeter, 0.60, green, "left, below -12 dB" },
        { &control.leftMeter, 0.22, yellow, "left, -12 to -6 dB" },
        { &control.leftMeter, 0.12, background, "left, above -6 dB" },
        { &control.rightMeter, 0.60, green, "right, below -12 dB" },
        { &control.rightMeter, 0.22, yellow, "right, -12 to -3 dB" },
        { &control.rightMeter, 0.04, red, "right, near the top" },
    };

    for (const auto& p : probes)
    {
        const auto b = p.meter->getBounds();
        // The heights are fractions from the top: in a meter 200 high, 0.22 is row 44. Bounds are
        // relative to the parent, so the point is converted to the screen through control.
        const juce::Point<int> at (b.getX() + 3, b.getY() + (int) (p.fromTop * b.getHeight()));
        const auto actual = screenPixel (screen, control, at);
        EXPECT_TRUE (zov_test::looksLike (actual, p.colour)) << p.what << ": " << actual.toDisplayString (true);
    }
}
