/*
 * Opens real windows and checks what reaches the screen: captured pixels show the panel or the
 * black cover, and the frame counter shows when drawing happens. Waits for the render thread pump
 * the message loop, while the black-frame wait runs on the manual clock and ends through an
 * explicit tick. TestEditor counts non-blank frames, so its counter stands still while the window
 * is blank.
 */
#include "../rendering/StandInWindow.h"
#include "EditorTestSupport.h"

using zov_test::TestEditor;

namespace
{
// Has to match the colour of TestEditor's panel, which the captures are compared with.
const auto panelColour = juce::Colour (0xff2060a0);

std::unique_ptr<TestEditor> openWindow (juce::AudioProcessor& processor, zov_test::ManualClock& clock, juce::Point<int> position)
{
    auto editor = std::make_unique<TestEditor> (processor, clock, 200, 120);
    editor->setTopLeftPosition (position);
    editor->addToDesktop (0);
    editor->setVisible (true);
    // Attached after the editor is on the desktop and visible, when it has a native window.
    editor->windowContext.attachTo (*editor);
    return editor;
}

// Frames follow changes: the panel is marked changed until n more frames were drawn.
bool framesAdvance (TestEditor& editor, int n)
{
    const auto target = editor.frames.load() + n;

    return zov_test::pumpMessagesUntil ([&]
    {
        // Marked again on each poll: one change gives a frame or two, so a single mark could leave
        // a larger n unreached.
        editor.panel.signalPaint (true);
        return editor.frames.load() >= target;
    }, 5000);
}

int framesDuring (TestEditor& editor, int milliseconds)
{
    const auto before = editor.frames.load();
    zov_test::pumpMessages (milliseconds);
    return editor.frames.load() - before;
}

juce::Colour screenPixel (const juce::Image& screen, TestEditor& editor, juce::Point<int> local)
{
    const auto p = editor.getScreenPosition() + local;
    return screen.getPixelAt (p.x, p.y);
}

// Under a loaded machine a capture can precede the frame asked for: keep capturing
// after further frames until a generous deadline.
bool showsColourAt (TestEditor& editor, juce::Point<int> local, juce::Colour colour)
{
    constexpr double deadlineMs = 20000.0;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    // The first capture happens whatever the deadline says; later ones wait for frames first.
    for (bool first = true; first || juce::Time::getMillisecondCounterHiRes() - start < deadlineMs; first = false)
    {
        // During a blank the counter doesn't move, so this wait runs to its 5 s limit. Its result
        // is ignored because the pixel decides.
        if (! first)
            framesAdvance (editor, 6);

        const auto screen = zov_test::grabScreen();

        if (screen.isValid() && zov_test::looksLike (screenPixel (screen, editor, local), colour))
            return true;
    }

    return false;
}

TEST (EditorWindow, ZoomedEditorsShowTheirFramesAgainAfterTheBlackWait)
{
    REQUIRE_DISPLAY();

    zov_test::StubProcessor processor;
    zov_test::ManualClock clock;
    auto first = openWindow (processor, clock, { 40, 40 });
    // Zoomed to 300 x 180, the first window ends at y = 40 + 180 = 220, above the second at 260,
    // so neither hides the other.
    auto second = openWindow (processor, clock, { 40, 260 });

    for (auto* e : { first.get(), second.get() })
    {
        ASSERT_TRUE (zov_test::pumpMessagesUntil ([e] { return e->panel.openGLContextLive.load(); }, 10000));
        e->resized();
        // 300 ms is past the quarter-second wait that resized() has just restarted.
        clock.now += 300;
        e->resizeEndActions.tick();
        ASSERT_FALSE (e->windowContext.blank.load());
        ASSERT_TRUE (framesAdvance (*e, 3)) << "the repaint pulse asks for frames while something changes";
    }

    EXPECT_TRUE (showsColourAt (*first, { 100, 60 }, panelColour));

    first->editorManager->rescaleAllEditors (1.5f);

    for (auto* e : { first.get(), second.get() })
    {
        EXPECT_EQ (e->getBounds().withZeroOrigin(), juce::Rectangle<int> (300, 180));
        EXPECT_TRUE (e->windowContext.blank.load());
        EXPECT_TRUE (e->blackPane->isVisible());
    }

    EXPECT_TRUE (showsColourAt (*first, { 150, 90 }, juce::Colours::black)) << "covered while the rescale is applied";

    // The wait runs on the manual clock: a quarter second after the last layout.
    for (auto* e : { first.get(), second.get() })
    {
        clock.now += 300;
        e->resizeEndActions.tick();
        EXPECT_FALSE (e->windowContext.blank.load());
        EXPECT_FALSE (e->blackPane->isVisible());
    }

    for (auto* e : { first.get(), second.get() })
        EXPECT_TRUE (framesAdvance (*e, 6)) << "frames show again after the rescale";

    EXPECT_TRUE (showsColourAt (*first, { 150, 90 }, panelColour));
    // 5 pixels from the corner of the 300 x 180 window and outside the old 200 x 120, so a panel
    // left at its old size fails here.
    EXPECT_TRUE (showsColourAt (*first, { 295, 175 }, panelColour)) << "the panel fills the zoomed window";
    EXPECT_TRUE (showsColourAt (*second, { 150, 90 }, panelColour));
}
TEST (EditorWindow, ThePulseAsksForAFrameOnlyAfterAChange)
{
    REQUIRE_DISPLAY();

    zov_test::StubProcessor processor;
    zov_test::ManualClock clock;
    auto e = openWindow (processor, clock, { 40, 40 });

    ASSERT_TRUE (zov_test::pumpMessagesUntil ([&] { return e->panel.openGLContextLive.load(); }, 10000));
    clock.now += 300;
    e->resizeEndActions.tick();

    // The opening's changes are drawn, then nothing is.
    ASSERT_TRUE (zov_test::waitForRest (e->windowContext));
    // A second without a frame shows that the pulse alone draws nothing.
    EXPECT_EQ (framesDuring (*e, 1000), 0);

    const auto before = e->frames.load();
    e->panel.signalPaint (true);
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return e->frames.load() > before; }, 5000)) << "a change is drawn";

    // A paint that lands just after a frame began waits for the next one; a busy
    // machine can split one change over two frames, never more than a few.
    ASSERT_TRUE (zov_test::waitForQuiet (e->windowContext)) << "frames come to rest";
    EXPECT_LE (e->frames.load() - before, 3) << "one change, a frame or two";
}
} // namespace
