#include "EditorHostSupport.h"
#include "EditorWindow.h"
#include "HostAudioThread.h"
#include "PluginHost.h"
#include "ScreenPixels.h"
#include "../support/MessageLoop.h"
#include "../support/ResidentMemory.h"
#include "../support/ScreenFiles.h"

#include <gtest/gtest.h>

// The plug-in's editor in a host window: on a virtual display with software OpenGL
// (DISPLAY=$(scripts/xvfb.sh) LIBGL_ALWAYS_SOFTWARE=1), where the editor draws in
// software as on any software rasteriser (the OpenGL window is tested in-process).
// Screenshots for a person to look at go to build/screenshots/.
#define REQUIRE_DISPLAY()                                                         \
    if (! quillon_host::haveDisplay())                                            \
        GTEST_SKIP() << "needs an X display: DISPLAY=$(scripts/xvfb.sh)";

namespace
{
using namespace quillon_host;

// The content is 1093 x 560; the window is that times the zoom, rounded outwards.
constexpr int baseWidth = 1093, baseHeight = 560;

/** Share of the pixels in image that are not (nearly) black: a window that never
    drew, or that still shows its black rescaling pane, is black. */
double litShare (const juce::Image& image)
{
    if (! image.isValid())
        return 0.0;

    int lit = 0, total = 0;

    for (int y = 0; y < image.getHeight(); y += 4)
        for (int x = 0; x < image.getWidth(); x += 4, ++total)
            if (image.getPixelAt (x, y).getPerceivedBrightness() > 0.08f)
                ++lit;

    return total > 0 ? (double) lit / total : 0.0;
}

/** What the screen shows in area, or an invalid image. */
juce::Image readScreen (juce::Rectangle<int> area)
{
    const auto pixels = readScreenPixels (area.getX(), area.getY(), area.getWidth(), area.getHeight());

    if (pixels.empty())
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            data.setPixelColour (x, y, juce::Colour (0xff000000u | pixels[(size_t) (y * area.getWidth() + x)]));

    return image;
}

/** Photographs the window until its far corner shows the editor (a zoomed window's
    frames may lag its new size for a moment) or timeoutMs passes; the last picture. */
juce::Image photographOnceDrawn (const EditorWindow& window, juce::uint32 timeoutMs)
{
    const auto area = window.getScreenBounds();
    const auto farCorner = juce::Rectangle<int> (area.getWidth() / 2, area.getHeight() / 2, area.getWidth() / 2, area.getHeight() / 2);
    const auto deadline = juce::Time::getMillisecondCounter() + timeoutMs;
    juce::Image image;

    do
    {
        image = readScreen (area);

        if (image.isValid() && litShare (image.getClippedImage (farCorner)) > 0.3)
            break;

        zov_test::pumpMessages (50);
    }
    while (juce::Time::getMillisecondCounter() < deadline);

    return image;
}

struct Shot
{
    const char* file;
    juce::var storedScale;
    int keyListenBand;
    int width, height;
};

void openAndPhotograph (const Shot& shot)
{
    SCOPED_TRACE (shot.file);
    storeEditorScale (shot.storedScale);

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    if (shot.keyListenBand >= 0)
    {
        const auto state = stateKeyListeningBand (*instance, shot.keyListenBand);
        ASSERT_GT (state.getSize(), 0u);
        instance->setStateInformation (state.getData(), (int) state.getSize());
    }

    const HostAudioThread audio (*instance, 48000.0, 512);

    {
        EditorWindow window (*instance);
        ASSERT_NE (window.get(), nullptr);
        EXPECT_EQ (dynamic_cast<juce::GenericAudioProcessorEditor*> (window.get()), nullptr);

        window.settle();
        EXPECT_EQ (window.get()->getWidth(), shot.width);
        EXPECT_EQ (window.get()->getHeight(), shot.height);

        const auto area = window.getScreenBounds();
        const auto farCorner = juce::Rectangle<int> (area.getWidth() / 2, area.getHeight() / 2, area.getWidth() / 2, area.getHeight() / 2);
        const auto image = photographOnceDrawn (window, 10000);
        const auto file = zov_test::saveScreenshot (shot.file, image);

        if (! image.isValid())
        {
            ADD_FAILURE() << "no screenshot of " << area.toString() << " (is it wholly on the screen?)";
            return;
        }

        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
        EXPECT_EQ (image.getBounds().withZeroOrigin(), area.withZeroOrigin()) << "the whole window is on the screen";
        EXPECT_GT (litShare (image), 0.3) << "the editor drew its frames: " << file.getFullPathName();
        EXPECT_GT (litShare (image.getClippedImage (farCorner)), 0.3) << "frames fill the whole window: " << file.getFullPathName();
    }

    EXPECT_GT (audio.getBlocksProcessed(), 0);
}

TEST (EditorInHost, OpensAtTheStoredZoomAndKeyListened)
{
    REQUIRE_DISPLAY();

    const Shot shots[] {
        { "editor-100.png", juce::var(), -1, baseWidth, baseHeight },
        { "editor-150.png", 150, -1, 1640, 840 },
        { "editor-keylisten.png", 100, 2, baseWidth, baseHeight },
    };

    // The window opens at the screen's top left; one larger than the screen cannot
    // be photographed whole there.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    juce::StringArray tooLarge;

    for (const auto& shot : shots)
    {
        if (screen.contains (juce::Rectangle<int> (shot.width, shot.height)))
            openAndPhotograph (shot);
        else
            tooLarge.add (juce::String (shot.file) + " (" + juce::String (shot.width) + " x " + juce::String (shot.height) + ")");
    }

    storeEditorScale (juce::var());

    if (! tooLarge.isEmpty())
        GTEST_SKIP() << "the screen " << screen.toString() << " is too small for " << tooLarge.joinIntoString (", ");
}

/** Opens and closes the editor again and again while audio runs, each window open
    for at least openMilliseconds and, with untilDrawn, until it shows the editor; the
    memory in use after the first and the last close, once the allocator has returned
    freed pages. */
struct OpeningsResult
{
    double growthMiB = 0.0;
    int blocksProcessed = 0;
};

OpeningsResult openAndCloseRepeatedly (int openings, int openMilliseconds, bool untilDrawn)
{
    storeEditorScale (juce::var());

    zov_test::useOneHeapThatReturnsLargeBlocks();

    auto instance = createInstance();

    if (instance == nullptr)
        return {};

    const HostAudioThread audio (*instance, 48000.0, 64);
    juce::int64 afterFirst = 0;

    for (int i = 0; i < openings; ++i)
    {
        {
            EditorWindow window (*instance, { 40, 40 });
            EXPECT_NE (window.get(), nullptr) << "opening " << i;
            zov_test::pumpMessages (openMilliseconds);

            if (untilDrawn)
            {
                EXPECT_GT (litShare (photographOnceDrawn (window, 20000)), 0.3) << "opening " << i << " never drew";
            }
        }

        zov_test::pumpMessages (50);

        if (i == 0)
            afterFirst = zov_test::residentBytesInUse();
    }

    zov_test::pumpMessages (300);
    const auto afterLast = zov_test::residentBytesInUse();
    const auto growth = (double) (afterLast - afterFirst) / (1024.0 * 1024.0);

    std::cout << openings << " openings of " << openMilliseconds << " ms: resident after the first close "
              << afterFirst / (1024 * 1024) << " MiB, after the last " << afterLast / (1024 * 1024) << " MiB\n";

    return { growth, audio.getBlocksProcessed() };
}

TEST (EditorInHost, OpensAndClosesFiftyTimesWhileAudioRunsWithoutGrowing)
{
    REQUIRE_DISPLAY();

    // Each window stays a while (briefly, as a user flicking through plug-in windows
    // does, and longer) and until it has drawn, however long a busy machine takes.
    for (const auto openMilliseconds : { 100, 400 })
    {
        SCOPED_TRACE (openMilliseconds);
        const auto result = openAndCloseRepeatedly (50, openMilliseconds, true);

        EXPECT_LT (result.growthMiB, 16.0) << "memory kept by 49 more openings of " << openMilliseconds << " ms";
        EXPECT_GT (result.blocksProcessed, 0);
    }
}

TEST (EditorInHost, ClosingAtOnceAfterOpeningNeitherHangsNorGrows)
{
    REQUIRE_DISPLAY();

    // Closed before it could draw (an OpenGL context would still be being created):
    // the window's buffers must go with it all the same.
    const auto result = openAndCloseRepeatedly (50, 20, false);

    EXPECT_LT (result.growthMiB, 16.0) << "memory kept by 49 more openings of 20 ms";
    EXPECT_GT (result.blocksProcessed, 0);
}
} // namespace
