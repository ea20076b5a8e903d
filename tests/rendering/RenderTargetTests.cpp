/*
 * Checks how renderers join, leave and are ordered under a master, and how the master handles
 * geometry, resizing and scale changes, all without a real OpenGL context. A renderer can be in
 * the window context's target list, in a parent's child list, or in both, and it holds pointers
 * back to its master and parent. Many tests therefore turn on destruction order, which they set
 * with nested blocks and declaration order. The resize tests step time or the display watcher by
 * hand.
 */
#include "RenderTestSupport.h"
#include <gtest/gtest.h>

using zov_test::HeadlessEditor;
using zov_test::HeadlessMaster;
using zov_test::RecordingRenderer;

namespace
{
// Returns a reference to the live list, so each call shows the current targets in their current
// order.
const std::vector<zov::OpenGLSubRenderer*>& targetsOf (HeadlessMaster& m) { return m.windowContext.renderTargets; }
} // namespace

TEST (RenderTargets, JoiningTwiceGivesOneEntry)
{
    HeadlessMaster master;
    RecordingRenderer a, child;

    a.setMasterRenderer (&master, true);
    a.setMasterRenderer (&master, true);
    EXPECT_EQ (targetsOf (master), std::vector<zov::OpenGLSubRenderer*> { &a });
    EXPECT_EQ (a.windowContext, &master.windowContext);

    // The child is added after its parent has joined. The parent joins once more further down, and
    // that call hands the master on to the child.
    a.addChildOpenGLSubRenderer (&child);
    a.addChildOpenGLSubRenderer (&child);
    EXPECT_EQ (a.children, std::vector<zov::OpenGLSubRenderer*> { &child });
    EXPECT_EQ (child.parent, &a);
    // The cast converts to the base class that parentClipper points to, so the two pointers have
    // the same type and refer to the same subobject.
    EXPECT_EQ (child.parentClipper, static_cast<zov::OpenGLContextClipper*> (&a));

    // A child that is not a cached component joins with its parent, not as a target.
    a.setMasterRenderer (&master, true);
    EXPECT_EQ (child.master, &master);
    EXPECT_EQ (targetsOf (master).size(), 1u);
}

TEST (RenderTargets, RemovingAnAbsentRendererStillClosesAndClears)
{
    HeadlessMaster master;
    RecordingRenderer a, stranger;
    a.setMasterRenderer (&master, true);
    // The pointers are set by hand, so this renderer claims a master whose target list does not
    // contain it. Removal must still run its closing and removal steps once and clear both
    // pointers, and leave the real target alone.
    stranger.master = &master;
    stranger.windowContext = &master.windowContext;

    master.windowContext.removeRenderingTarget (&stranger);
    EXPECT_EQ (targetsOf (master), std::vector<zov::OpenGLSubRenderer*> { &a });
    EXPECT_EQ (stranger.closings, 1);
    EXPECT_EQ (stranger.removals, 1);
    EXPECT_EQ (stranger.master, nullptr);
    EXPECT_EQ (stranger.windowContext, nullptr);
}

TEST (RenderTargets, ToFrontMovesToTheEndOfBothLists)
{
    HeadlessMaster master;
    RecordingRenderer a, b, c, parent, x, y;

    for (auto* r : { &a, &b, &c })
        r->setMasterRenderer (&master, true);

    parent.addChildOpenGLSubRenderer (&x);
    parent.addChildOpenGLSubRenderer (&y);

    // Front means the end of the list: a, b, c becomes b, c, a. The child list is reordered the
    // same way, even though that parent has no master.
    a.toFrontOpenGL();
    x.toFrontOpenGL();
    EXPECT_EQ (targetsOf (master), (std::vector<zov::OpenGLSubRenderer*> { &b, &c, &a }));
    EXPECT_EQ (parent.children, (std::vector<zov::OpenGLSubRenderer*> { &y, &x }));
}

TEST (RenderTargets, DestructionLeavesMasterParentAndChildren)
{
    HeadlessMaster master;
    // Declared outside the block, so these two outlive the renderers above them and can be
    // inspected afterwards. They are still destroyed before the master.
    RecordingRenderer keep, grandChild;

    {
        // Locals are destroyed in reverse order, so child goes before top. That takes away the
        // grandchild's parent while the root of the tree is still alive.
        RecordingRenderer top, child;
        top.setMasterRenderer (&master, true);
        keep.setMasterRenderer (&master, true);
        top.addChildOpenGLSubRenderer (&child);
        child.addChildOpenGLSubRenderer (&grandChild);
        // Joining again after the tree is built carries the master down two levels, to the
        // grandchild.
        top.setMasterRenderer (&master, true);
        EXPECT_EQ (grandChild.master, &master);
    }

    EXPECT_EQ (targetsOf (master), std::vector<zov::OpenGLSubRenderer*> { &keep });
    // The grandchild's parent went first: it is orphaned, not left dangling.
    EXPECT_EQ (grandChild.parent, nullptr);
    EXPECT_EQ (grandChild.parentClipper, nullptr);
    EXPECT_EQ (grandChild.master, nullptr);
}

TEST (RenderTargets, ATargetThatIsAlsoAChildLeavesTheListWhenItsParentGoesFirst)
{
    // A clip light joins as a target and is a child of its gain control at once.
    HeadlessMaster master;
    RecordingRenderer keep;
    keep.setMasterRenderer (&master, true);

    {
        // Held by pointer so that the parent can be destroyed while its child is still alive.
        auto parent = std::make_unique<RecordingRenderer>();
        RecordingRenderer both;
        parent->setMasterRenderer (&master, true);
        parent->addChildOpenGLSubRenderer (&both);
        both.setMasterRenderer (&master, true);

        parent.reset();
        // Losing the parent clears the child's master, so the child has to leave the target list
        // in the same step; it could not find the list through that pointer later.
        EXPECT_EQ (both.master, nullptr);
        EXPECT_EQ (targetsOf (master), std::vector<zov::OpenGLSubRenderer*> { &keep });
    }

    // The master's destructor must find no destroyed renderer in its list.
    EXPECT_EQ (targetsOf (master), std::vector<zov::OpenGLSubRenderer*> { &keep });
}

TEST (RenderTargets, VisibilityIncludesEveryAncestor)
{
    RecordingRenderer top, middle, leaf;
    top.addChildOpenGLSubRenderer (&middle);
    middle.addChildOpenGLSubRenderer (&leaf);

    struct Case { bool top, middle, leaf, expected; };
    // Each of the last three cases hides one level only, so a check that skipped any level would
    // fail one of them.
    const Case cases[] = {
        { true, true, true, true },
        { false, true, true, false },
        { true, false, true, false },
        { true, true, false, false },
    };

    for (const auto& c : cases)
    {
        top.glVisible = c.top;
        middle.glVisible = c.middle;
        leaf.glVisible = c.leaf;
        EXPECT_EQ (leaf.isVisibleWithAncestors(), c.expected);
    }
}

TEST (RenderTargets, MasterDestructionRemovesWhatIsLeft)
{
    // Declared before the master, so both outlive it. Its destructor must clear their pointers,
    // and the counts of 1 show that each was closed and removed just once.
    RecordingRenderer a, b;
    {
        HeadlessMaster master;
        a.setMasterRenderer (&master, true);
        b.setMasterRenderer (&master, true);
    }

    for (auto* r : { &a, &b })
    {
        EXPECT_EQ (r->master, nullptr);
        EXPECT_EQ (r->closings, 1);
        EXPECT_EQ (r->removals, 1);
    }
}

TEST (RenderTargets, GLRectanglesOfComponents)
{
    HeadlessMaster master;
    master.setSize (600, 450);
    juce::Component content, child;
    master.addAndMakeVisible (content);
    content.setBounds (0, 0, 400, 300);
    // The scale makes the 400 by 300 content fill the 600 by 450 master, and turns the child's
    // bounds into (15, 30, 150, 75).
    content.setTransform (juce::AffineTransform::scale (1.5f));
    content.addAndMakeVisible (child);
    child.setBounds (10, 20, 100, 50);

    auto& wc = master.windowContext;

    // The area is given in the coordinates of the component's parent, so passing the child's own
    // bounds equals passing none. Flipping y gives 450 - 30 - 75 = 345, and a render scale of 2
    // then doubles all four numbers, to (30, 690, 300, 150).
    struct Case { juce::Component* c; juce::Rectangle<int> area; float renderScale; juce::Rectangle<int> expected; };
    const Case cases[] = {
        // Child at (15, 30, 150, 75) in the window; y measured up from its bottom.
        { &child, {}, 1.0f, { 15, 345, 150, 75 } },
        { &child, { 10, 20, 100, 50 }, 1.0f, { 15, 345, 150, 75 } },
        { &child, { 10, 20, 100, 50 }, 2.0f, { 30, 690, 300, 150 } },
        { &child, { 10, 20, 0, 50 }, 1.0f, { 15, 345, 150, 75 } },   // empty area: full bounds
        { &master, {}, 1.0f, { 0, 0, 600, 450 } },
        { &content, {}, 1.0f, { 0, 0, 600, 450 } },
    };

    for (const auto& c : cases)
    {
        wc.contextRenderScale = c.renderScale;
        EXPECT_EQ (wc.getComponentClippingBoundsRelativeToGLRenderingTarget (c.c, c.area), c.expected)
            << c.c->getBounds().toString() << " area " << c.area.toString();
    }
}

TEST (RenderTargets, MasterResizeRecomputesEveryTarget)
{
    HeadlessMaster master;
    RecordingRenderer a, b;
    a.setMasterRenderer (&master, true);
    b.setMasterRenderer (&master, true);

    master.setSize (321, 123);
    // The expected count of 1 covers joining, setSize and this call together, so only this call
    // may recompute the clips.
    master.masterRendererResized();
    EXPECT_EQ (master.getMasterBounds(), juce::Rectangle<int> (0, 0, 321, 123));
    EXPECT_EQ (a.clipCalculations, 1);
    EXPECT_EQ (b.clipCalculations, 1);
    // A master that is not an editor has no black frames to end.
    EXPECT_EQ (master.resizeEndActions.getNumPending(), 0);
}

TEST (RenderTargets, BlackFramesEndAQuarterSecondAfterTheLastResize)
{
    HeadlessEditor editor;
    juce::int64 now = 1000;
    // The fake clock reads now by reference, so adding to now moves time forward for the pending
    // action without sleeping.
    editor.resizeEndActions.setTimeSource ([&now] { return now; });
    editor.windowContext.blank = true;

    editor.masterRendererResized();
    now += 200;
    editor.resizeEndActions.tick();
    editor.masterRendererResized();   // restarts the wait
    // The second resize replaces the pending action and does not add another, so there is one
    // wait, counted from time 1200.
    EXPECT_EQ (editor.resizeEndActions.getNumPending(), 1);

    now += 200;
    editor.resizeEndActions.tick();
    // The time is 1400: 400 ms after the first resize but only 200 ms after the last, so the
    // frames stay black. Adding 60 gives 1460, past the quarter second that ends at 1450.
    EXPECT_TRUE (editor.windowContext.blank.load());
    EXPECT_EQ (editor.paneHidden, 0);

    now += 60;
    editor.resizeEndActions.tick();
    EXPECT_FALSE (editor.windowContext.blank.load());
    EXPECT_EQ (editor.paneHidden, 1);
    EXPECT_EQ (editor.resizeEndActions.getNumPending(), 0);
}

TEST (RenderTargets, DisplayWatcherRelayoutsOnRenderScaleChange)
{
    HeadlessEditor editor;
    auto& wc = editor.windowContext;
    wc.editor = &editor;

    wc.displayWatcherTick();
    // The first tick may itself cause a layout, so later checks count from this value and not from
    // zero.
    const auto stepsAfterFirst = editor.resizeSteps;   // the display scale may be new

    wc.displayWatcherTick();
    EXPECT_EQ (editor.resizeSteps, stepsAfterFirst);

    wc.contextRenderScale = 2.0f;
    wc.displayWatcherTick();
    EXPECT_EQ (editor.resizeSteps, stepsAfterFirst + 1);
    EXPECT_FLOAT_EQ (wc.lastContextRenderScale, 2.0f);

    // Not while the editor blocks resizing.
    editor.resizeBlocked = true;
    // Going from 2 back to 1 is a real change, so the unchanged step count is due to the block
    // alone.
    wc.contextRenderScale = 1.0f;
    wc.displayWatcherTick();
    EXPECT_EQ (editor.resizeSteps, stepsAfterFirst + 1);
}
