#include "ViewsTestSupport.h"
#include "../rendering/StandInWindow.h"

#include <editor/LimiterDropdown.h>
#include <editor/QbxFilterPlotter.h>
#include <editor/SpectrumAnalyzerRenderer.h>
#include <editor/SpectrumGlass.h>

using zov_test::StandInWindow;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int listenedBand = 3;
// The editor's band area and limiter selector at its base size.
const juce::Rectangle<int> bandArea { 59, 56, 699, 480 };
const juce::Rectangle<int> keyListenBandArea { 59, 56, 699, 424 };
const juce::Rectangle<int> limiterArea { 652, 66, 95, 32 };

// The band area's layers from back to front, as the editor stacks them.
struct BandAreaScene
{
    BandAreaScene (QuillonAudioProcessor& p, StandInWindow& w) : processor (p), window (w)
    {
        w.add (std::make_unique<zov::PaintedPanel> (juce::Colour (0xff000000), juce::Colour (0x00ffffff), 1.0f), bandArea);

        analyserView.addCachedAndMakeVisible (&w.content, &w, true);
        glass.setInterceptsMouseClicks (false, false);
        glass.addCachedAndMakeVisible (&w.content, &w, true);
        w.content.addAndMakeVisible (limiter);
        limiter.setBounds (limiterArea);

        plot = &w.add (std::make_unique<QbxFilterPlotter> (p.rootTree), bandArea);
        plot->plotter.frequencyRange = p.parameters.getParameterRange (cutoffNames[0]);
        plot->plotter.gainRange = p.parameters.getParameterRange (ParameterIDs::ofBand (0, ParameterIDs::bandGain));

        for (auto* band : p.bands)
            plot->addBand (band);

        layOut (bandArea);
        p.resendStateForEditor();
    }

    void layOut (juce::Rectangle<int> area)
    {
        window.owned.front()->setBounds (area);
        analyserView.setBounds (area);
        glass.setBounds (area);
        plot->setBounds (area);
    }

    quillon_test::EditorLook look;
    QuillonAudioProcessor& processor;
    StandInWindow& window;
    SpectrumAnalyzerRenderer analyserView { processor.rootTree, processor.inputAnalyser, processor.outputAnalyser };
    SpectrumGlass glass;
    LimiterDropdown limiter { processor.rootTree, processor.outputPeakTap };
    QbxFilterPlotter* plot = nullptr;
};

struct BandAreaWindowTest : quillon_test::ProcessorFixture
{
    void TearDown() override
    {
        scene.reset();
        window.reset();
        ProcessorFixture::TearDown();
    }

    /** Half a second of pink noise through the processor, then waits until both
        analysers have taken all of it. */
    void feedPinkNoise()
    {
        auto noise = views_test::makePinkNoise (2, (int) sampleRate / 2, 0.7f);
        process (noise);

        ASSERT_TRUE (zov_test::pumpMessagesUntil ([this]
        {
            return processor->inputAnalyser.processing.getNumQueuedSamples() < FFTProcessing::fftSize
                && processor->outputAnalyser.processing.getNumQueuedSamples() < FFTProcessing::fftSize;
        }, 10000));
    }

    /** The window as the screen shows it, saved under the build folder. */
    juce::Image screenshot (const juce::String& name)
    {
        window->waitForFrames (10);
        zov_test::pumpMessages (100);
        window->waitForFrames (4);

        const auto image = quillon_test::grabArea (window->getScreenBounds());
        EXPECT_TRUE (image.isValid());
        EXPECT_TRUE (quillon_test::saveScreenshot (name, image).existsAsFile());
        return image;
    }

    /** The response line's y for a frequency over the area, from the band's response. */
    float lineY (int band, double hz, juce::Rectangle<int> area)
    {
        auto& plotter = scene->plot->plotter;
        const double frequency[] = { hz };
        double magnitude[] = { 1.0 }, scratch[] = { 0.0 };
        for (int f = 0; f < 2; ++f)
            processor->bands[band]->getDetectorFilter (f).responseFunction (frequency, magnitude, scratch, 1);
        return (float) area.getY() + (1.0f - plotter.gainFunction ((float) magnitude[0], plotter.gainRange)) * (float) area.getHeight();
    }

    int xOf (double hz, juce::Rectangle<int> area)
    {
        return area.getX() + (int) (scene->plot->plotter.frequencyRange.convertTo0to1 ((float) hz) * (float) area.getWidth());
    }

    /** The brightest pixel of a short vertical run around y. */
    static float brightestAround (const juce::Image& image, int x, float y)
    {
        float best = 0.0f;
        for (int dy = -2; dy <= 2; ++dy)
            best = juce::jmax (best, image.getPixelAt (x, juce::roundToInt (y) + dy).getBrightness());
        return best;
    }

    std::unique_ptr<StandInWindow> window;
    std::unique_ptr<BandAreaScene> scene;
};

TEST_F (BandAreaWindowTest, SpectraUnderTheGlassAndTheResponseLineWhileKeyListening)
{
    REQUIRE_DISPLAY();
    const juce::Rectangle<int> windowArea { 40, 40, 820, 560 };
    REQUIRE_SCREEN_AREA (windowArea);

    window = std::make_unique<StandInWindow> (windowArea.getWidth(), windowArea.getHeight());
    scene = std::make_unique<BandAreaScene> (*processor, *window);
    // Band 3 lowered: the output falls short of the input between 350 and 1500 Hz.
    set (ParameterIDs::ofBand (2, ParameterIDs::bandGain), -30.0f);
    processor->rootTree.setProperty (limiterStateIdt, 2, nullptr);
    prepare (sampleRate);
    window->open (windowArea.getTopLeft());
    window->settle ([this] { return scene->plot->openGLContextLive.load(); });

    feedPinkNoise();
    const auto normal = screenshot ("band-area.png");

    // The band panel keeps the key-listened band on the displayed one; the editor
    // makes the band area shorter for the source panel.
    processor->rootTree.setProperty (currentBandIndexIdt, listenedBand, nullptr);
    processor->rootTree.setProperty (keyListenBandIdt, listenedBand, nullptr);
    scene->layOut (keyListenBandArea);
    feedPinkNoise();
    // The drawn spectra sink by a few pixels per redraw: let the output settle on
    // the band's listen signal.
    zov_test::pumpMessages (5000);
    const auto listening = screenshot ("band-area-key-listen.png");

    // Band 4's detector passes 1500 .. 7000 Hz: there the line runs near 0 dB, at
    // half the height, high above the pink noise's spectra under the glass.
    for (const auto hz : { 2500.0, 3200.0, 4500.0 })
    {
        SCOPED_TRACE (hz);
        const auto x = xOf (hz, keyListenBandArea);
        const auto y = lineY (listenedBand, hz, keyListenBandArea);
        EXPECT_NEAR (y, keyListenBandArea.getCentreY(), 12.0f);
        EXPECT_GT (brightestAround (listening, x, y), 0.5f) << "the white line while key-listening";
        EXPECT_LT (brightestAround (normal, x, y), 0.25f) << "no line without key-listening";
    }

    // Both spectra show under the glass: down a column in the lowered band, first
    // the dark glass, then the input's grey, then the output's cyan or goldenrod.
    struct Shot
    {
        const juce::Image* image;
        juce::Rectangle<int> area;
        bool goldenrod;
    };

    for (const auto& shot : { Shot { &normal, bandArea, false }, Shot { &listening, keyListenBandArea, true } })
    {
        SCOPED_TRACE (shot.goldenrod ? "key-listening" : "normal");
        const auto x = xOf (700.0, shot.area);
        const auto tinted = [&] (juce::Colour c)
        {
            return shot.goldenrod ? c.getRed() > c.getBlue() + 20 : c.getBlue() > c.getRed() + 20;
        };

        int input = -1, output = -1;
        for (int y = shot.area.getY() + 5; y < shot.area.getBottom() - 2 && output < 0; ++y)
        {
            const auto c = shot.image->getPixelAt (x, y);
            if (input < 0 && c.getBrightness() > 0.25f)
                input = y;
            if (input >= 0 && tinted (c))
                output = y;
        }

        EXPECT_GT (input, shot.area.getY() + 5) << "dark glass above the spectra";
        EXPECT_GT (output, input + 10) << "the input's grey shows above the output";
    }
}
} // namespace
