/*
 * Checks what a new scale does to an editor: the window takes the scaled base size, the content
 * keeps its unscaled bounds under a transform, and a black pane covers the window until the layout
 * has rested. Time comes from the fixture's manual clock, so a wait ends when a test moves the
 * clock and then ticks the actions. Further tests cover ignored scales, blocked resizing, the
 * delayed call and a changed display scale.
 */
#include "EditorTestSupport.h"

using zov_test::EditorFixture;
using zov_test::TestEditor;

namespace
{
using EditorScale = EditorFixture;

bool paneShows (TestEditor& e)
{
    return e.blackPane->isVisible() && e.blackPane->getParentComponent() == &e;
}

TEST_F (EditorScale, WindowIsTheBaseSizeTimesTheScaleRoundedOutwards)
{
    // Window sizes worked out by hand from 1093 x 560: a fraction of a pixel widens.
    const struct { float scale; int width, height; } cases[] = {
        { 1.5f, 1640, 840 },    // 1639.5 x 840
        { 1.25f, 1367, 700 },   // 1366.25 x 700: the design grid
        { 0.5f, 547, 280 },     // 546.5 x 280
    };

    for (const auto& c : cases)
    {
        // A new editor per case, since the pane keeps its largest size and would carry it into the
        // next case.
        auto editor = open();
        editor->setScaleFactor (c.scale);

        EXPECT_EQ (editor->getWidth(), c.width) << c.scale;
        EXPECT_EQ (editor->getHeight(), c.height) << c.scale;
        EXPECT_EQ (editor->getMasterBounds(), juce::Rectangle<int> (0, 0, 1093, 560)) << "components never see the zoom";
        EXPECT_TRUE (editor->masterComponent.getTransform() == juce::AffineTransform::scale (c.scale)) << c.scale;
        EXPECT_FLOAT_EQ (editor->windowContext.scaleFactor.load(), c.scale);
        EXPECT_EQ (editor->panel.getBounds(), juce::Rectangle<int> (0, 0, 1093, 560));
        EXPECT_TRUE (paneShows (*editor)) << "the pane covers at once";
        // The pane grew with the window at its first size and never shrinks.
        EXPECT_EQ (editor->blackPane->getBounds(), juce::Rectangle<int> (0, 0, std::max (c.width, 1093), std::max (c.height, 560)));
        EXPECT_TRUE (editor->windowContext.blank.load()) << "frames stay black while the rescale is applied";
    }
}

TEST_F (EditorScale, EqualOrUnusableScaleDoesNothing)
{
    auto editor = open();
    const auto layouts = editor->layouts;
    const auto pending = editor->resizeEndActions.getNumPending();

    // nextafter gives the closest float above 1, so equality has to allow for rounding. NaN
    // compares unequal to everything and would slip past a plain equality test.
    for (const float scale : { 1.0f, std::nextafter (1.0f, 2.0f), 0.0f, -1.5f,
                               std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        editor->setScaleFactor (scale);
        editor->editorManager->rescaleAllEditors (scale);

        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1093, 560)) << scale;
        EXPECT_FLOAT_EQ (editor->windowContext.scaleFactor.load(), 1.0f) << scale;
        EXPECT_FLOAT_EQ (editor->scaleFactor, 1.0f) << scale;
        EXPECT_TRUE (editor->masterComponent.getTransform().isIdentity()) << scale;
        EXPECT_EQ (editor->layouts, layouts) << scale;
        EXPECT_EQ (editor->resizeEndActions.getNumPending(), pending) << scale;
        EXPECT_FALSE (editor->blackPane->isVisible()) << scale;
        EXPECT_FALSE (editor->windowContext.blank.load()) << scale;
    }
}

TEST_F (EditorScale, BlackPaneGoesAQuarterSecondAfterTheLastLayout)
{
    auto editor = open();
    tickAfter (*editor, 0.3);   // the first layout's wait ends
    ASSERT_FALSE (editor->windowContext.blank.load());

    editor->setScaleFactor (1.5f);
    ASSERT_TRUE (paneShows (*editor));

    tickAfter (*editor, 0.2);
    EXPECT_TRUE (paneShows (*editor));

    // By the next tick 0.4 s have passed since the rescale but 0.2 s since this layout, so the
    // pane must still be there.
    editor->resized();          // another layout restarts the wait
    tickAfter (*editor, 0.2);
    EXPECT_TRUE (paneShows (*editor));
    EXPECT_TRUE (editor->windowContext.blank.load());

    // 0.2 + 0.06 = 0.26 s after the last layout, just over the quarter second.
    tickAfter (*editor, 0.06);
    EXPECT_FALSE (editor->blackPane->isVisible());
    EXPECT_FALSE (editor->windowContext.blank.load());
    EXPECT_EQ (editor->resizeEndActions.getNumPending(), 0);
}

TEST_F (EditorScale, BlackPaneGrowsWithTheWindowButNeverShrinks)
{
    auto editor = open();
    editor->setScaleFactor (1.5f);
    // Scales replace one another and don't multiply: 1093 x 0.5 gives a width of 547, where 1.5 x
    // 0.5 would give 820.
    editor->setScaleFactor (0.5f);

    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 547, 280));
    EXPECT_EQ (editor->blackPane->getBounds(), juce::Rectangle<int> (0, 0, 1640, 840));
    EXPECT_TRUE (editor->blackPane->isVisible());

    editor->setScaleFactor (1.75f);   // 1912.75 x 980
    EXPECT_EQ (editor->blackPane->getBounds(), juce::Rectangle<int> (0, 0, 1913, 980));
}

TEST_F (EditorScale, WhileResizeIsBlockedOnlyTheTransformAndScaleChange)
{
    auto editor = open();
    editor->resizeBlocked = true;
    const auto layouts = editor->layouts;

    editor->setScaleFactor (1.5f);

    EXPECT_TRUE (editor->masterComponent.getTransform() == juce::AffineTransform::scale (1.5f));
    EXPECT_FLOAT_EQ (editor->scaleFactor, 1.5f);
    EXPECT_FLOAT_EQ (editor->windowContext.scaleFactor.load(), 1.5f);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1093, 560));
    EXPECT_FALSE (editor->blackPane->isVisible());
    EXPECT_EQ (editor->layouts, layouts);

    // The stored scale is used by the next base size.
    editor->setBaseSize (200, 100);
    // 200 x 1.5 by 100 x 1.5, and the window takes this size although resizing is still blocked.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 300, 150));
}

TEST_F (EditorScale, AsynchronousScaleArrivesOnTheFirstTickAfterItsDelay)
{
    auto editor = open();
    editor->setScaleFactorAsyncInternal (1.5f);

    EXPECT_EQ (editor->delayedActions.getNumPending(), 1);
    EXPECT_LE (editor->delayedActions.getClock().getTimerInterval(), 10);

    // The clock hasn't moved since the call, so nothing is due; 2 ms later it is, which puts the
    // delay above 0 and at most 2 ms.
    editor->delayedActions.tick();
    EXPECT_EQ (editor->getWidth(), 1093) << "not before its delay";

    clock.now += 2;
    editor->delayedActions.tick();
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1640, 840));
    EXPECT_EQ (editor->delayedActions.getNumPending(), 0);
}

TEST_F (EditorScale, DisplayWatcherLaysOutAgainUnlessResizeIsBlocked)
{
    auto editor = open();
    auto& wc = editor->windowContext;
    wc.displayWatcherTick();   // the display scale may be news at first
    const auto layouts = editor->layouts;

    wc.contextRenderScale = 2.0f;
    wc.displayWatcherTick();
    EXPECT_EQ (editor->layouts, layouts + 1);
    EXPECT_EQ (editor->resizeEndActions.getNumPending(), 1) << "a layout restarts the black-frame wait";

    editor->resizeBlocked = true;
    // Another real change of the scale, from 2 back to 1, so the unchanged layout count is due to
    // the block and not to a lack of news.
    wc.contextRenderScale = 1.0f;
    wc.displayWatcherTick();
    EXPECT_EQ (editor->layouts, layouts + 1);
}
} // namespace
