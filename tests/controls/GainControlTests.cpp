/*
 * Tests the metered gain control as a whole: a fader, two meters, two clip lights, a level readout
 * and a value box, bound to one parameter and to a set of level taps. Levels are pushed into a tap
 * and travel to the display parts when the tap ticks. The fader takes its range from the
 * parameter. A change of channel count reaches the control through its change listener callback,
 * which the tests call directly.
 */
#include "TestProcessor.h"
#include "ControlTestSupport.h"
#include "../rendering/RenderTestSupport.h"
#include <gtest/gtest.h>

namespace
{
using Control = zov::GainControlMetered<zov::APVTSComponent<zov::FilmStrip::FloatingImageSlider>>;

// The control refers to the taps and the processor, so it is declared last: it is built after them
// and destroyed before them.
struct Fixture
{
    Fixture() { control.setBounds (0, 0, 59, 136); }

    zov_test::TestProcessor processor;
    zov::MultiChannelTaps<float> taps;
    Control control { taps, processor.parameters, "gain", nullptr };
};
} // namespace

TEST (GainControlMetered, DefaultLayoutFollowsTheDesign)
{
    Fixture f;
    auto& c = f.control;

    EXPECT_EQ (c.leftMeter.getBounds(), juce::Rectangle<int> (4, 14, 21, 115));
    EXPECT_EQ (c.rightMeter.getBounds(), juce::Rectangle<int> (37, 14, 21, 115));
    EXPECT_EQ (c.leftClip.getBounds(), juce::Rectangle<int> (0, 5, 29, 29));
    EXPECT_EQ (c.rightClip.getBounds(), juce::Rectangle<int> (30, 5, 29, 29));
    // Parts may extend past the 59 x 136 control: the fader ends at y = 154, and the value box
    // starts at x = -6.
    EXPECT_EQ (c.fader.getBounds(), juce::Rectangle<int> (0, 34, 59, 120));
    EXPECT_EQ (c.levelDisplay.getBounds(), juce::Rectangle<int> (0, 1, 59, 4));
    EXPECT_EQ (c.valueBox.getBounds(), juce::Rectangle<int> (-6, 131, 68, 4));

    EXPECT_EQ (c.leftMeter.getName(), "left meter gain");
    EXPECT_EQ (c.rightMeter.getName(), "right meter gain");
    EXPECT_EQ (c.fader.getName(), "gain");
}

TEST (GainControlMetered, ReplacedLayoutAndDragSensitivityFollowTheFader)
{
    Fixture f;
    // The replacement layout function receives the area and the seven parts. It has to be set
    // before setBounds, because the new size is what makes the layout run.
    f.control.meterPosFn = [] (juce::Rectangle<int> r, auto& fader, auto&, auto&, auto&, auto&, auto&, auto&)
    {
        fader.setBounds (r.withHeight (200));
    };
    f.control.setBounds (0, 0, 59, 300);

    EXPECT_EQ (f.control.fader.getHeight(), 200);
    // Drag sensitivity is the number of pixels for the full range. Matching it to the fader's
    // height of 200 shows that it is taken after the layout function has run.
    EXPECT_EQ (f.control.fader.getMouseDragSensitivity(), 200);
}

// A control built from a gain stage must read that stage's tap objects, not copies, hence the
// comparison of addresses.
TEST (GainControlMetered, ReadsTheGainStagesOwnTaps)
{
    zov_test::TestProcessor processor;
    zov::GainProcessor<float, true> stage;
    Control control (stage, processor.parameters, "gain", nullptr);
    EXPECT_EQ (control.leftMeter.reader->getTap(), &stage.getTaps().getTap (0));
    EXPECT_EQ (control.rightClip.reader->getTap(), &stage.getTaps().getTap (1));
}

TEST (GainControlMetered, FaderTakesTheParametersRange)
{
    Fixture f;
    auto& gain = f.processor.parameter ("gain");
    EXPECT_FLOAT_EQ (f.control.fader.range.start, gain.getNormalisableRange().start);
    EXPECT_FLOAT_EQ (f.control.fader.range.end, gain.getNormalisableRange().end);
    EXPECT_FALSE (f.control.fader.getVelocityBasedMode());
}

TEST (GainControlMetered, RightSideFollowsTheChannelCount)
{
    Fixture f;
    auto& c = f.control;
    EXPECT_EQ (c.rightMeter.reader->getTap(), &f.taps.getTap (1));

    f.taps.prepare ({ 48000.0, 64, 1 });
    // JUCE change messages are delivered later by the message loop, which does not run here, so
    // the callback is called by hand. With one channel the right side falls back to tap 0, and
    // with two it returns to tap 1.
    c.changeListenerCallback (&f.taps);
    EXPECT_EQ (c.rightMeter.reader->getTap(), &f.taps.getTap (0));
    EXPECT_EQ (c.rightClip.reader->getTap(), &f.taps.getTap (0));

    f.taps.prepare ({ 48000.0, 64, 2 });
    c.changeListenerCallback (&f.taps);
    EXPECT_EQ (c.rightMeter.reader->getTap(), &f.taps.getTap (1));
    EXPECT_EQ (c.rightClip.reader->getTap(), &f.taps.getTap (1));
    EXPECT_EQ (c.leftClip.reader->getTap(), &f.taps.getTap (0));
}

TEST (GainControlMetered, TapLevelsReachMetersLightsAndReadout)
{
    Fixture f;
    auto& c = f.control;
    c.setLeftOverageImage (zov_test::makeStrip ({ juce::Colours::black, juce::Colours::orange, juce::Colours::red }, 4, 4), 1);
    EXPECT_EQ (c.leftClip.painter.frameCount.load(), 3);

    f.taps.getTap (0).push (0.5f);
    f.taps.getTap (1).push (1.0f);
    // A tap shows a new peak from its next tick on.
    for (int i = 0; i < 2; ++i)
    {
        f.taps.getTap (0).tick();
        f.taps.getTap (1).tick();
    }

    // The meters show their own channels, while the readout shows the louder of the two: 1.0 is 0
    // dB, printed as "+0.0". State 0 is an unlit light and 2 a clipping one, so 0.5 leaves the
    // left light off.
    EXPECT_FLOAT_EQ (c.leftMeter.getLevel(), 0.5f);
    EXPECT_FLOAT_EQ (c.rightMeter.getLevel(), 1.0f);
    EXPECT_EQ (c.leftClip.state.load(), 0);
    EXPECT_EQ (c.rightClip.state.load(), 2);
    EXPECT_EQ (c.levelDisplay.getText(), "+0.0");
}

TEST (GainControlMetered, FaderClickClearsBothLightsButKeepsTheReadout)
{
    // Declared before the fixture so that the renderer still exists when the control is destroyed.
    zov_test::HeadlessMaster master;
    Fixture f;
    auto& c = f.control;
    c.addCachedAndMakeVisible (&master, &master, true);
    ASSERT_TRUE (c.fader.placed);

    // Levels are set on the parts directly, bypassing the taps, so no later tick can light them
    // again after the click.
    c.leftClip.setLevel (1.0f);
    c.rightClip.setLevel (1.5f);
    c.levelDisplay.setLevel (1.0f);

    // A placed fader is hidden behind its pass-through, so the click is sent there. One click on
    // the fader has to clear both lights, but the readout keeps its highest level.
    const auto e = zov_test::mouseEventAt (c.fader.passThrough, 10, 60);
    c.fader.passThrough.mouseDown (e);
    c.fader.passThrough.mouseUp (e);

    EXPECT_FALSE (c.leftClip.latched.load());
    EXPECT_FALSE (c.rightClip.latched.load());
    EXPECT_EQ (c.levelDisplay.getText(), "+0.0");
}
