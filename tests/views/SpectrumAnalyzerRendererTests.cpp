/*
 * Drives the spectrum renderer by hand, without waiting for a timer, and checks its state flags
 * and the pixels it paints. Test noise goes into the processor's two analysers, a property on the
 * root tree selects the key-listening state, a tick decides whether a redraw is due, and a paint
 * into an image shows the result. The renderer, the analysers and the tree share one processor per
 * test, so a step inherits whatever the steps before it in the same test left behind.
 */
#include "ViewsTestSupport.h"

#include <editor/SpectrumAnalyzerRenderer.h>

namespace
{
constexpr double sampleRate = 48000.0;

struct SpectrumAnalyzerRendererTest : quillon_test::ProcessorFixture
{
    SpectrumAnalyzerRendererTest() { renderer.setBounds (0, 0, width, height); }

    // Each signal is 48000 / 2 = 24000 samples per channel, half a second. The output takes seed
    // 11 instead of the default 7, so it is separate noise and not a scaled copy of the input.
    void feedPinkNoise()
    {
        // The input loud, the output 30 dB quieter: the output's shape lies inside
        // the input's.
        const auto seconds = (int) sampleRate / 2;
        views_test::analyse (processor->inputAnalyser, views_test::makePinkNoise (2, seconds, 1.0f), sampleRate);
        views_test::analyse (processor->outputAnalyser, views_test::makePinkNoise (2, seconds, zov_test::fromDb (-30.0), 11), sampleRate);
    }

    static constexpr int width = 400, height = 200;
    // Built from the base fixture's processor, which therefore has to exist once the base is
    // constructed, and destroyed before it.
    SpectrumAnalyzerRenderer renderer { processor->rootTree, processor->inputAnalyser, processor->outputAnalyser };
};

TEST_F (SpectrumAnalyzerRendererTest, IsOpaqueAndPaintsTheProcessorsAnalysers)
{
    EXPECT_TRUE (renderer.isOpaque());
    // Comparing addresses shows that the renderer reads the processor's own analysers, not copies.
    EXPECT_EQ (renderer.inputAnalyser, &processor->inputAnalyser);
    EXPECT_EQ (renderer.outputAnalyser, &processor->outputAnalyser);
    EXPECT_FALSE (renderer.isKeyListening.load());
}

TEST_F (SpectrumAnalyzerRendererTest, AnalysersFollowTheRenderersSize)
{
    for (const auto& size : { juce::Rectangle<int> (30, 40, 400, 200), juce::Rectangle<int> (0, 0, 699, 424), juce::Rectangle<int> (5, 5, 10, 10) })
    {
        renderer.setBounds (size);
        // The analysers work in the renderer's local coordinates, so a renderer at (30, 40) still
        // gives them an origin of (0, 0).
        EXPECT_EQ (processor->inputAnalyser.getBounds(), size.withZeroOrigin());
        EXPECT_EQ (processor->outputAnalyser.getBounds(), size.withZeroOrigin());
    }
}

TEST_F (SpectrumAnalyzerRendererTest, OutputColourFollowsKeyListening)
{
    struct Step
    {
        int keyListenBand;
        juce::Colour colour;
    };

    // Band 0 counts as key-listening, so a plain non-zero test would fail here. Returning to none
    // twice shows that the colour switches back as well.
    for (const auto& step : { Step { 2, juce::Colour (0xffdaa520) }, Step { Bands::none, juce::Colour (0x6600ffff) },
                              Step { 0, juce::Colour (0xffdaa520) }, Step { 4, juce::Colour (0xffdaa520) },
                              Step { Bands::none, juce::Colour (0x6600ffff) } })
    {
        processor->rootTree.setProperty (keyListenBandIdt, step.keyListenBand, nullptr);
        EXPECT_EQ (renderer.getOutputColour(), step.colour) << step.keyListenBand;
    }

    // Other properties leave it alone.
    processor->rootTree.setProperty (keyListenBandIdt, 1, nullptr);
    // Band 1 was set first because the steps above end on none; the flag has to be true for these
    // changes to be able to disturb it.
    processor->rootTree.setProperty (currentBandIndexIdt, 3, nullptr);
    processor->rootTree.setProperty (limiterStateIdt, 2, nullptr);
    EXPECT_TRUE (renderer.isKeyListening.load());
}

TEST_F (SpectrumAnalyzerRendererTest, FillsItsWholeAreaBeforePainting)
{
    // Opaque components get no background from JUCE: without spectra every pixel
    // must still be painted, here black as the backdrop behind it.
    const auto image = views_test::paintOver (renderer, juce::Colours::magenta);

    // Any pixel left unpainted would show the magenta underneath.
    for (int y = 0; y < height; y += 9)
        for (int x = 0; x < width; x += 9)
            ASSERT_EQ (image.getPixelAt (x, y), juce::Colour (0xff000000)) << x << ", " << y;
}

TEST_F (SpectrumAnalyzerRendererTest, DrawsTheOutputSpectrumOverTheInputSpectrum)
{
    feedPinkNoise();

    struct Case
    {
        int keyListenBand;
        bool redAboveBlue; // goldenrod while key-listening, cyan otherwise
    };

    for (const auto& c : { Case { Bands::none, false }, Case { 2, true }, Case { Bands::none, false } })
    {
        SCOPED_TRACE (c.keyListenBand);
        processor->rootTree.setProperty (keyListenBandIdt, c.keyListenBand, nullptr);
        renderer.timerCallback();
        const auto image = views_test::paintOver (renderer, juce::Colours::magenta);

        // Columns across the spectrum, from 80 Hz to 10 kHz.
        for (const auto hz : { 80.0, 500.0, 2000.0, 10000.0 })
        {
            SCOPED_TRACE (hz);
            // Ten octaves from 20 Hz span the width, 40 pixels each: 80 Hz is two octaves up, so x
            // = 80, and 10 kHz lands on x = 358.
            const auto x = (int) (width / 10.0 * std::log2 (hz / 20.0));

            // Above the input's curve the black background, then the input's solid
            // grey alone, then at the bottom the output's gradient over it.
            EXPECT_EQ (image.getPixelAt (x, 1), juce::Colour (0xff000000));

            // Stays -1 if the column holds no pure input grey; otherwise it is the topmost such
            // row.
            int firstGrey = -1;
            for (int y = 0; y < height && firstGrey < 0; ++y)
                if (image.getPixelAt (x, y) == juce::Colour (0xff555555))
                    firstGrey = y;

            ASSERT_GE (firstGrey, 0) << "the input spectrum shows above the output spectrum";

            const auto bottom = image.getPixelAt (x, height - 3);
            EXPECT_NE (bottom, juce::Colour (0xff555555));
            // The grey below has equal red and blue, so the tint drawn over it decides: goldenrod
            // has red 218 against blue 32, cyan has red 0 against blue 255.
            EXPECT_EQ (bottom.getRed() > bottom.getBlue(), c.redAboveBlue) << bottom.toDisplayString (true);
        }
    }
}
TEST_F (SpectrumAnalyzerRendererTest, TheTickAsksForARedrawOnlyWhileTheCurvesChange)
{
    const auto tickAsks = [this]
    {
        // Cleared first, so the result reflects this tick alone and not an earlier request.
        renderer.repaintRequested = false;
        renderer.timerCallback();
        return renderer.repaintRequested.load();
    };
    const auto paint = [this] { views_test::paintOver (renderer, juce::Colours::black); };

    paint();
    EXPECT_FALSE (tickAsks()) << "silence, drawn once";

    feedPinkNoise();
    EXPECT_TRUE (tickAsks()) << "new spectra";
    paint();
    EXPECT_FALSE (tickAsks()) << "a rising curve reaches its spectrum in one paint";

    // Silence empties the averages: the curves sink a little with every paint.
    juce::AudioBuffer<float> silence (2, (int) sampleRate / 2);
    // A new AudioBuffer's samples are uninitialised, so silence has to be written explicitly.
    silence.clear();
    views_test::analyse (processor->inputAnalyser, silence, sampleRate);
    views_test::analyse (processor->outputAnalyser, silence, sampleRate);

    int paints = 0;

    // Ticks and paints must alternate, since it is painting that moves the curves. The cap of 200
    // paints turns curves that never rest into a failed check below instead of an endless loop.
    for (; paints < height && tickAsks(); ++paints)
        paint();

    EXPECT_GT (paints, 1) << "the curves sink over several frames";
    EXPECT_LT (paints, height) << "and then rest";

    processor->rootTree.setProperty (keyListenBandIdt, 2, nullptr);
    // The loop's last tick left the flag false and no tick follows, so the property change itself
    // must have raised it.
    EXPECT_TRUE (renderer.repaintRequested.load()) << "the output's colour changed";
}
} // namespace
