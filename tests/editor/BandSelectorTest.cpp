/*
 * Exercises the band box and the pop-up chooser against the processor's state tree. The two never
 * refer to each other here: a chooser button writes currentBandIndexIdt on the root, and the box
 * follows that property, showing the index plus one. The earlier tests build the components
 * without a window and press buttons directly. The last one sends mouse events through the window
 * peer, so it needs a display.
 */
#include "EditorFixture.h"
#include "ScreenshotSupport.h"

#include <editor/BandDisplayWindow.h>
#include <editor/BandSelectPopUp.h>

namespace
{
struct BandSelectorTest : quillon_test::EditorFixture
{
    // Both components were built on the fixture's state tree, so they go before the base class
    // tears down. Left to the destructors, they would still be alive while the base teardown runs.
    void TearDown() override
    {
        popUp.reset();
        box.reset();
        EditorFixture::TearDown();
    }

    void makeBox()
    {
        box = std::make_unique<BandDisplayWindow> (root());
        box->setBounds (0, 0, 60, 60);
    }

    void makePopUp()
    {
        popUp = std::make_unique<BandSelectPopUp> (root());
        int w = 0, h = 0;
        // Sizes the component to what it asks for, since no menu is there to do it. The button
        // bounds checked later rest on this size.
        popUp->getIdealSize (w, h);
        popUp->setSize (w, h);
    }

    /** Presses a band button as a click does, through the button's own asynchronous path. */
    void press (int b)
    {
        // triggerClick only posts a message, so the click takes effect while messages are pumped.
        // Without the pump, the checks after a press would still see the old state.
        popUp->bandButtons[b]->triggerClick();
        zov_test::pumpMessages (20);
    }

    juce::String lit()
    {
        // One digit per button in band order: "00010" means that only the button of index 3 is
        // lit.
        juce::String s;
        for (auto* b : popUp->bandButtons)
            s << (b->getToggleState() ? "1" : "0");
        return s;
    }

    std::unique_ptr<BandDisplayWindow> box;
    std::unique_ptr<BandSelectPopUp> popUp;
};

TEST_F (BandSelectorTest, TheBoxShowsTheBandNumberInItsColour)
{
    root().setProperty (currentBandIndexIdt, 2, nullptr);
    makeBox();
    EXPECT_EQ (box->bandLabel.getText(), "3");
    EXPECT_EQ (box->bandLabel.findColour (juce::Label::textColourId), juce::Colour (0xff3ab54a));
    EXPECT_EQ (box->bandLabel.getBounds(), juce::Rectangle<int> (3, 5, 54, 54));
    EXPECT_FLOAT_EQ (box->bandLabel.getFont().getHeight(), 27.0f);
    EXPECT_EQ (box->boxImage.getBounds(), juce::Rectangle<int> (0, 0, 60, 60));

    // Changes the index while the box exists. No clock is ticked and no message pumped before the
    // checks, so the box must follow the property at once.
    root().setProperty (currentBandIndexIdt, 4, nullptr);
    EXPECT_EQ (box->bandLabel.getText(), "5");
    EXPECT_EQ (box->bandLabel.findColour (juce::Label::textColourId), juce::Colour (0xffd6de23));
}

TEST_F (BandSelectorTest, TheBoxImageIsRescaledFromTheOriginalEachTime)
{
    makeBox();
    const auto first = box->boxImage.createCopy();
    // Shrinking to 6 by 6 throws away nearly all detail. An image scaled back up from that small
    // copy would differ from the first one.
    box->setSize (6, 6);
    box->setSize (60, 60);
    ASSERT_EQ (box->boxImage.getBounds(), first.getBounds());

    for (int y = 0; y < 60; y += 2)
        for (int x = 0; x < 60; x += 2)
            ASSERT_EQ (box->boxImage.getPixelAt (x, y), first.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (BandSelectorTest, ThePopUpsButtonsChooseTheBand)
{
    makeBox();
    makePopUp();
    EXPECT_EQ (popUp->getWidth(), 200);
    EXPECT_EQ (popUp->getHeight(), 30);
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (popUp->bandButtons[b]->getBounds(), juce::Rectangle<int> (40 * b, 0, 40, 30)) << b;
    EXPECT_EQ (lit(), "00000") << "none lit when the menu opens";

    press (3);
    EXPECT_EQ (lit(), "00010");
    EXPECT_EQ ((int) root()[currentBandIndexIdt], 3);
    EXPECT_EQ (box->bandLabel.getText(), "4");
    EXPECT_EQ (box->bandLabel.findColour (juce::Label::textColourId), juce::Colour (0xffeb008b));

    press (1);
    EXPECT_EQ (lit(), "01000");
    EXPECT_EQ ((int) root()[currentBandIndexIdt], 1);

    // Counts property changes in the root tree. A ValueTree reports only values that differ, so
    // zero means that pressing the lit button left the index as it was.
    struct Counter : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
        int changes = 0;
    } counter;
    root().addListener (&counter);
    press (1);
    // The counter is a local object, so it must leave the listener list before the test returns.
    root().removeListener (&counter);
    EXPECT_EQ (lit(), "01000") << "the lit button stays lit";
    EXPECT_EQ (counter.changes, 0);
}

TEST_F (BandSelectorTest, DamagedBandIndicesShowTheNearestBand)
{
    makeBox();
    makePopUp();

    // An index below the range shows the first band and one above it the last: -1 gives "1", while
    // 5 and 1 << 20 give "5".
    for (auto [damaged, shown] : { std::pair { -1, "1" }, std::pair { 5, "5" }, std::pair { 1 << 20, "5" } })
    {
        root().setProperty (currentBandIndexIdt, damaged, nullptr);
        EXPECT_EQ (box->bandLabel.getText(), shown) << damaged;
        EXPECT_EQ (lit(), "00000") << damaged;
        // The picture is discarded; taking it makes the box paint with the damaged index still
        // set.
        ignoreUnused (box->createComponentSnapshot (box->getLocalBounds()));
    }
}

//==============================================================================
/** Finds a component of type T among everything on the desktop. */
template <typename T>
T* findOnDesktop()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        // Walks each window's component tree with an explicit stack and returns the first match,
        // or nullptr once every window has been searched.
        std::vector<juce::Component*> pending { desktop.getComponent (i) };

        while (! pending.empty())
        {
            auto* c = pending.back();
            pending.pop_back();

            if (auto* found = dynamic_cast<T*> (c))
                return found;

            for (auto* child : c->getChildren())
                pending.push_back (child);
        }
    }

    return nullptr;
}

/** A real click through the window system's path: the peer gets a press and a
    release. The target may go meanwhile (a menu closing); then the click stops. */
void clickThroughPeer (juce::Component* target)
{
    // Becomes null if the target is deleted while messages are pumped, which a raw pointer could
    // not show.
    const juce::Component::SafePointer<juce::Component> safe (target);
    auto* peer = target != nullptr ? target->getPeer() : nullptr;

    if (peer == nullptr)
        return;

    // The peer expects positions relative to its own window, so the centre is converted from
    // screen coordinates.
    const auto centre = peer->globalToLocal (target->getScreenBounds().getCentre().toFloat());
    const auto now = juce::Time::currentTimeMillis();
    const auto source = juce::MouseInputSource::InputSourceType::mouse;
    peer->handleMouseEvent (source, centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, 0.0f, now);
    zov_test::pumpMessages (30);

    // Besides deletion, this catches a target that has left its window. The stored peer is used
    // again only if the target still reports it.
    if (safe == nullptr || safe->getPeer() != peer)
        return;

    // Empty modifiers mean that no button is held any more, which the peer takes as the release.
    // Its time is 50 ms after the press.
    peer->handleMouseEvent (source, centre, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure, 0.0f, now + 50);
    zov_test::pumpMessages (30);
}

TEST_F (BandSelectorTest, OnScreenTheBoxOpensTheChooserAndAButtonSelectsTheBand)
{
    REQUIRE_EDITOR_DISPLAY();

    const quillon_test::EditorLook look;
    makeBox();
    quillon_test::TestWindow window (*box, { 1300, 250, 60, 60 });
    bool opened = false;

    // A menu closes itself when its application loses the focus, which another test's
    // window on the same display may take; then the box is pressed again.
    for (int attempt = 0; attempt < 5 && (int) root()[currentBandIndexIdt] != 3; ++attempt)
    {
        window.focus();
        clickThroughPeer (box.get());

        // The menu may close and delete the chooser during any pump, so the pointer is tested
        // again after each one.
        juce::Component::SafePointer<BandSelectPopUp> chooser;
        zov_test::pumpMessagesUntil ([&] { chooser = findOnDesktop<BandSelectPopUp>(); return chooser != nullptr && chooser->isShowing(); }, 1000);

        if (chooser == nullptr)
            continue;

        opened = true;
        zov_test::pumpMessages (100);

        if (chooser != nullptr && attempt == 0)
            quillon_test::saveScreenshot ("band_chooser.png", quillon_test::grabArea (box->getScreenBounds().getUnion (chooser->getScreenBounds()).expanded (20)));

        // Presses the button of index 3, which ends the loop once the root holds that index. If
        // the click was lost, the next attempt opens the chooser again.
        if (chooser != nullptr)
            clickThroughPeer (chooser->bandButtons[3]);
    }

    EXPECT_TRUE (opened) << "the chooser opened";
    EXPECT_EQ ((int) root()[currentBandIndexIdt], 3);
    EXPECT_EQ (box->bandLabel.getText(), "4");

    // Closing the menu deletes the chooser with it.
    juce::PopupMenu::dismissAllActiveMenus();
    // The menu goes away through the message loop, so this waits up to two seconds for the chooser
    // to leave the desktop.
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([] { return findOnDesktop<BandSelectPopUp>() == nullptr; }, 2000));
}
} // namespace
