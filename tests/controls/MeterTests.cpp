/*
 * Covers the displays of signal level: the drawn meter with its colour zones and scale, the
 * film-strip meter, the latching peak light and the text readout. Most tests feed a level in with
 * setLevel and read back a pixel, a frame number or a text. The bar is painted straight into an
 * image, so no window is needed. Several tables are sequences in which a step depends on the state
 * left by the one before.
 */
#include "ControlTestSupport.h"
#include <gtest/gtest.h>

namespace
{
// The bar as the meter draws it, without the scale overlay.
juce::Image paintBar (zov::VectorMeter& m, int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    m.cachedImagePaint (g, image.getBounds());
    return image;
}

// Rows (from the top) where each colour starts, scanning down the middle column.
int firstRowOf (const juce::Image& image, juce::Colour c)
{
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (image.getWidth() / 2, y) == c)
            return y;

    return -1;
}

// Independent of the meter: proportion of a gain on the meter's scale.
double proportionOf (double gain) { return std::pow (gain, std::log (0.5) / std::log (std::pow (10.0, -1.2))); }
} // namespace

TEST (VectorMeter, ZonesFollowTheLevel)
{
    zov::VectorMeter m ("meter");
    const int h = 1000;
    const juce::Colour green (0xff008000), yellow (0xffc4c400), red (0xffb60000), background (0xff1c1c1c);

    EXPECT_EQ (m.midColour, yellow);
    EXPECT_EQ (m.highColour, red);

    struct Case { float level; int greenTop, yellowTop, redTop; };
    // Rows count from the top, so a proportion is flipped. At h = 1000, -12 dB has proportion
    // 0.707 and starts at row 293, and -3 dB has 0.917 and starts at row 83.
    const auto row = [h] (double gain) { return (int) std::round (h * (1.0 - proportionOf (gain))); };
    // A zone keeps its place once the level has passed it: green ends at -12 dB and yellow at -3
    // dB, whatever the level above them. A zone's top is therefore the lower of the level and the
    // zone's limit.
    const Case cases[] = {
        { 0.1f, row (0.1), -1, -1 },                        // -20 dB: green only, to 0.5612
        { 0.5f, row (0.25118864), row (0.5), -1 },          // -6 dB: green to -12, yellow above
        { 1.0f, row (0.25118864), row (0.70794576), 0 },    // full scale: red reaches the top
        { 3.0f, row (0.25118864), row (0.70794576), 0 },    // clamped
        { -1.0f, -1, -1, -1 },                              // clamped to silence
    };

    for (const auto& c : cases)
    {
        m.setLevel (c.level);
        const auto image = paintBar (m, 10, h);
        EXPECT_NEAR (firstRowOf (image, green), c.greenTop, 1) << c.level;
        EXPECT_NEAR (firstRowOf (image, yellow), c.yellowTop, 1) << c.level;
        EXPECT_NEAR (firstRowOf (image, red), c.redTop, 1) << c.level;
        // The top row separates full scale from anything below it: red from 1.0 upwards,
        // background otherwise.
        EXPECT_EQ (image.getPixelAt (5, 0), c.level >= 1.0f ? red : background) << c.level;
    }

    m.setLevel (0.1f);
    EXPECT_NEAR (1.0 - firstRowOf (paintBar (m, 10, h), green) / (double) h, 0.5612, 0.002);
}

TEST (VectorMeter, OnlyANewLevelAsksForARedraw)
{
    zov::VectorMeter m ("meter");

    // The tap hands over its level on every tick, mostly the same one.
    struct Case { float level; bool redraw; };
    // The order matters, as each level is compared with the one before, after clamping to 0..1. So
    // -1.0 after 0.0 is no change, 3.0 counts as a new level of 1.0, and the 1.0 that follows asks
    // for nothing.
    const Case cases[] = { { 0.5f, true }, { 0.5f, false }, { 0.25f, true }, { 0.0f, true }, { 0.0f, false }, { -1.0f, false }, { 3.0f, true }, { 1.0f, false } };

    for (const auto& c : cases)
    {
        // Both flags stay set once raised, so they are cleared before each step to show what this
        // one call did.
        m.repaintRequested = false;
        m.openGLRepaintPending = false;
        m.setLevel (c.level);
        EXPECT_EQ (m.repaintRequested.load(), c.redraw) << c.level;
        EXPECT_EQ (m.openGLRepaintPending.load(), c.redraw) << c.level;
    }
}

TEST (VectorMeter, ScaleMarksSitAtTheirLevels)
{
    zov::VectorMeter m ("meter");
    juce::NormalisableRange<float> range (0.0f, 1.0f, 0.0f, zov::VectorMeter::skew);
    juce::Image image (juce::Image::ARGB, 40, 1000, true);
    {
        juce::Graphics g (image);
        zov::VectorMeter::drawScale (g, image.getBounds(), range);
    }

    // The second number is the distance from the top as a fraction of the height. For -48 dB the
    // proportion is 0.25, so the mark is at 0.75, which is row 750.
    const std::pair<int, double> marks[] = { { -3, 0.083 }, { -6, 0.159 }, { -12, 0.293 }, { -24, 0.5 }, { -48, 0.75 }, { -80, 0.901 } };

    for (auto [db, fraction] : marks)
    {
        const auto y = (int) (1000.0 * fraction);
        // A neighbouring row also counts, because a mark may be rounded to either side of its
        // exact position.
        const auto hit = image.getPixelAt (2, y).getAlpha() > 0 || image.getPixelAt (2, y - 1).getAlpha() > 0 || image.getPixelAt (2, y + 1).getAlpha() > 0;
        EXPECT_TRUE (hit) << db << " dB mark near row " << y;
    }

    EXPECT_EQ (image.getPixelAt (2, 400).getAlpha(), 0) << "no mark between -18 and -24 dB";
}

TEST (FilmStripMeter, FrameFollowsTheSquareRootOfTheLevel)
{
    zov::FilmStrip::Meter m;
    m.painter.setStrip (zov_test::makeStrip (std::vector<juce::Colour> (128, juce::Colours::red), 2, 2), 128);

    struct Case { float level; int frame; };
    // The root spreads low levels over more frames: 0.01 becomes 0.1, and 0.1 * 127 = 12.7 rounds
    // up to frame 13. Without the root it would be frame 2. Levels above 1.0 stay on the last
    // frame.
    const Case cases[] = { { 0.25f, 64 }, { 1.0f, 127 }, { 4.0f, 127 }, { 0.0f, 0 }, { 0.01f, 13 } };

    for (const auto& c : cases)
    {
        m.setLevel (c.level);
        EXPECT_EQ (m.painter.currentFrame.load(), c.frame) << c.level;
    }
}

TEST (PeakIndicator, LatchesAtFullScaleUntilClicked)
{
    zov::FilmStrip::PeakIndicator p;
    p.painter.setStrip (zov_test::makeStrip ({ juce::Colours::black, juce::Colours::orange, juce::Colours::red }, 4, 4), 3);

    struct Step { const char* what; std::function<void()> act; int frame; };
    // Frame 2 means clipping now, 1 means it clipped earlier and is held, and 0 is off. The steps
    // build on each other: 0.5 shows frame 1 only because 1.0 came before it. A click clears the
    // light even during clipping, and the next reading at full scale lights it again.
    const Step steps[] = {
        { "0.99 stays off", [&] { p.setLevel (0.99f); }, 0 },
        { "1.0 clips", [&] { p.setLevel (1.0f); }, 2 },
        { "0.5 holds", [&] { p.setLevel (0.5f); }, 1 },
        { "click clears", [&] { p.mouseDown (zov_test::mouseEventAt (p, 1, 1)); }, 0 },
        { "1.2 clips again", [&] { p.setLevel (1.2f); }, 2 },
        { "click while clipping", [&] { p.mouseDown (zov_test::mouseEventAt (p, 1, 1)); }, 0 },
        { "next reading sets it", [&] { p.setLevel (1.0f); }, 2 },
    };

    for (const auto& s : steps)
    {
        s.act();
        EXPECT_EQ (p.painter.currentFrame.load(), s.frame) << s.what;
    }
}

TEST (LevelDisplay, ShowsTheHighestLevelSinceTheLastClick)
{
    zov::MultiChannelTaps<float> taps;
    zov::LevelDisplay d (taps);
    EXPECT_EQ (d.getText(), "");

    struct Step { float level; bool click; const char* text; };
    // A level changes the text only when it exceeds the highest so far, so 0.25 after 0.5 still
    // reads "-6.0". The click resets the maximum, which lets the much lower 0.1 show as "-20.0". A
    // gain of 0.000001 is -120 dB and is still printed as "-inf". In the click step the level is
    // used just for the failure message.
    const Step steps[] = {
        { 0.5f, false, "-6.0" }, { 0.25f, false, "-6.0" }, { 1.0f, false, "+0.0" }, { 2.0f, false, "+6.0" },
        { 0.0f, true, "-inf" }, { 0.000001f, false, "-inf" }, { 0.1f, false, "-20.0" },
    };

    for (const auto& s : steps)
    {
        if (s.click)
            d.mouseDown (zov_test::mouseEventAt (d, 1, 1));
        else
            d.setLevel (s.level);

        EXPECT_EQ (d.getText(), s.text) << s.level;
    }
}

TEST (LevelDisplay, ReadsBothChannelsAndFollowsTheChannelCount)
{
    zov::MultiChannelTaps<float> taps;
    zov::LevelDisplay d (taps);
    ASSERT_EQ (d.readers.size(), 2);
    EXPECT_EQ (d.readers[0]->getTap(), &taps.getTap (0));
    EXPECT_EQ (d.readers[1]->getTap(), &taps.getTap (1));

    taps.prepare ({ 48000.0, 64, 1 });
    // Called by hand in place of the asynchronous change message. The second reader is kept and
    // pointed at channel 0, so the number of readers does not depend on the channel count.
    d.changeListenerCallback (&taps);
    EXPECT_EQ (d.readers[1]->getTap(), &taps.getTap (0)) << "one channel: both read channel 0";

    // A level arriving through the tap reaches the readout.
    taps.getTap (0).push (0.5f);
    taps.getTap (0).tick();
    taps.getTap (0).tick();
    EXPECT_TRUE (d.getText().startsWith ("-6.0")) << d.getText();
}
