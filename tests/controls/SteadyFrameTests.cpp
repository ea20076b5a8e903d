#include "../rendering/StandInWindow.h"
#include "../rendering/FrameAllocationProbe.h"
#include "TestProcessor.h"
#include "ControlTestSupport.h"
#include <gtest/gtest.h>

using zov_test::StandInWindow;

namespace
{
bool live (juce::Component& c)
{
    auto* cached = dynamic_cast<zov::CachedImageComponent<juce::Component, false, int>*> (&c);
    return cached == nullptr || cached->openGLContextLive.load();
}
} // namespace

// An open editor keeps drawing frames on the render thread for as long as it is open:
// once every component is drawn, a frame must not touch the heap, or the audio side
// of a host shares its allocator with a thread that never rests.
TEST (SteadyFrames, ToolkitComponentsAllocateNothingOnTheRenderThread)
{
    REQUIRE_DISPLAY();

    zov_test::TestProcessor processor;
    zov::MultiChannelTaps<float> taps;
    zov_test::FrameAllocationProbe probe;
    StandInWindow w (280, 200);
    probe.watch (w.windowContext);

    using Gain = zov::GainControlMetered<zov::APVTSComponent<zov::FilmStrip::FloatingImageSlider>>;
    w.add (std::make_unique<zov::PaintedPanel> (juce::Colour (0xff303030), juce::Colours::transparentBlack, 1.0f), { 0, 0, 280, 200 });
    auto& left = w.add (std::make_unique<zov::VectorMeter> ("left"), { 10, 10, 14, 180 });
    auto& right = w.add (std::make_unique<zov::VectorMeter> ("right"), { 28, 10, 14, 180 });
    auto& gain = w.add (std::make_unique<Gain> (taps, processor.parameters, "gain", nullptr), { 50, 10, 60, 180 });

    auto& knob = w.add (std::make_unique<zov::FilmStrip::Slider>(), { 120, 10, 50, 50 });
    knob.setRange (0.0, 1.0, 0.0);
    knob.setImage (zov_test::makeStrip ({ juce::Colours::red, juce::Colours::lime, juce::Colours::blue }, 50, 50), 3);
    knob.setValue (0.5, juce::sendNotificationSync);

    w.add (std::make_unique<zov::CachedImage>(), { 180, 10, 50, 50 })
        .setImage (zov_test::solidImage (juce::Colours::orange, 10, 10), juce::RectanglePlacement::stretchToFit);

    auto& drawer = w.add (std::make_unique<zov::OpenGLLineDrawer>(), { 120, 80, 150, 110 });
    drawer.clearPaths();

    for (const auto y : { 20.0f, 60.0f, 100.0f })
    {
        juce::Path p;
        p.startNewSubPath (0, y);
        p.lineTo (75, y - 15);
        p.lineTo (150, y);
        drawer.pushPath (zov::RenderedPath (p, 3, 0, juce::Colours::white, 0.004f, 0.01f));
    }

    drawer.publishPaths();

    w.open();
    w.settle ([&]
    {
        return std::all_of (w.owned.begin(), w.owned.end(), [] (auto& c) { return live (*c); })
            && live (gain.leftMeter) && live (gain.rightMeter) && live (gain.fader.thumb);
    });

    // The meters move all the time, through every zone; the gain stage's taps hold their levels.
    int step = 0;
    const auto feedFor = [&] (std::size_t frames)
    {
        const auto target = probe.frames.load() + frames;
        return zov_test::pumpMessagesUntil ([&]
        {
            const auto level = (float) (++step % 50) / 49.0f;
            left.setLevel (level);
            right.setLevel (1.0f - level);
            taps.getTap (0).push (0.5f);
            taps.getTap (1).push (0.7f);
            return probe.frames.load() >= target;
        }, 10000);
    };

    // Warm-up: first uploads, the level readout's first text, the driver's first programs.
    ASSERT_TRUE (feedFor (60));

    probe.start();
    ASSERT_TRUE (feedFor (60));
    probe.stop();

    EXPECT_EQ (probe.allocations.load(), 0u)
        << "over " << probe.countedFrames.load() << " frames; the worst frame made " << probe.worstFrame.load();
}
