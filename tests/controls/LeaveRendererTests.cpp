/*
 * Verifies that controls detach from the renderer during their own destruction. Each case builds a
 * control, places it in a headless window and destroys it while that window still exists, and a
 * recorder collects reports of controls that left too late. An empty list means the control
 * passed.
 */
#include "TestProcessor.h"
#include "../rendering/RenderTestSupport.h"
#include <gtest/gtest.h>

namespace
{
// Joins a headless window's renderer, is destroyed there and returns what was reported.
template <typename Make>
std::vector<std::string> joinAndDestroy (Make&& make)
{
    zov_test::HeadlessMaster master;
    const zov_test::LateLeaveRecorder recorder;

    {
        auto control = make();
        control->setBounds (0, 0, 60, 60);
        control->addCachedAndMakeVisible (&master, &master, true);
    }

    return recorder.reported;
}

TEST (LeaveRenderer, EveryDrawnLibraryControlLeavesTheRendererItself)
{
    zov_test::TestProcessor processor;
    zov::MultiChannelTaps<float> taps;
    juce::ValueTree tree ("TREE");
    const juce::Identifier property ("value");

    using Knob = zov::APVTSComponent<zov::FilmStrip::Slider>;
    using Fader = zov::APVTSComponent<zov::FilmStrip::FloatingImageSlider>;
    using TreeKnob = zov::ValueTreeSlider<zov::FilmStrip::Slider>;
    using Gain = zov::GainControlMetered<Fader>;

    // Each entry finishes its whole join and destroy cycle, with its own master and recorder,
    // before the next one starts, so a report belongs to the named control. The processor, taps
    // and tree are shared by reference and outlive all the controls. A new drawn control needs an
    // entry here to be covered.
    const std::vector<std::pair<const char*, std::vector<std::string>>> results {
        { "painted panel", joinAndDestroy ([] { return std::make_unique<zov::PaintedPanel> (juce::Colours::red, juce::Colours::white, 1.0f); }) },
        { "cached image", joinAndDestroy ([] { return std::make_unique<zov::CachedImage>(); }) },
        { "line drawer", joinAndDestroy ([] { return std::make_unique<zov::OpenGLLineDrawer>(); }) },
        { "film-strip knob", joinAndDestroy ([] { return std::make_unique<zov::FilmStrip::Slider>(); }) },
        { "floating fader", joinAndDestroy ([] { return std::make_unique<zov::FilmStrip::FloatingImageSlider>(); }) },
        { "peak indicator", joinAndDestroy ([] { return std::make_unique<zov::FilmStrip::PeakIndicator>(); }) },
        { "vector meter", joinAndDestroy ([] { return std::make_unique<zov::VectorMeter> ("meter"); }) },
        { "pop-up display", joinAndDestroy ([] { return std::make_unique<zov::PopUpDisplay>(); }) },
        { "parameter knob", joinAndDestroy ([&] { return std::make_unique<Knob> (&processor.parameters, "gain"); }) },
        { "parameter fader", joinAndDestroy ([&] { return std::make_unique<Fader> (&processor.parameters, "gain"); }) },
        { "tree knob", joinAndDestroy ([&] { return std::make_unique<TreeKnob> (tree, property); }) },
        { "gain control", joinAndDestroy ([&] { return std::make_unique<Gain> (taps, processor.parameters, "gain", nullptr); }) },
    };

    for (const auto& [what, reported] : results)
        EXPECT_TRUE (reported.empty()) << what << " left too late: " << (reported.empty() ? "" : reported.front());
}
} // namespace
