/*
 * Opens the editor at its base size and compares the bounds, stacking order and visibility of its
 * parts with numbers worked out apart from the layout code. Most tests read positions straight
 * after openEditor. The cutoff test also drives a change through the parameter and the clock tick,
 * and the key-listen test changes the state tree while the editor is open. The small-control test
 * needs no editor, as it calls the gain control layout function with bare rectangles. The
 * rectangles at the top are shared by several tests, so a change to the grid has to be carried
 * through all of them.
 */
#include "PluginEditorFixture.h"

namespace
{
using quillon_test::PluginEditorFixture;
using Rect = juce::Rectangle<int>;

using PluginEditorLayout = PluginEditorFixture;

// The content is the 1367 x 700 design grid at 0.8; every rectangle below is worked
// out by hand from the grid ratios (truncated), not taken from the layout code.
constexpr int baseWidth = 1093, baseHeight = 560;
// The three areas depend on each other. The full band area ends at 56 + 480 = 536, which leaves 24
// pixels of the 560 for the cutoff boxes. The key-listened one is 56 pixels shorter and ends at 56
// + 424 = 480, where the source panel starts and fills the remaining 80 down to 560.
const Rect bandArea { 59, 56, 699, 480 };
const Rect bandAreaKeyListened { 59, 56, 699, 424 };
const Rect sourcePanelArea { 59, 480, 699, 80 };

// Bounds are relative to the parent, so each rectangle means something only together with the
// check that the component is a direct child of masterComponent.
TEST_F (PluginEditorLayout, ContentIsTheDesignGridAtFourFifthsAndComponentsSitAtTheirGridRectangles)
{
    auto& e = openEditor();

    EXPECT_EQ (e.getBounds(), Rect (0, 0, baseWidth, baseHeight));
    EXPECT_EQ (e.getMasterBounds(), Rect (0, 0, baseWidth, baseHeight));

    // The band meter takes the left edge of the band area at half its height: 480 / 2 = 240.
    const struct { const char* name; juce::Component& c; Rect expected; } cases[] = {
        { "background", e.background, { 0, 0, baseWidth, baseHeight } },
        { "band interface", e.bandInterface, bandArea },
        { "analyser backdrop", e.analyserBackdrop, bandArea },
        { "analyser view", e.analyserView, bandArea },
        { "response plot", e.filterPlotter, bandArea },
        { "spectrum glass", e.spectrumGlass, bandArea },
        { "limiter selector", e.limiterSelector, { 652, 66, 95, 32 } },
        { "band panel", e.bandPanel, { 758, 56, 275, 504 } },
        { "source panel", e.sourcePanel, sourcePanelArea },
        { "input gain", e.inputGainControl, { 10, 8, 41, 544 } },
        { "output gain", e.outputGainControl, { 1043, 8, 41, 544 } },
        { "logo", e.logo, { 59, 0, 375, 56 } },
        { "toolbar", e.toolbar, { 432, 0, 600, 56 } },
        { "band meter", e.bandMeter, { 59, 56, 19, 240 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.c.getBounds(), c.expected) << c.name;
        EXPECT_EQ (c.c.getParentComponent(), &e.masterComponent) << c.name;
    }

    EXPECT_EQ (e.logo.logoArea, Rect (24, 6, 320, 44));
    EXPECT_EQ (e.logo.textOffsetY, 5);
    // The picture keeps its full 1367 x 700 pixels although the component showing it is only 1093
    // x 560, so the scaling happens when it is drawn.
    EXPECT_EQ (e.background.getImage().getBounds(), Rect (0, 0, 1367, 700)) << "the whole design picture, stretched";
}

// JUCE paints children in list order, the first at the back, and offers the mouse to the last one
// first. Comparing the whole list therefore fails on a missing or additional child as well as on a
// swapped pair.
TEST_F (PluginEditorLayout, ChildrenStackFromBackgroundToToolbar)
{
    auto& e = openEditor();

    std::vector<juce::Component*> expected { &e.background };
    for (auto* d : e.cutoffDisplays)
        expected.push_back (d);
    // The plot brings its plotter and line drawer in as its own siblings.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &e.bandPanel, &e.sourcePanel, &e.analyserBackdrop, &e.analyserView, &e.spectrumGlass, &e.bandInterface,
             &e.limiterSelector, &e.filterPlotter, &e.filterPlotter.plotter, &e.filterPlotter.lineDrawer, &e.logo,
             &e.inputGainControl, &e.outputGainControl, e.popUpDisplayManager.display.get(), &e.bandMeter, &e.toolbar })
        expected.push_back (c);

    std::vector<juce::Component*> actual;
    for (auto* child : e.masterComponent.getChildren())
        actual.push_back (child);

    EXPECT_EQ (actual, expected);
    EXPECT_FALSE (e.popUpDisplayManager.display->isVisible()) << "the value pop-up shows only under the mouse";
    // Both flags start as true because the call writes its answers into them; a false afterwards
    // can only have come from the component.
    bool self = true, children = true;
    e.background.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self) << "clicks go through the background";

    // Only the band interface takes the mouse in the band area.
    for (juce::Component* layer : std::initializer_list<juce::Component*> { &e.spectrumGlass, &e.filterPlotter })
    {
        // Set again for each layer, otherwise the false left by the one before would let this
        // check pass by itself.
        self = children = true;
        layer->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children) << layer->getName();
    }

    // JUCE leaves out painting what an opaque component covers, so this flag also decides whether
    // the layers behind the analyser are drawn.
    EXPECT_TRUE (e.analyserView.isOpaque());
}

// The parts stack without gaps: the readout runs from 43 to 63, the fader from 63 to 514 and the
// value box from 514 to 534, inside a control 544 high. The width of 41 is odd, so the left meter
// gets 20 pixels and the right one 21.
TEST_F (PluginEditorLayout, GainControlPartsFollowTheMeterLayout)
{
    auto& e = openEditor();

    for (auto* control : { &e.inputGainControl, &e.outputGainControl })
    {
        EXPECT_EQ (control->leftClip.getBounds(), Rect (0, 20, 20, 20));
        EXPECT_EQ (control->rightClip.getBounds(), Rect (20, 20, 20, 20));
        EXPECT_EQ (control->levelDisplay.getBounds(), Rect (0, 43, 41, 20));
        EXPECT_EQ (control->fader.getBounds(), Rect (0, 63, 41, 451));
        EXPECT_EQ (control->leftMeter.getBounds(), Rect (0, 63, 20, 451));
        EXPECT_EQ (control->rightMeter.getBounds(), Rect (20, 63, 21, 451));
        EXPECT_EQ (control->valueBox.getBounds(), Rect (0, 514, 41, 20));
        // The thumb picture at the content's scale: 32 x 62 times 0.8, truncated.
        EXPECT_EQ (control->fader.thumbImage.getBounds(), Rect (0, 0, 25, 49));
    }
}

// At full size the readout ends at 63, which is already below the bottom of the control that is 60
// high. The shorter ones leave even less room, down to an empty rectangle.
TEST_F (PluginEditorLayout, MeterLayoutKeepsEveryPartInsideSmallControls)
{
    // Heights too small for all parts: nothing may get a negative size or leave the control.
    for (const auto& bounds : { Rect (0, 0, 41, 544), Rect (0, 0, 41, 60), Rect (0, 0, 41, 30), Rect (0, 0, 10, 5), Rect (0, 0, 0, 0) })
    {
        const auto p = EditorLayout::gainControl (bounds);

        for (const auto& r : { p.levelReadout, p.fader, p.leftMeter, p.rightMeter, p.valueBox })
        {
            EXPECT_GE (r.getWidth(), 0) << bounds.toString();
            EXPECT_GE (r.getHeight(), 0) << bounds.toString();
            EXPECT_LE (r.getBottom(), std::max (bounds.getBottom(), 0)) << bounds.toString() << " " << r.toString();
        }
    }
}

// Cutoff value box i: x = B.x + v * B.width - (E / 15) / 2, width E / 15 (E the window's width).
Rect expectedCutoffBox (float normalised, int windowWidth, Rect band = bandArea)
{
    const auto width = (float) windowWidth / 15.0f;
    // With v = 0.5 in the 1093 window the width is 72.87 and x is 59 + 349.5 - 36.43 = 372.07,
    // which gives { 372, 536, 72, 20 }. Truncation comes last: at v = 0 the result is 22.57, so
    // 22, while half of an already truncated 72 would give 23.
    return { (int) ((float) band.getX() + normalised * (float) band.getWidth() - width / 2.0f), band.getBottom(), (int) width, 20 };
}

TEST_F (PluginEditorLayout, CutoffBoxesSitUnderTheirCutoffsInIncreasingOrder)
{
    auto& e = openEditor();

    // Starts at the lowest int so that the first box passes the order check whatever its position.
    int lastX = std::numeric_limits<int>::min();

    for (int i = 0; i < 4; ++i)
    {
        // The normalised value from 0 to 1 is what places the box, so the parameter's own range
        // mapping decides where a frequency sits.
        const auto v = parameter (cutoffNames[(size_t) i]).getValue();
        const auto& box = *e.cutoffDisplays[i];

        EXPECT_EQ (box.getBounds(), expectedCutoffBox (v, baseWidth)) << i;
        EXPECT_EQ (box.getWidth(), 72) << "1093 / 15";
        EXPECT_EQ (box.getY(), 536) << "right under the band area";
        EXPECT_TRUE (box.isVisible()) << i;
        EXPECT_GT (box.getX(), lastX) << i;
        lastX = box.getX();
    }
}

TEST_F (PluginEditorLayout, MovedCutoffMovesItsBoxOnTheNextCallbackTick)
{
    auto& e = openEditor();
    // One tick first, so that the position remembered below is a settled one and the later move
    // can come only from the new cutoff.
    tickClocks();
    const auto before = e.cutoffDisplays[2]->getBounds();

    // An automation write lands on any thread; the box follows only on the 60 Hz tick.
    set ("highMidCutoff", 3000.0f);
    EXPECT_EQ (e.cutoffDisplays[2]->getBounds(), before);

    tickClocks();
    const auto v = parameter ("highMidCutoff").getValue();
    EXPECT_EQ (e.cutoffDisplays[2]->getBounds(), expectedCutoffBox (v, baseWidth));
    EXPECT_GT (e.cutoffDisplays[2]->getX(), before.getX());
}

TEST_F (PluginEditorLayout, KeyListenSwapsTheCutoffBoxesForTheSourcePanelAndBack)
{
    // Opening while band 2 is key-listened.
    setKeyListenBand (2);
    // The property was set before the editor existed, so no change message reaches it; the editor
    // has to read the state while it is being built.
    auto& e = openEditor();

    EXPECT_TRUE (e.sourcePanel.isVisible());
    EXPECT_EQ (e.sourcePanel.getBounds(), sourcePanelArea);
    EXPECT_EQ (e.bandInterface.getBounds(), bandAreaKeyListened);
    for (juce::Component* layer : std::initializer_list<juce::Component*> { &e.analyserBackdrop, &e.analyserView,
                                                                            &e.filterPlotter, &e.spectrumGlass })
        EXPECT_EQ (layer->getBounds(), bandAreaKeyListened);
    // Still half of the band area, now 424 / 2 = 212.
    EXPECT_EQ (e.bandMeter.getBounds(), Rect (59, 56, 19, 212));
    EXPECT_EQ (e.bandInterface.getBottom(), e.sourcePanel.getY()) << "the band area ends where the source panel begins";

    // The boxes would sit at 536, inside the source panel's 480 to 560, so they have to give way
    // to it.
    for (auto* box : e.cutoffDisplays)
        EXPECT_FALSE (box->isVisible());

    // Key listen ends: the boxes come back under the full-height band area.
    setKeyListenBand (-1);

    // No clock tick lies between the property change and these checks: the swap has to happen
    // within the property's own change message, unlike a moved cutoff, which waits for the tick.
    EXPECT_FALSE (e.sourcePanel.isVisible());
    EXPECT_EQ (e.bandInterface.getBounds(), bandArea);
    EXPECT_EQ (e.filterPlotter.getBounds(), bandArea);
    EXPECT_EQ (e.bandMeter.getBounds(), Rect (59, 56, 19, 240));

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (e.cutoffDisplays[i]->isVisible()) << i;
        EXPECT_EQ (e.cutoffDisplays[i]->getY(), 536) << i;
    }

    // Any key-listened band shows the panel.
    setKeyListenBand (4);
    EXPECT_TRUE (e.sourcePanel.isVisible());
    EXPECT_EQ (e.bandInterface.getBounds(), bandAreaKeyListened);
}
} // namespace
