#include "EditorFixture.h"
#include "ScreenshotSupport.h"

#include <editor/MultiBandInterface.h>
#include <editor/Panel.h>

namespace
{
/** The band interface beside the band panel, as they sit in the editor's content. */
struct BandEditingView : juce::Component
{
    BandEditingView (QuillonAudioProcessor& p)
        : bandInterface (p.parameters, p.rootTree, p.bandSignalTaps),
          panel (p.parameters, p.rootTree)
    {
        addAndMakeVisible (bandInterface);
        addAndMakeVisible (panel);
        setSize (1000, 520);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202226)); }

    void resized() override
    {
        bandInterface.setBounds (8, 8, 700, 420);
        panel.setBounds (716, 8, 275, 504);
    }

    MultiBandInterface bandInterface;
    Panel panel;
};

TEST (BandScreenshot, BandInterfaceAndPanelForBandThree)
{
    REQUIRE_EDITOR_DISPLAY();

    const quillon_test::EditorLook look;
    zov_test::TemporaryFolder settings { "quillon_screenshot" };
    auto processor = std::make_unique<QuillonAudioProcessor> (settings.get());
    auto view = std::make_unique<BandEditingView> (*processor);
    processor->resendStateForEditor();

    auto& root = processor->rootTree;
    auto set = [&] (const juce::String& id, float v)
    {
        auto* p = processor->parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    };

    // Band number 3 (index 2) on display, with some life in the other bands.
    root.setProperty (currentBandIndexIdt, 2, nullptr);
    set ("3_gain", 4.5f);
    set ("3_ratio", 6.0f);
    set ("3_threshold", -24.0f);
    set ("1_gain", -6.0f);
    set ("5_gain", 3.0f);
    set ("4_mute", 1.0f);
    set ("2_bypass", 1.0f);
    const float reductions[] { -3.0f, -1.5f, -9.0f, 0.0f, -4.0f };
    for (int b = 0; b < Bands::count; ++b)
    {
        auto& tap = processor->bands[b]->getGainReductionTap();
        tap.publish (reductions[b]);
        tap.tick();
    }

    {
        // Other window tests share the display, so the picture is what the window paints
        // rather than a grab of the screen, which another window might cover.
        const quillon_test::TestWindow window (*view, { 560, 440, view->getWidth(), view->getHeight() });
        juce::SharedResourcePointer<zov::APVTSAttachment::Manager> attachments;
        attachments->tick();
        zov_test::pumpMessages (300);
        const auto shot = view->createComponentSnapshot (view->getLocalBounds());

        const auto file = quillon_test::saveScreenshot ("band_interface_and_panel_band3.png", shot);
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
        EXPECT_EQ (shot.getWidth(), view->getWidth());
    }

    // The window has left the desktop; the view goes before the processor it shows.
    view.reset();
    processor.reset();
}
} // namespace
