/*
 * Checks where the toolbar's parts lie, in which order they are stacked, and that they are painted
 * there. Sizes are set on the fixture's toolbar or on the two library classes, and the resulting
 * bounds are compared with fixed rectangles. Helper arrays list the buttons and captions in one
 * shared order, so a single index refers to the same action throughout. Stacking matters because
 * labels cover the buttons and must let clicks through. The last test renders the toolbar, samples
 * its pixels and writes the picture to the build folder.
 */
#include "ToolbarTestSupport.h"

#include "../support/BuildFolder.h"

namespace
{
using namespace toolbar_test;
using ToolbarLayout = ToolbarFixture;
using Rect = juce::Rectangle<int>;

struct ExpectedLayout
{
    int width, height;
    Rect zoom, presetBox;
    std::array<Rect, 4> buttons;   // Save, Save As, Load, Settings
};

// The order must match ExpectedLayout::buttons and the toolbar's labels array, since the tests
// compare all of them by index.
std::array<juce::Component*, 4> buttonsOf (zov::PluginMainToolbar& t)
{
    return { &t.saveButton, &t.saveAsButton, &t.loadButton, &t.settingsButton };
}

std::array<juce::Component*, 4> captionsOf (zov::TopToolbar& t) { return { &t.save, &t.saveAs, &t.loadPreset, &t.settings }; }
} // namespace

TEST_F (ToolbarLayout, ProductLayoutFollowsTheToolbarsSize)
{
    // The second size is 1.25 times the first. Buttons grow from 96 by 44 to 120 by 55 and the
    // preset box from 112 to 140 wide, while the zoom button stays 40 by 40 and is centred: (56 -
    // 40) / 2 = 8 and (70 - 40) / 2 = 15. The gap between buttons is 277 - (175 + 96) = 6 at the
    // small size and 337 - (209 + 120) = 8 at the large one.
    for (const auto& e : { ExpectedLayout { 600, 56, { 10, 8, 40, 40 }, { 57, 4, 112, 44 },
                                            { Rect { 175, 4, 96, 44 }, { 277, 4, 96, 44 }, { 379, 4, 96, 44 }, { 481, 4, 96, 44 } } },
                           ExpectedLayout { 750, 70, { 10, 15, 40, 40 }, { 61, 5, 140, 55 },
                                            { Rect { 209, 5, 120, 55 }, { 337, 5, 120, 55 }, { 465, 5, 120, 55 }, { 593, 5, 120, 55 } } } })
    {
        toolbar->setSize (e.width, e.height);
        EXPECT_EQ (toolbar->zoomButton.getBounds(), e.zoom) << e.width;
        EXPECT_EQ (toolbar->presetBoxButton.getBounds(), e.presetBox) << e.width;
        EXPECT_EQ (toolbar->presetNameLabel.getBounds(), e.presetBox) << e.width;

        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ (buttonsOf (*toolbar)[i]->getBounds(), e.buttons[i]) << e.width << " button " << i;
            EXPECT_EQ (toolbar->labels[(int) i]->getBounds(), e.buttons[i]) << e.width << " label " << i;
            EXPECT_EQ (captionsOf (*toolbar)[i]->getBounds(), e.buttons[i]) << e.width << " caption " << i;
        }
    }
}

TEST_F (ToolbarLayout, LibraryLayouts)
{
    zov::PluginMainToolbar main (processor->parameters, processor->settings, "Quillon", {}, true);
    main.setSize (550, 50);
    EXPECT_EQ (main.presetNameLabel.getBounds(), Rect (0, 0, 165, 50));
    EXPECT_EQ (main.presetBoxButton.getBounds(), Rect (0, 0, 165, 50));
    for (size_t i = 0; i < 4; ++i)
    {
        // Four buttons of 96 after the 165 of the preset box end at 549, which leaves one pixel
        // free on the right.
        EXPECT_EQ (buttonsOf (main)[i]->getBounds(), Rect (165 + 96 * (int) i, 0, 96, 50)) << i;
        EXPECT_EQ (main.labels[(int) i]->getBounds(), buttonsOf (main)[i]->getBounds()) << i;
    }

    zov::TopToolbar top (processor->parameters, processor->settings, "Quillon", {}, false);
    top.setSize (550, 50);
    EXPECT_EQ (top.presetNameLabel.getBounds(), Rect (0, 0, 150, 50));
    // Here the parts fill the width exactly: 150 + 4 * 100 = 550.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (captionsOf (top)[i]->getBounds(), Rect (150 + 100 * (int) i, 0, 100, 50)) << i;
}

TEST_F (ToolbarLayout, ChildrenFromBackToFront)
{
    // Child 0 is the one furthest back. The captions lie at the bottom, the buttons above them,
    // and the labels with the preset name in front.
    std::vector<juce::Component*> expected { &toolbar->settings, &toolbar->loadPreset, &toolbar->saveAs, &toolbar->save,
                                             &toolbar->zoomButton, &toolbar->presetBoxButton, &toolbar->saveButton,
                                             &toolbar->saveAsButton, &toolbar->loadButton, &toolbar->settingsButton };
    for (auto* l : toolbar->labels)
        expected.push_back (l);
    expected.push_back (&toolbar->presetNameLabel);

    EXPECT_EQ (toolbar->getChildren().size(), (int) expected.size());
    // If there are fewer children than expected, getChildComponent returns null for the missing
    // ones, so the loop reports a mismatch instead of crashing.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (toolbar->getChildComponent ((int) i), expected[i]) << i;

    EXPECT_EQ (toolbar->labels[0]->getText(), "Save");
    EXPECT_EQ (toolbar->labels[3]->getName(), "settings");
    EXPECT_EQ (toolbar->presetNameLabel.getName(), "presentName");
    EXPECT_EQ (toolbar->presetNameLabel.getText(), "No Preset");
    EXPECT_EQ (toolbar->zoomButton.getTooltip(), "Zoom");
}

TEST_F (ToolbarLayout, ClicksOnLabelsReachTheButtonsBelow)
{
    // getComponentAt finds nothing in a component that is not visible, so the toolbar has to be
    // shown first.
    toolbar->setVisible (true);
    // The label lies in front with the same bounds as the button. Getting the button back shows
    // that the label does not intercept the mouse.
    EXPECT_EQ (toolbar->getComponentAt (toolbar->presetNameLabel.getBounds().getCentre()), &toolbar->presetBoxButton);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (toolbar->getComponentAt (toolbar->labels[(int) i]->getBounds().getCentre()), buttonsOf (*toolbar)[i]) << i;
}

// The toolbar with its artwork, painted into an image: the buttons show where the layout
// puts them and nothing is drawn between them. Saved for a person to look at.
TEST_F (ToolbarLayout, PaintsItsButtonsWhereTheLayoutPutsThem)
{
    QbxToolbarSetup::setArtwork (*toolbar);
    toolbar->presetNameLabel.setText ("Kick Drum", juce::dontSendNotification);
    // At a scale of 1 a pixel in the image has the same coordinates as the point in the toolbar,
    // so component bounds can be used for sampling.
    const auto image = toolbar->createComponentSnapshot (toolbar->getLocalBounds(), false, 1.0f);

    std::vector<juce::Component*> painted { &toolbar->zoomButton, &toolbar->presetBoxButton };
    for (auto* b : buttonsOf (*toolbar))
        painted.push_back (b);
    // Samples 12 pixels in from the left edge at mid height. An alpha above 200 out of 255 means
    // that something nearly opaque was painted there.
    for (auto* c : painted)
        EXPECT_GT (image.getPixelAt (c->getX() + 12, c->getBounds().getCentreY()).getAlpha(), 200) << c->getX();

    for (size_t i = 0; i + 1 < 4; ++i)
    {
        // The middle of the gap between two neighbours. With Save ending at 271 and Save As
        // starting at 277, as in the 600 wide layout, this is 274. The loop stops one early
        // because the last button has no right neighbour.
        const auto gapX = (buttonsOf (*toolbar)[i]->getRight() + buttonsOf (*toolbar)[i + 1]->getX()) / 2;
        EXPECT_EQ (image.getPixelAt (gapX, toolbar->getHeight() / 2).getAlpha(), 0) << i;
    }

    const auto file = zov_test::buildFolder().getChildFile ("screenshots").getChildFile ("toolbar.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // FileOutputStream appends to a file that exists, so an older picture is removed first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
