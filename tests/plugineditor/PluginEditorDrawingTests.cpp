#include "PluginEditorFixture.h"
#include "../rendering/StandInWindow.h"
#include "../support/ScreenFiles.h"
#include "../support/WindowDrawing.h"

namespace
{
using quillon_test::PluginEditorFixture;
using zov::RendererProbe::WindowDrawing;

// The editor drawn through OpenGL and drawn in software (as on a software rasteriser),
// each read back from the screen at the same place and zoom.
struct PluginEditorDrawing : PluginEditorFixture
{
    void SetUp() override
    {
        PluginEditorFixture::SetUp();
        prepare();
    }

    /** The editor's window as the screen shows it once it has come to rest. */
    juce::Image shoot (WindowDrawing drawing, float scale)
    {
        const zov_test::WindowDrawingScope scope (drawing);
        // Away from the window: a band under the pointer lights up.
        juce::Desktop::setMousePosition ({ 5, 5 });
        auto& e = openEditorOnDesktop();

        const auto shown = [&e] { return e.isShowing() && ! e.blackPane->isVisible(); };
        EXPECT_TRUE (zov_test::pumpMessagesUntil (shown, 15000)) << "the editor never showed its content";

        if (scale != 1.0f)
        {
            e.setScaleFactor (scale);
            EXPECT_TRUE (zov_test::pumpMessagesUntil (shown, 15000)) << "the rescale never ended";
        }

        // Controls moved after the editor opened (faders' thumbs float to their values).
        for (const auto& id : { ParameterIDs::inputGain, ParameterIDs::outputGain })
            if (auto* p = processor->parameters.getParameter (id))
                p->setValueNotifyingHost (p->convertTo0to1 (-18.0f));

        EXPECT_TRUE (zov_test::pumpMessagesUntil ([&e] { return e.inputGainControl.fader.getValue() < -17.0 && e.outputGainControl.fader.getValue() < -17.0; }, 5000));

        if (e.windowContext.drawsInSoftware())
            zov_test::pumpMessages (500);
        else
            EXPECT_TRUE (zov_test::waitForRest (e.windowContext)) << "the OpenGL frames never came to rest";

        auto image = zov_test::grabScreenArea (e.getScreenBounds());

        for (const auto& id : { ParameterIDs::inputGain, ParameterIDs::outputGain })
            if (auto* p = processor->parameters.getParameter (id))
                p->setValueNotifyingHost (p->getDefaultValue());

        editor.reset();
        zov_test::pumpMessages (100);
        return image;
    }
};

/** Share of the pixels whose colour differs by more than tolerance in some channel. */
double differingShare (const juce::Image& a, const juce::Image& b, int tolerance)
{
    int differing = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! zov_test::looksLike (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                ++differing;

    return (double) differing / (double) (a.getWidth() * a.getHeight());
}

TEST_F (PluginEditorDrawing, SoftwareDrawingShowsWhatOpenGLFramesShow)
{
    REQUIRE_DISPLAY();
    REQUIRE_SCREEN_AREA (juce::Rectangle<int> (40, 40, 1640, 840));

    for (const auto& [scale, percent] : { std::pair { 1.0f, 100 }, std::pair { 1.5f, 150 } })
    {
        const auto openGL = shoot (WindowDrawing::openGL, scale);
        const auto software = shoot (WindowDrawing::software, scale);
        const auto name = "editor-" + juce::String (percent);
        zov_test::saveScreenshot (name + "-opengl.png", openGL);
        zov_test::saveScreenshot (name + "-software.png", software);

        ASSERT_TRUE (openGL.isValid() && software.isValid());
        ASSERT_EQ (openGL.getBounds(), software.getBounds()) << percent;

        // Film strips, artwork and text are the same pictures either way: at 100 % the
        // two match pixel for pixel, zoomed only a few resampled edges differ (0.002 %).
        // Two faders' thumbs left at their old places differ in 0.13 % at 100 %.
        EXPECT_LT (differingShare (openGL, software, 48), 0.0003) << percent << " %";
    }
}
} // namespace
