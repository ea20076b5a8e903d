/*
 * Tests the cached painting components in software, setting their OpenGL flags by hand. A paint
 * signal marks the cached image as stale, the next software paint calls cachedImagePaint, and
 * later paints copy the image until another signal. Probe counts the calls its base class makes,
 * and paintOnce draws a component into an image whose pixels the tests read. Tests that need a
 * renderer join a HeadlessMaster, which serves as both parent and master.
 */
#include "RenderTestSupport.h"
#include <gtest/gtest.h>

namespace
{
// A cached component that records its hooks and paints a solid colour.
struct Probe : zov::CachedImageComponent<juce::Component, false, int>
{
    // Leaves the renderer while Probe is still whole; in the base destructor its overrides and
    // counters would already be gone.
    ~Probe() override { leaveRenderer(); }

    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area) override
    {
        ++paints;
        lastArea = area;
        g.setColour (juce::Colours::orange);
        g.fillRect (area);
    }

    void cachedResized() override { ++resizes; }
    void cachedVisibilityChanged() override { ++visibilityHooks; }
    void paintSignaled() override { ++signals; }
    // Counts JUCE's own callback and then passes it on, because the base class handles visibility
    // in this same method. The cached hook is counted separately.
    void visibilityChanged() override { ++visibilityCallbacks; CachedImageComponent::visibilityChanged(); }
    void openGLVisibilityChanged (bool) override { ++glVisibilityChanges; }
    void addedToComponentAndRenderer (juce::Component*, zov::OpenGLMasterRenderer*) override { ++joins; }

    int paints = 0, resizes = 0, visibilityHooks = 0, signals = 0, visibilityCallbacks = 0, glVisibilityChanges = 0, joins = 0;
    juce::Rectangle<int> lastArea;
};

// The component needs non-empty bounds, since they give the image its size. The image starts
// transparent, so alpha 0 means that nothing was painted there.
juce::Image paintOnce (juce::Component& c)
{
    juce::Image target (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (target);
    c.paintEntireComponent (g, false);
    return target;
}
} // namespace

TEST (CachedImageComponent, StartsInSoftwareModeWithEverythingPending)
{
    Probe p;
    EXPECT_TRUE (p.softwarePainting.load());
    EXPECT_FALSE (p.painter.useOpenGL.load());
    EXPECT_FALSE (p.openGLContextLive.load());
    EXPECT_TRUE (p.painter.needsRedraw.load());
    EXPECT_TRUE (p.openGLRepaintPending.load());
    EXPECT_FALSE (p.continuousRendering.load());
    EXPECT_TRUE (p.glVisible.load());
    EXPECT_FALSE (p.isPaintingUnclipped());
    // The image already exists at a default size before any bounds are set.
    EXPECT_EQ (p.painter.image.getBounds(), juce::Rectangle<int> (0, 0, 20, 20));
}

TEST (CachedImageComponent, PaintSignals)
{
    struct Case { bool full; bool repaintRequested; };

    for (const auto c : { Case { false, false }, Case { true, true } })
    {
        Probe p;
        // A new component starts with both flags set, so they are cleared first; otherwise the
        // checks would pass without a signal.
        p.painter.needsRedraw = false;
        p.openGLRepaintPending = false;

        p.signalPaint (c.full);
        EXPECT_TRUE (p.painter.needsRedraw.load());
        EXPECT_TRUE (p.openGLRepaintPending.load());
        // Both kinds of signal mark the image and the OpenGL side as stale, but only a full one
        // also requests a repaint.
        EXPECT_EQ (p.repaintRequested.load(), c.repaintRequested);
        EXPECT_EQ (p.signals, 1);
    }
}

TEST (CachedImageComponent, SoftwarePaintRedrawsOnlyAfterASignal)
{
    Probe p;
    p.setBounds (0, 0, 30, 20);
    const auto first = paintOnce (p);
    EXPECT_EQ (p.paints, 1);
    EXPECT_EQ (p.lastArea, juce::Rectangle<int> (0, 0, 30, 20));
    // The last pixel of a 30 by 20 area, so the cached image reaches the far corner.
    EXPECT_EQ (first.getPixelAt (29, 19), juce::Colours::orange);

    paintOnce (p);
    EXPECT_EQ (p.paints, 1);   // JUCE's own repaint copies the cached image

    p.signalPaint (false);
    paintOnce (p);
    EXPECT_EQ (p.paints, 2);
}

TEST (CachedImageComponent, NothingIsPaintedWhileOpenGLOwnsTheComponent)
{
    Probe p;
    p.setBounds (0, 0, 30, 20);
    // Software painting is still switched on here, so the live context alone must hold the paint
    // back.
    p.openGLContextLive = true;
    const auto image = paintOnce (p);
    EXPECT_EQ (p.paints, 0);
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);

    p.openGLContextLive = false;
    // The opposite case: no live context, but software painting switched off, which must also be
    // enough.
    p.softwarePainting = false;
    paintOnce (p);
    EXPECT_EQ (p.paints, 0);
}

TEST (CachedImageComponent, OpenGLBounds)
{
    Probe p;
    p.setOpenGLBounds ({ 10, 20, 50, 30 }, false);
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (10, 20, 50, 30));
    EXPECT_EQ (p.getOpenGLBounds(), juce::Rectangle<int> (10, 20, 50, 30));
    // The image takes the size of the bounds but not their position.
    EXPECT_EQ (p.painter.image.getBounds(), juce::Rectangle<int> (0, 0, 50, 30));

    // Unchanged and empty rectangles are ignored.
    const auto* pixels = p.painter.image.getPixelData();
    // The pixel data's address shows whether the image was replaced, which a comparison of sizes
    // would miss when the size stays the same.
    p.setOpenGLBounds ({ 10, 20, 50, 30 }, true);
    p.setOpenGLBounds ({ 0, 0, 0, 30 }, true);
    EXPECT_EQ (p.painter.image.getPixelData(), pixels);
    EXPECT_EQ (p.getOpenGLBounds(), juce::Rectangle<int> (10, 20, 50, 30));

    // In OpenGL mode the image is left to the next frame.
    p.painter.useOpenGL = true;
    p.setOpenGLBounds ({ 0, 0, 80, 40 }, false);
    // The bounds are already 80 by 40 while the image keeps its old 50 by 30 pixels.
    EXPECT_EQ (p.painter.image.getPixelData(), pixels);
    EXPECT_EQ (p.getOpenGLBounds(), juce::Rectangle<int> (0, 0, 80, 40));
}

TEST (CachedImageComponent, ResizedWithSameBoundsStillSignals)
{
    Probe p;
    p.setBounds (0, 0, 30, 20);
    const auto resizesBefore = p.resizes;
    // Cleared after setBounds, so that only the direct call to resized below can set it again.
    p.repaintRequested = false;

    p.resized();
    EXPECT_EQ (p.resizes, resizesBefore + 1);
    EXPECT_TRUE (p.repaintRequested.load());
}

TEST (CachedImageComponent, JoiningHiddenKeepsItDrawableForOpenGL)
{
    // Declared before the probe so that it is destroyed after it: a probe leaves its renderer in
    // its destructor and needs the master to be alive.
    zov_test::HeadlessMaster master;
    Probe p;
    p.addCachedAndMakeVisible (&master, &master, false);

    // JUCE visibility and OpenGL visibility are separate: joining hidden turns off the first and
    // leaves the second on.
    EXPECT_FALSE (p.isVisible());
    EXPECT_TRUE (p.glVisible.load());
    EXPECT_EQ (p.getParentComponent(), &master);
    EXPECT_EQ (master.windowContext.renderTargets, std::vector<zov::OpenGLSubRenderer*> { &p });
    EXPECT_EQ (p.joins, 1);
}

TEST (CachedImageComponent, CachedChildrenJoinThroughTheirParent)
{
    zov_test::HeadlessMaster master;
    Probe parent, child;
    // The child is attached before the parent has a renderer, so the parent's later join has to
    // pass the master on to it.
    parent.addChildOpenGLSubRenderer (&child);
    parent.addCachedAndMakeVisible (&master, &master, true);

    EXPECT_EQ (child.getParentComponent(), &parent);
    EXPECT_EQ (child.master, &master);
    EXPECT_EQ (child.joins, 1);
    // Only the parent is in the master's list; the child is not entered a second time.
    EXPECT_EQ (master.windowContext.renderTargets, std::vector<zov::OpenGLSubRenderer*> { &parent });
}

TEST (CachedImageComponent, SetVisibleWithoutChange)
{
    zov_test::HeadlessMaster master;

    for (const bool childrenOnly : { false, true })
    {
        Probe p;
        p.childrenOnly = childrenOnly;
        p.addCachedAndMakeVisible (&master, &master, true);
        // The counts are taken after joining, which may itself call these hooks, and later checks
        // look only at the difference.
        const auto callbacks = p.visibilityCallbacks;
        const auto hooks = p.visibilityHooks;
        const auto glChanges = p.glVisibilityChanges;

        p.setVisible (true);
        EXPECT_EQ (p.visibilityCallbacks, callbacks);
        EXPECT_EQ (p.glVisibilityChanges, glChanges);
        // Showing a component that is already visible causes no JUCE callback, yet with
        // childrenOnly set the cached hook must still run once.
        EXPECT_EQ (p.visibilityHooks, hooks + (childrenOnly ? 1 : 0));

        // A real change, which must reach the OpenGL side exactly once in both modes.
        p.setVisible (false);
        EXPECT_FALSE (p.glVisible.load());
        EXPECT_EQ (p.glVisibilityChanges, glChanges + 1);
    }
}

TEST (CachedImageComponent, DestructionLeavesTheRenderList)
{
    zov_test::HeadlessMaster master;
    {
        // The inner scope destroys the probe while the master lives on, so its list can be checked
        // afterwards.
        Probe p;
        p.addCachedAndMakeVisible (&master, &master, true);
        EXPECT_EQ (master.windowContext.renderTargets.size(), 1u);
    }
    EXPECT_TRUE (master.windowContext.renderTargets.empty());
}

TEST (CachedImage, PlacesItsImageInTheArea)
{
    zov::CachedImage c;
    c.setBounds (0, 0, 100, 60);
    juce::Image red (juce::Image::ARGB, 50, 50, true);
    red.clear (red.getBounds(), juce::Colours::red);
    c.setImage (red, juce::RectanglePlacement::centred);

    const auto image = paintOnce (c);
    // Scaled by 1.2 to 60 x 60 and placed at x 20.
    EXPECT_EQ (image.getPixelAt (20, 0), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (79, 59), juce::Colours::red);
    // The image covers x 20 to 79. The transparent checks skip pixels 19 and 80, where scaling may
    // blend the edge.
    EXPECT_EQ (image.getPixelAt (18, 30).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (81, 30).getAlpha(), 0);
}

TEST (CachedImage, WithoutAnImageStaysTransparent)
{
    zov::CachedImage c;
    c.setBounds (0, 0, 30, 30);
    const auto image = paintOnce (c);
    // Both the cached image and the painted result must be empty, so that neither hides a fault in
    // the other.
    EXPECT_EQ (c.painter.image.getPixelAt (15, 15).getARGB(), 0u);
    EXPECT_EQ (image.getPixelAt (15, 15).getARGB(), 0u);
}

TEST (CachedImageDummyComponent, NamesItselfAndLetsClicksThrough)
{
    juce::Component unnamed, named ("Gain");
    zov::CachedImageDummyComponent a (unnamed), b (named);
    EXPECT_EQ (a.getName(), "DummyComponent for: ");
    EXPECT_EQ (b.getName(), "DummyComponent for: Gain");
    EXPECT_EQ (&a.replacedComponent, &unnamed);

    // Both start as true because the call writes through references, so a false can only come from
    // the component.
    bool self = true, children = true;
    a.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    a.setBounds (0, 0, 10, 10);
    EXPECT_EQ (paintOnce (a).getPixelAt (5, 5).getARGB(), 0u);
}

TEST (PaintedPanel, FillsItsOwnBoundsWithAWholePixelOutline)
{
    // The 1.7 pixel outline is cut to one whole pixel: x 0 is white and x 1 already black.
    zov::PaintedPanel panel (juce::Colours::black, juce::Colours::white, 1.7f);
    panel.setBounds (0, 0, 20, 20);
    const auto image = paintOnce (panel);
    EXPECT_EQ (image.getPixelAt (0, 10), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (1, 10), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (19, 19), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colours::black);

    // Given a larger image (OpenGL at a scale below 1), only the component's own size is covered.
    juce::Image large (juce::Image::ARGB, 60, 60, true);
    {
        juce::Graphics g (large);
        // Calls the paint function directly with a 60 by 60 area, while the panel itself stays 20
        // by 20.
        panel.painter.paintFunction (g, large.getBounds());
    }
    EXPECT_EQ (large.getPixelAt (10, 10), juce::Colours::black);
    EXPECT_EQ (large.getPixelAt (30, 30).getAlpha(), 0);
}
