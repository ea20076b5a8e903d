/*
 * Checks the PatchNotes pane both on its own, for layout and painting, and opened through
 * showOver(), for where it goes and how long it lives. An opened pane is a modal child of the
 * plug-in editor around the component passed in. The modal manager deletes it later, on the
 * message loop, so the tests watch it through a SafePointer and pump messages until that turns
 * null. The modal manager is shared by the whole process, and the fixture therefore clears it
 * after each test.
 */
#include "../look/LookTestSupport.h"
#include "../support/MessageLoop.h"
#include "EditorTestSupport.h"

namespace
{
using zov_test::isColour;
using zov_test::snapshot;

// The pane's own background, which the tests tell apart from the colours of the look-and-feel.
const juce::Colour nearBlack (0xff1a1a1a);
const juce::String notes = "2.0.6\n- Faster meters\n- A steadier limiter";

/** A plug-in editor of the design size with a toolbar stand-in to open the pane from. */
struct PlainEditor : juce::AudioProcessorEditor
{
    // Has exactly two children, so a child count of 2 later means that no pane is left. The size
    // is fixed because the expected pane bounds are worked out from 1367 by 700.
    explicit PlainEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
    {
        addAndMakeVisible (toolbar);
        addAndMakeVisible (button);
        setSize (1367, 700);
        toolbar.setBounds (0, 0, 1367, 30);
        button.setBounds (20, 600, 100, 30);
    }

    juce::Component toolbar;
    juce::TextButton button { "Okay" };
};

// Counts modal components of the whole process, not of one editor, so leftovers from elsewhere
// would show here as well.
int modalCount()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents();
}

/** Lets the modal manager delete the panes that dismissing left it. */
bool goesAway (const juce::Component::SafePointer<zov::PatchNotes>& pane)
{
    // The pointer turns null when the component is deleted. Waiting stops after 2000 ms and then
    // gives false.
    return zov_test::pumpMessagesUntil ([&pane] { return pane == nullptr; }, 2000);
}

struct PatchNotesFixture : zov_test::EditorFixture
{
    // Dismisses what a test that stopped early may have left open, then pumps messages so the
    // manager can finish. A pane surviving this would block the components of the next test.
    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        zov_test::pumpMessages (20);
        EXPECT_EQ (modalCount(), 0);
    }

    zov_test::DefaultLook look;
};

TEST_F (PatchNotesFixture, LaysOutTextAndButtonByItsHeight)
{
    struct Case
    {
        int height, top, textHeight;
    };

    // Top strip of at most 25, button strip of at most 30, the text between them.
    const Case cases[] = { { 466, 25, 411 }, { 60, 25, 5 }, { 20, 20, 0 }, { 55, 25, 0 } };

    zov::PatchNotes pane (notes);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        // One pane is resized through all cases, so nothing may linger from the size before. At
        // 466 the strips leave 466 - 25 - 30 = 411 for the text, at 60 they leave 5, at 55
        // nothing. At 20 the top strip takes the whole height.
        pane.setBounds (0, 0, 911, c.height);

        EXPECT_EQ (pane.textEditor.getBounds(), juce::Rectangle<int> (0, c.top, 911, c.textHeight));
        // The button is 40 wide and starts at 455 - 16 = 439. It begins where the text ends, so at
        // a height of 20 it lies below the pane's edge.
        EXPECT_EQ (pane.okButton.getBounds(), juce::Rectangle<int> (911 / 2 - 16, c.top + c.textHeight, 40, 25))
            << "4 pixels right of the centre";
    }
}

TEST_F (PatchNotesFixture, ShowsTheTextReadOnlyWithAnOkButton)
{
    zov::PatchNotes pane (notes);

    // Text and button only; the logo is an image painted by the pane, not a child.
    EXPECT_EQ (pane.getNumChildComponents(), 2);
    EXPECT_EQ (pane.textEditor.getText(), notes);
    EXPECT_TRUE (pane.textEditor.isReadOnly());
    EXPECT_TRUE (pane.textEditor.isMultiLine());
    EXPECT_TRUE (pane.textEditor.isVisible());
    EXPECT_FLOAT_EQ (pane.textEditor.getFont().getHeight(), 12.0f);
    EXPECT_EQ (pane.okButton.getButtonText(), "Ok");
    EXPECT_TRUE (pane.okButton.isRegisteredForShortcut (juce::KeyPress (13))) << "Return closes like Ok";
    EXPECT_EQ (pane.logo.getBounds(), juce::Rectangle<int> (374, 112)) << "the maker's logo";
}

TEST_F (PatchNotesFixture, PaintsTheDarkPaneTheLogoStripAndTheButton)
{
    zov::PatchNotes pane (notes);
    pane.setBounds (0, 0, 911, 466);
    const auto image = snapshot (pane);

    // The maker's logo is squeezed into (2, 1, 151, 21); the rest of the top strip is bare.
    const juce::Rectangle<int> logoBox (2, 1, 911 / 6, 25 - 4);
    int logoInk = 0, strayInk = 0;

    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 911; ++x)
        {
            // Counts the pixel for the logo or for the bare strip, depending on where it lies. The
            // tolerance of 2 lets slight rounding in the drawing pass.
            const auto differs = ! isColour (image.getPixelAt (x, y), nearBlack, 2);
            (logoBox.contains (x, y) ? logoInk : strayInk) += differs ? 1 : 0;
        }

    // The box holds 151 * 21 = 3171 pixels; 100 are enough to show that a logo was drawn.
    EXPECT_GT (logoInk, 100);
    EXPECT_EQ (strayInk, 0);

    // The text area and the button strip beside the button are the pane's near black.
    EXPECT_TRUE (isColour (image.getPixelAt (900, 400), nearBlack, 0));
    EXPECT_TRUE (isColour (image.getPixelAt (100, 450), nearBlack, 0));

    // The button's own colour, not the look's.
    const auto button = snapshot (pane.okButton);
    // A point near the left edge at half height.
    EXPECT_TRUE (isColour (button.getPixelAt (4, 12), nearBlack, 2));
}

TEST_F (PatchNotesFixture, AnEmptyTextBuildsNothing)
{
    zov::PatchNotes pane ({});
    // Even with a size, nothing is laid out: the button keeps its empty bounds.
    pane.setBounds (0, 0, 911, 466);

    EXPECT_EQ (pane.getNumChildComponents(), 0);
    EXPECT_TRUE (pane.okButton.getBounds().isEmpty());
    EXPECT_FALSE (pane.logo.isValid());

    const auto image = snapshot (pane);
    // The pane paints no background either, so its corner and its middle stay transparent.
    EXPECT_TRUE (zov_test::isClear (image.getPixelAt (0, 0)));
    EXPECT_TRUE (zov_test::isClear (image.getPixelAt (455, 233)));
}

TEST_F (PatchNotesFixture, OpensModalOverTheMiddleOfItsEditor)
{
    // Where the editor sits in its window does not move the pane inside it.
    for (const auto editorPosition : { juce::Point<int>(), juce::Point<int> (30, 40) })
    {
        SCOPED_TRACE (editorPosition.toString());
        PlainEditor editor (processor);
        editor.setTopLeftPosition (editorPosition);

        // Given only the toolbar, showOver() has to find the editor around it by itself.
        juce::Component::SafePointer<zov::PatchNotes> pane (zov::PatchNotes::showOver (editor.toolbar, notes));
        ASSERT_NE (pane, nullptr);

        EXPECT_EQ (pane->getParentComponent(), &editor);
        // Two thirds of the editor's size, a sixth in from the left and the top, cut to whole
        // pixels: 1367 / 6 gives 227, 700 / 6 gives 116, and 1367 * 2 / 3 gives 911.
        EXPECT_EQ (pane->getBounds(), juce::Rectangle<int> (227, 116, 911, 466));
        EXPECT_EQ (pane->textEditor.getBounds(), juce::Rectangle<int> (0, 25, 911, 411));
        EXPECT_EQ (pane->okButton.getBounds(), juce::Rectangle<int> (439, 436, 40, 25));
        EXPECT_TRUE (pane->isVisible());
        EXPECT_TRUE (pane->isCurrentlyModal());
        // The editor's other controls get no input while the pane is up.
        EXPECT_TRUE (editor.button.isCurrentlyBlockedByAnotherModalComponent());

        juce::Component::SafePointer<zov::PatchNotes> second (zov::PatchNotes::showOver (editor.toolbar, notes));
        EXPECT_NE (second.getComponent(), pane.getComponent()) << "every opening makes a new pane";

        // Both panes are modal by now, one on top of the other, and both have to be deleted before
        // the editor goes at the end of this pass.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        EXPECT_TRUE (goesAway (pane));
        EXPECT_TRUE (goesAway (second));
    }
}

TEST_F (PatchNotesFixture, OkClosesAndDeletesThePane)
{
    PlainEditor editor (processor);
    juce::Component::SafePointer<zov::PatchNotes> pane (zov::PatchNotes::showOver (editor.toolbar, notes));
    ASSERT_NE (pane, nullptr);

    // The click is posted as a message and handled later, so nothing has happened yet when this
    // returns; goesAway() pumps the loop that delivers it.
    pane->okButton.triggerClick();

    EXPECT_TRUE (goesAway (pane));
    EXPECT_EQ (modalCount(), 0);
    // Toolbar and button are left, so the pane is out of the editor as well.
    EXPECT_EQ (editor.getNumChildComponents(), 2);
    EXPECT_FALSE (editor.button.isCurrentlyBlockedByAnotherModalComponent());
}

TEST_F (PatchNotesFixture, OutsideAPluginEditorNothingOpens)
{
    // Neither component sits inside an AudioProcessorEditor, so there is nothing to open over.
    juce::Component parent, child;
    parent.addAndMakeVisible (child);

    EXPECT_EQ (zov::PatchNotes::showOver (child, notes), nullptr);
    EXPECT_EQ (parent.getNumChildComponents(), 1);
    EXPECT_EQ (modalCount(), 0) << "no invisible pane blocks the interface";
}

TEST_F (PatchNotesFixture, OpeningLeavesTheLookOfEveryEditorAlone)
{
    PlainEditor first (processor), second (processor);
    const auto buttonColour = look.look.findColour (juce::TextButton::buttonColourId);
    // Drawn before the pane opens, as the reference for both editors' buttons.
    const auto before = snapshot (second.button).getPixelAt (4, 15);
    ASSERT_FALSE (isColour (buttonColour, nearBlack, 8)) << "the test needs the look's own colour to differ";

    juce::Component::SafePointer<zov::PatchNotes> pane (zov::PatchNotes::showOver (first.toolbar, notes));
    ASSERT_NE (pane, nullptr);

    EXPECT_EQ (look.look.findColour (juce::TextButton::buttonColourId), buttonColour);
    EXPECT_EQ (snapshot (second.button).getPixelAt (4, 15), before) << "another editor's button";
    EXPECT_EQ (snapshot (first.button).getPixelAt (4, 15), before) << "a button of the same editor";
    // The dark colour is set on the Ok button itself, which is why the shared look keeps its own.
    EXPECT_EQ (pane->okButton.findColour (juce::TextButton::buttonColourId), nearBlack);
    EXPECT_EQ (&pane->getLookAndFeel(), &look.look) << "drawn in the editor's look otherwise";
}

// Stands in for the editor's shared look-and-feel holder and notes what was left when it went.
struct WatchingLookHolder
{
    WatchingLookHolder() { juce::LookAndFeel::setDefaultLookAndFeel (&look); }

    // The body runs before the look member is destroyed, so the default is taken back while the
    // look still exists. A pane still alive at this moment would be left with a look that is about
    // to go.
    ~WatchingLookHolder()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        paneGoneFirst = watchedPane == nullptr;
    }

    zov::ZOVLook_V2 look { nullptr };

    // Static, because the holder is already destroyed when the test reads the result.
    static inline juce::Component::SafePointer<juce::Component> watchedPane;
    static inline bool paneGoneFirst = false;
};

struct LookHoldingEditor : zov_test::TestEditor
{
    // Makes the editor a user of the holder, which goes when the last editor holding it lets go.
    LookHoldingEditor (juce::AudioProcessor& p, zov_test::ManualClock& c) : TestEditor (p, c)
    {
        holdSharedResource<WatchingLookHolder>();
    }
};

TEST_F (PatchNotesFixture, ClosingTheEditorTakesAnOpenPaneBeforeItsLookAndFeel)
{
    // Dismissed or not, a pane still open when its editor closes goes with the editor,
    // before the last editor releases the shared look-and-feel.
    for (const bool dismissedFirst : { false, true })
    {
        SCOPED_TRACE (dismissedFirst ? "Ok clicked, the modal manager not yet done" : "still modal");
        auto editor = std::make_unique<LookHoldingEditor> (processor, clock);
        auto* pane = zov::PatchNotes::showOver (editor->panel, notes);
        ASSERT_NE (pane, nullptr);
        EXPECT_EQ (pane->getParentComponent(), editor.get()) << "over the whole window, not inside the zoomed content";

        // Ends the modal state but leaves the deletion to the message loop, which is not pumped
        // before the editor closes. The pane is therefore still a child at that point.
        if (dismissedFirst)
            pane->exitModalState (zov::PatchNotes::closedResult);

        WatchingLookHolder::watchedPane = pane;
        // The flag outlives each pass, so a true from the first one would hide a failure in the
        // second.
        WatchingLookHolder::paneGoneFirst = false;
        editor.reset();

        EXPECT_TRUE (WatchingLookHolder::paneGoneFirst);
        EXPECT_EQ (WatchingLookHolder::watchedPane, nullptr);
        // Lets the modal manager finish with a pane that the editor has already deleted; it must
        // neither touch it nor keep it listed.
        zov_test::pumpMessages (20);
        EXPECT_EQ (modalCount(), 0);
    }
}

TEST_F (PatchNotesFixture, Screenshot)
{
    PlainEditor editor (processor);
    juce::Component::SafePointer<zov::PatchNotes> pane (zov::PatchNotes::showOver (editor.toolbar, notes));
    ASSERT_NE (pane, nullptr);

    const auto image = snapshot (*pane);
    const auto file = zov_test::buildFolder().getChildFile ("screenshots").getChildFile ("patch-notes.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // A FileOutputStream appends to an existing file, so an old picture has to be removed first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));

    // A point in the text area, to tell that the pane was really painted into the saved picture.
    EXPECT_TRUE (isColour (image.getPixelAt (900, 400), nearBlack, 0));
}
} // namespace
