/*
 * Checks the limiter selector against the processor's state tree in both directions: a choice in
 * the combo box must reach the tree and the limiter, while a change of the tree must show in the
 * box without being written back. Layout, painting and the peak light's latch are covered too.
 * Each test calls open() first, which builds the selector and lets the box's pending notification
 * pass, so that writes and changeActions count from a known point.
 */
#include "ViewsTestSupport.h"
#include "../support/MessageLoop.h"

#include <editor/LimiterDropdown.h>

namespace
{
// The selector as the editor opens it: over the processor, with the editor's look.
struct LimiterDropdownTest : quillon_test::ProcessorFixture
{
    // The selector is built on the processor's tree and peak tap, so it goes before the base class
    // tears down.
    void TearDown() override
    {
        selector.reset();
        ProcessorFixture::TearDown();
    }

    void setLimiterState (int state) { processor->rootTree.setProperty (limiterStateIdt, state, nullptr); }
    int limiterState() const { return processor->rootTree[limiterStateIdt]; }

    /** Builds the selector, lets the processor re-send its state and delivers the
        combo box's pending notification, counting every write of LIMITER_STATE. */
    void open()
    {
        selector = std::make_unique<LimiterDropdown> (processor->rootTree, processor->outputPeakTap);
        selector->setSize (120, 40);
        // The selector's own handler is wrapped, not replaced, so counting leaves its behaviour as
        // it is.
        auto action = selector->comboBox.onChange;
        selector->comboBox.onChange = [this, action] { ++changeActions; action(); };
        processor->rootTree.addListener (&writes);
        processor->resendStateForEditor();
        // Reset after the re-send, so that only writes caused by the pending notification are
        // counted.
        writes.count = 0;
        // The wait needs changeActions to be 0 on entry; a test that opens twice must reset it, or
        // this returns before the new notification arrives.
        ASSERT_TRUE (zov_test::pumpMessagesUntil ([this] { return changeActions > 0; }, 5000));
    }

    struct WriteCounter : juce::ValueTree::Listener
    {
        // The tree calls this from within setProperty, and only when the value differs, so setting
        // an equal value is not counted.
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& p) override { count += p == limiterStateIdt ? 1 : 0; }
        int count = 0;
    };

    quillon_test::EditorLook look;
    WriteCounter writes;
    int changeActions = 0;
    std::unique_ptr<LimiterDropdown> selector;
};

TEST_F (LimiterDropdownTest, OffersTheLimiterStatesOverItsBoxImage)
{
    open();
    auto& box = selector->comboBox;
    ASSERT_EQ (box.getNumItems(), limiterStates.count());

    for (int i = 0; i < box.getNumItems(); ++i)
    {
        EXPECT_EQ (box.getItemText (i), limiterStates.names[(size_t) i]);
        // The item id is the stored state itself, which is why a choice can be compared with the
        // tree directly.
        EXPECT_EQ (box.getItemId (i), limiterStates.first + i);
    }

    EXPECT_EQ (box.getName(), juce::String());
    EXPECT_EQ (box.getJustificationType().getFlags(), juce::Justification::centred);
    EXPECT_EQ (box.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0x00000000));
    EXPECT_EQ (selector->peakLight.painter.frameCount.load(), 3);
    EXPECT_EQ (selector->peakLight.getParentComponent(), selector.get());
}

TEST_F (LimiterDropdownTest, ShowsTheStoredStateWhenOpenedAndWritesNothingBack)
{
    struct Case
    {
        int stored;
        const char* shown;
    };

    // 0, the fresh instance's value, has no item.
    for (const auto& c : { Case { 0, "" }, Case { 1, "Off" }, Case { 2, "Soft" }, Case { 3, "Hard" } })
    {
        SCOPED_TRACE (c.stored);
        setLimiterState (c.stored);
        // open() waits for this to rise above 0, so each pass has to start from 0.
        changeActions = 0;
        open();

        EXPECT_EQ (selector->comboBox.getText(), c.shown);
        EXPECT_EQ (selector->limiterState, c.stored);
        EXPECT_EQ (limiterState(), c.stored);
        EXPECT_EQ (writes.count, 0);
        // Proves that the handler did run, so the zero writes above are not due to a notification
        // that never came.
        EXPECT_EQ (changeActions, 1);
        // open() registers the counter again in the next pass.
        processor->rootTree.removeListener (&writes);
    }
}

TEST_F (LimiterDropdownTest, UserChoiceWritesTheStateAtOnce)
{
    prepare();
    open();

    struct Case
    {
        int id;
        int limiterMode;
    };

    juce::AudioBuffer<float> block (2, 512);
    block.clear();

    // Each id differs from the selection before it, since a combo box sends no notification for
    // the id it already has.
    for (const auto& c : { Case { 3, zov::Limiter<false>::hard }, Case { 1, zov::Limiter<false>::off },
                           Case { 2, zov::Limiter<false>::soft } })
    {
        SCOPED_TRACE (c.id);
        // The synchronous notification runs the handler inside this call, so the tree can be
        // checked without pumping messages.
        selector->comboBox.setSelectedId (c.id, juce::sendNotificationSync);
        EXPECT_EQ (limiterState(), c.id);

        // The processor plays the new mode within a few blocks.
        for (int i = 0; i < 4; ++i)
            process (block);
        EXPECT_EQ (processor->limiter.getMode(), c.limiterMode);
    }
}

TEST_F (LimiterDropdownTest, FollowsTheStateWithoutWritingBack)
{
    open();

    // A preset load or a host restore.
    for (const auto& [state, shown] : { std::pair { 2, "Soft" }, { 3, "Hard" }, { 0, "" }, { 1, "Off" } })
    {
        writes.count = 0;
        setLimiterState (state);
        EXPECT_EQ (selector->comboBox.getText(), shown);
        EXPECT_EQ (selector->limiterState, state);
        // A write-back of another value would raise the count to 2.
        EXPECT_EQ (writes.count, 1) << "only the outside write";
    }

    // Gives a queued notification time to arrive; the one action still counted is the one from
    // open().
    zov_test::pumpMessages (20);
    EXPECT_EQ (changeActions, 1) << "no change action for a change from outside";
}

TEST_F (LimiterDropdownTest, LaysOutTheLightLeftAndTheBoxRight)
{
    open();

    // The box starts at a third of the width and the light ends one pixel before it: at 240 wide
    // the box begins at 80 and the light covers 0 to 78. The last case returns to the first size
    // after growing and shrinking.
    struct Case
    {
        int width, height;
        juce::Rectangle<int> light, box;
    };

    // 120 x 40 is the design size: column x = 39 is left uncovered.
    const Case cases[] = {
        { 120, 40, { 0, 0, 39, 40 }, { 40, 0, 80, 40 } },
        { 240, 80, { 0, 0, 79, 80 }, { 80, 0, 160, 80 } },
        { 96, 32, { 0, 0, 31, 32 }, { 32, 0, 64, 32 } },
        { 120, 40, { 0, 0, 39, 40 }, { 40, 0, 80, 40 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        selector->setSize (c.width, c.height);
        EXPECT_EQ (selector->peakLight.getBounds(), c.light);
        EXPECT_EQ (selector->comboBox.getBounds(), c.box);

        // The box image fills the combo box, rescaled from the embedded picture.
        ASSERT_EQ (selector->backgroundImage.getBounds(), c.box.withZeroOrigin());
        // Scaled from the original picture at every size, so earlier resizes must leave no trace
        // in the result.
        const auto expected = selector->originalBackground.rescaled (c.box.getWidth(), c.box.getHeight());
        for (const auto& p : { juce::Point<int> (c.box.getWidth() / 2, 2), juce::Point<int> (3, c.box.getHeight() / 2) })
            EXPECT_EQ (selector->backgroundImage.getPixelAt (p.x, p.y), expected.getPixelAt (p.x, p.y));
    }

    // Painted at the combo box's corner, nothing in the uncovered column.
    selector->setSize (120, 40);
    const auto image = views_test::paintOver (*selector, juce::Colours::transparentBlack);
    // The box sits at x = 40, so pixel 40 of its image lands on column 80 of the painted selector.
    const auto boxEdge = selector->backgroundImage.getPixelAt (40, 1);
    EXPECT_EQ (image.getPixelAt (80, 1).getAlpha(), boxEdge.getAlpha());
    EXPECT_EQ (image.getPixelAt (39, 20).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (19, 20).getAlpha(), 0) << "the peak light";
    // The picture is 85 wide and the box 80, so it is rescaled even at the design size.
    EXPECT_EQ (selector->originalBackground.getBounds(), juce::Rectangle<int> (0, 0, 85, 40));
}

TEST_F (LimiterDropdownTest, PeakLightLatchesWhenTheLimiterInputReachesFullScale)
{
    prepare();
    open();
    selector->comboBox.setSelectedId (3, juce::sendNotificationSync);
    auto& light = selector->peakLight;

    // A block at the amplitude, then the tap's ticks: readers see a level one tick
    // after it arrives, and a fall takes a few dozen ticks.
    const auto feed = [this] (float amplitude, int ticks)
    {
        auto sine = zov_test::makeSine (2, 4096, 1000.0, 48000.0, amplitude);
        process (sine);
        // The ticks are called directly, so the light's frame can be checked without waiting for
        // the message loop.
        for (int tick = 0; tick < ticks; ++tick)
            processor->outputPeakTap.tick();
    };
    const auto click = [&light]
    {
        const auto now = juce::Time::getCurrentTime();
        light.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                           &light, &light, now, {}, now, 1, false));
    };

    struct Step
    {
        float amplitude;
        int ticks; // 0: a click instead
        // 0 is unlit, 2 is shown while the level is above full scale, and 1 is held after it has
        // fallen.
        int frame;
    };

    // Full scale lights it, lower levels keep it held until it is clicked.
    for (const auto& step : { Step { 0.5f, 2, 0 }, Step { 1.2f, 2, 2 }, Step { 0.0f, 40, 1 }, Step { 0.5f, 40, 1 },
                              Step { 0.5f, 0, 0 }, Step { 0.5f, 40, 0 }, Step { 1.05f, 2, 2 }, Step { 0.5f, 40, 1 } })
    {
        SCOPED_TRACE (juce::String (step.amplitude) + (step.ticks == 0 ? " click" : ""));

        if (step.ticks == 0)
            click();
        else
            feed (step.amplitude, step.ticks);

        // The steps share one light, so their order matters: 1.2 gives frame 2, silence drops it
        // to 1, 0.5 leaves it at 1, and only the click brings back 0.
        EXPECT_EQ (light.painter.currentFrame.load(), step.frame);
    }
}
} // namespace
