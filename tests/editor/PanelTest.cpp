/*
 * Checks that the Panel shows and edits one band at a time, follows changes from the host or the
 * state tree, and writes nothing back on its own. Writing the current band index into the root
 * tree is what makes the panel rebind its knobs, boxes, buttons and images. Tree changes are
 * expected to show at once, while parameter changes are read only after tickClocks(). Clicks go
 * through a helper that toggles the button and runs its action. Other tests pin down the solo and
 * key listen rules, the order of cutoff writes, the layout and the scaling of images.
 */
#include "EditorFixture.h"

#include <editor/BandArtwork.h>
#include <editor/Panel.h>

namespace
{
struct PanelTest : quillon_test::EditorFixture
{
    // The panel is a member and so already exists here. Resending the state and ticking the clocks
    // let it settle before a test looks at it.
    PanelTest()
    {
        panel.setBounds (0, 0, 345, 630);
        processor->resendStateForEditor();   // as a new editor has it done
        tickClocks();
    }

    // The panel refers to the processor's parameters and tree, so it is destroyed before the base
    // fixture takes those down. The reference named panel is invalid from then on.
    void TearDown() override
    {
        owned.reset();
        EditorFixture::TearDown();
    }

    // The panel hears this through the tree, with no call of its own; a damaged index can be
    // passed in on purpose.
    void showBand (int b) { root().setProperty (currentBandIndexIdt, b, nullptr); }
    int keyListenBand() { return (int) root()[keyListenBandIdt]; }
    // True only if bypass and mute are both enabled, so a false does not tell which one is off.
    bool togglesEnabled() { return panel.bandToggles[0]->isEnabled() && panel.bandToggles[1]->isEnabled(); }

    /** A click as the user makes it: the button toggles, then its action runs. */
    static void click (juce::Button& b)
    {
        // Toggled silently, so that the action runs once, through the direct call below, and not a
        // second time through a notification.
        if (b.getClickingTogglesState())
            b.setToggleState (! b.getToggleState(), juce::dontSendNotification);
        // Calling an empty std::function throws, so this helper suits only buttons whose action
        // has been set.
        b.onClick();
    }

    std::unique_ptr<Panel> owned = std::make_unique<Panel> (processor->parameters, processor->rootTree);
    Panel& panel = *owned;
};

TEST_F (PanelTest, EachBandBindsItsParametersTreeAndImages)
{
    // Jumps about and never goes to an adjacent band, so a binding left over from the band before
    // would stand out.
    for (int b : { 2, 0, 4, 1, 3 })
    {
        showBand (b);
        // Parameter names count from 1: band index 2 owns "3_bypass".
        const auto number = juce::String (b + 1);
        SCOPED_TRACE ("band index " + juce::String (b));

        for (int k = 0; k < Panel::numKnobs; ++k)
        {
            EXPECT_EQ (panel.knobs[k]->parameterID, number + envelopeParams[(size_t) k]);
            EXPECT_EQ (panel.valueBoxes[k]->parameterID, number + envelopeParams[(size_t) k]);
            EXPECT_EQ (panel.knobs[k]->stripPainter.stripImage, BandArtwork::upperKnob (b));
        }

        // Compares addresses, so the toggle must hold this very parameter and not merely one with
        // an equal value.
        EXPECT_EQ (panel.bandToggles[0]->parameter, &parameter (number + "_bypass"));
        EXPECT_EQ (panel.bandToggles[1]->parameter, &parameter (number + "_mute"));
        EXPECT_EQ (panel.bandToggles[0]->onImage, BandArtwork::buttonOn (b));
        EXPECT_EQ (panel.bandToggles[1]->offImage, BandArtwork::buttonOff (b));
        EXPECT_EQ (panel.soloButton.getNormalImage(), BandArtwork::buttonOff (b));
        EXPECT_EQ (panel.soloButton.getDownImage(), BandArtwork::buttonOn (b));
        EXPECT_EQ (panel.punchButton.getNormalImage(), BandArtwork::powerOff (b));
        EXPECT_EQ (panel.punchButton.getDownImage(), BandArtwork::powerOn (b));
        // The resting key listen image is shared by all bands; only the one for the down state
        // depends on the band.
        EXPECT_EQ (panel.keyListenButton.getNormalImage(), BandArtwork::keyListen());
        EXPECT_EQ (panel.keyListenButton.getDownImage(), BandArtwork::keyListenHover (b));
        // Trees compare equal only when they refer to the same underlying node, so a copy with the
        // same contents would fail.
        EXPECT_EQ (panel.bandTree, bandTree (b));
        EXPECT_EQ (panel.rmsSlider.cachedValue.getValueTree(), bandTree (b));
        EXPECT_EQ (panel.bandDisplay.bandLabel.getText(), number);

        // The knob edits this band's parameter.
        set (number + "_ratio", 7.0f);
        tickClocks();
        // Knob 2 is the ratio knob, and it has taken the value that was set on the parameter, not
        // on the knob.
        EXPECT_DOUBLE_EQ (panel.knobs[2]->getValue(), 7.0);
    }
}

TEST_F (PanelTest, ModeAndSourceChoicesReachTheProcessor)
{
    showBand (1);
    panel.modeSelector.setSelectedId (dynamicsModes.first + 1, juce::sendNotificationSync);   // UPWARD EXPANDER
    EXPECT_EQ (get ("2_dynamicsMode"), 2.0f);
    // The modes run from 1 to 3, so mode 2 sits halfway: (2 - 1) / (3 - 1) = 0.5.
    EXPECT_FLOAT_EQ (parameter ("2_dynamicsMode").getValue(), 0.5f);
    // In this mode the DSP works with the inverse of the ratio shown to the user.
    EXPECT_FLOAT_EQ (dynamics (1, 0).getRatio(), 1.0f / get ("2_ratio"));
    // Band 0 still has its own mode, so the choice went to the displayed band alone.
    EXPECT_EQ (get ("1_dynamicsMode"), 1.0f);

    panel.sourceSelector.setSelectedId (detectorSources.first + 1, juce::sendNotificationSync);   // INPUT
    EXPECT_EQ ((int) bandTree (1)[detectorSourceIdt], 2);
    // The choice is stored in the band's tree, and the processor must have picked it up from
    // there.
    EXPECT_EQ (band (1).getDetectorSource(), 2);
    EXPECT_EQ ((int) bandTree (0)[detectorSourceIdt], 1);
}

TEST_F (PanelTest, SoloAndKeyListenExcludeEachOther)
{
    showBand (1);

    struct Step
    {
        const char* action;
        // A pointer to member lets each row name its button without a panel at hand; the loop
        // applies it to the fixture's panel.
        juce::ImageButton Panel::* button;
        bool soloOn, keyListenOn;
        int soloBand, keyListenBand;
        bool togglesEnabled;
    };

    // The rows form one sequence, each starting from the state the previous one left, so their
    // order matters. SOLO on band 1 gives way to KEY LISTEN (solo -1, listen 1) and returns when
    // KEY LISTEN goes off (solo 1, listen -1). With no solo before it, KEY LISTEN starts from a
    // clean state in the fifth row. Bypass and mute are disabled just while KEY LISTEN is on.
    const Step steps[] {
        { "SOLO on", &Panel::soloButton, true, false, 1, -1, true },
        { "KEY LISTEN on over SOLO", &Panel::keyListenButton, false, true, -1, 1, false },
        { "KEY LISTEN off restores SOLO", &Panel::keyListenButton, true, false, 1, -1, true },
        { "SOLO off", &Panel::soloButton, false, false, -1, -1, true },
        { "KEY LISTEN on alone", &Panel::keyListenButton, false, true, -1, 1, false },
        { "SOLO on ends KEY LISTEN", &Panel::soloButton, true, false, 1, -1, true },
    };

    for (const auto& s : steps)
    {
        click (panel.*(s.button));
        tickClocks();
        EXPECT_EQ (panel.soloButton.getToggleState(), s.soloOn) << s.action;
        EXPECT_EQ (panel.keyListenButton.getToggleState(), s.keyListenOn) << s.action;
        EXPECT_EQ ((int) get ("soloBand"), s.soloBand) << s.action;
        EXPECT_EQ (keyListenBand(), s.keyListenBand) << s.action;
        EXPECT_EQ (togglesEnabled(), s.togglesEnabled) << s.action;
    }
}

TEST_F (PanelTest, SoloAndKeyListenMoveWithTheDisplayedBand)
{
    showBand (0);
    click (panel.soloButton);
    showBand (3);
    EXPECT_EQ ((int) get ("soloBand"), 3);
    // The parameter runs from -1, for none, to 4, so band 3 is (3 + 1) / 5 = 0.8 for the host.
    EXPECT_FLOAT_EQ (parameter ("soloBand").getValue(), 0.8f);

    click (panel.keyListenButton);
    showBand (2);
    // The listened band moves along with the display, just as the solo did.
    EXPECT_EQ (keyListenBand(), 2);
}

TEST_F (PanelTest, FollowsTheModelWithoutWritingBack)
{
    showBand (2);
    struct Writes : juce::ValueTree::Listener
    {
        // Keeps names in the order of arrival, so an extra write shows up as an extra entry.
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { properties.add (id.toString()); }
        juce::StringArray properties;
    } treeWrites;

    // Mode from the host.
    set ("3_dynamicsMode", 3.0f);
    tickClocks();
    EXPECT_EQ (panel.modeSelector.getSelectedId(), 3);

    // Source and punch from a preset or another editor.
    root().addListener (&treeWrites);
    // Attached only now, the listener has not seen the band change above; from here on it logs the
    // test's own two writes.
    bandTree (2).setProperty (detectorSourceIdt, 3, nullptr);
    bandTree (2).setProperty (punchEnabledIdt, false, nullptr);
    EXPECT_EQ (panel.sourceSelector.getSelectedId(), 3);
    EXPECT_FALSE (panel.punchButton.getToggleState());
    EXPECT_FALSE (panel.knobs[Panel::punchKnob]->isEnabled());
    // Gives a delayed write-back, whether posted as a message or run by a clock, time to happen
    // before the list is compared.
    zov_test::pumpMessages (30);
    tickClocks();
    EXPECT_EQ (treeWrites.properties, juce::StringArray ({ "DETECTOR_SOURCE", "PUNCH_ENABLED" })) << "nothing written back";
    EXPECT_EQ (get ("3_dynamicsMode"), 3.0f);
    // The listener is a local object and has to be detached before it goes out of scope.
    root().removeListener (&treeWrites);

    // A stale SOLO: the host ends the solo; switching bands must not bring it back.
    click (panel.soloButton);
    ASSERT_EQ ((int) get ("soloBand"), 2);
    // Set from the host's side while the panel still has its SOLO button down; the tick lets the
    // button catch up.
    set ("soloBand", -1.0f);
    tickClocks();
    EXPECT_FALSE (panel.soloButton.getToggleState());
    showBand (4);
    EXPECT_EQ ((int) get ("soloBand"), -1);

    // The processor ends key listen when the host solos a band.
    click (panel.keyListenButton);
    ASSERT_EQ (keyListenBand(), 4);
    set ("soloBand", 1.0f);
    tickClocks();
    EXPECT_FALSE (panel.keyListenButton.getToggleState());
    // SOLO lights although the soloed band is 1 and the displayed one is 4: the button tells that
    // a solo is on, not that it is this band's.
    EXPECT_TRUE (panel.soloButton.getToggleState());
    EXPECT_TRUE (togglesEnabled());
}

TEST_F (PanelTest, PunchSwitchAndSidechainAvailability)
{
    showBand (1);
    // Band 1 is displayed, so the switch of band 3 must leave its knob alone.
    bandTree (3).setProperty (punchEnabledIdt, false, nullptr);
    EXPECT_TRUE (panel.knobs[Panel::punchKnob]->isEnabled()) << "another band's switch";

    bandTree (1).setProperty (punchEnabledIdt, false, nullptr);
    // Knob, title and value box go grey together, straight from the tree change and without a
    // tick.
    EXPECT_FALSE (panel.knobs[Panel::punchKnob]->isEnabled());
    EXPECT_FALSE (panel.knobTitles[Panel::punchKnob]->isEnabled());
    EXPECT_FALSE (panel.valueBoxes[Panel::punchKnob]->isEnabled());

    click (panel.punchButton);
    EXPECT_TRUE ((bool) bandTree (1)[punchEnabledIdt]);
    EXPECT_TRUE (panel.knobs[Panel::punchKnob]->isEnabled());

    bandTree (1).setProperty (detectorSourceIdt, 3, nullptr);
    root().setProperty (sidechainAvailableIdt, false, nullptr);
    // Item 3 is the sidechain source. Losing the sidechain only greys the item; it does not change
    // the stored choice.
    EXPECT_FALSE (panel.sourceSelector.isItemEnabled (3));
    EXPECT_EQ (panel.sourceSelector.getSelectedId(), 3) << "the selection stays";
    root().setProperty (sidechainAvailableIdt, true, nullptr);
    EXPECT_TRUE (panel.sourceSelector.isItemEnabled (3));
}

TEST_F (PanelTest, ResetPutsTheDspBackOnTheDefaultCutoffs)
{
    setCutoffs ({ 60, 350, 1500, 7000 });
    // A cutoff written past its neighbour would not be taken, so the order matters. Going down, 30
    // cannot follow 350 while cutoff 0 is still at 60; cutoff 0 has to reach 25 first.
    for (auto k : CutoffSet::writeOrder (CutoffSet (processor->parameters).frequencies(), { 25, 30, 40, 50 }))
        set (cutoffNames[(size_t) k], CutoffSet::Frequencies { 25, 30, 40, 50 }[(size_t) k]);
    // All four targets lie below the old lowest cutoff, which makes the way back just as dependent
    // on order.
    ASSERT_EQ (dspCutoffs(), (CutoffSet::Frequencies { 25, 30, 40, 50 }));

    // Every write must be taken as it lands, not only once the set is complete.
    struct AcceptanceCheck : juce::AudioProcessorParameter::Listener
    {
        AcceptanceCheck (PanelTest& t) : test (t) {}
        // Runs during each parameter write and compares all four cutoffs with the DSP. Once a
        // mismatch is seen, allTaken stays false, even if a later write puts things right.
        void parameterValueChanged (int, float) override
        {
            for (int k = 0; k < CutoffSet::count; ++k)
                allTaken = allTaken && test.dspCutoff (k) == test.get (cutoffNames[(size_t) k]);
        }
        void parameterGestureChanged (int, bool) override {}
        PanelTest& test;
        bool allTaken = true;
    } check (*this);

    // Attached after the set-up, so only the writes of the reset are judged.
    for (auto& name : cutoffNames)
        parameter (name).addListener (&check);

    panel.onResetFrequenciesClicked();

    // Parameters keep plain pointers to their listeners, and check is about to go out of scope.
    for (auto& name : cutoffNames)
        parameter (name).removeListener (&check);

    EXPECT_TRUE (check.allTaken);
    // Also shows that writes did happen; allTaken starts out true and would stay so without any.
    EXPECT_EQ (dspCutoffs(), (CutoffSet::Frequencies { 60, 350, 1500, 7000 }));
    EXPECT_FALSE (panel.resetButton.getToggleState());
}

TEST_F (PanelTest, LayoutAtTheDesignSize)
{
    const auto bounds = [] (const juce::Component& c) { return c.getBounds(); };
    using R = juce::Rectangle<int>;

    EXPECT_EQ (bounds (panel.modeSelector), R (140, 173, 189, 44));

    // Large titles are 106 wide over knobs of 85 and start 12 further left. Boxes sit directly
    // under the knobs, 34 + 85 = 119, and one pixel to the left.
    const int largeX[] { 15, 133, 251 }, largeTitleX[] { 3, 121, 239 }, largeBoxX[] { 14, 132, 250 };
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (bounds (*panel.knobs[k]), R (largeX[k], 34, 85, 85)) << k;
        EXPECT_EQ (bounds (*panel.knobTitles[k]), R (largeTitleX[k], 14, 106, 20)) << k;
        EXPECT_EQ (bounds (*panel.valueBoxes[k]), R (largeBoxX[k], 119, 85, 24)) << k;
    }

    // The small row is not evenly spaced: the first step is 88 pixels, the other two 83. Boxes
    // again follow directly, 297 + 70 = 367.
    const int smallX[] { 15, 103, 186, 269 }, smallTitleX[] { 6, 94, 177, 260 };
    for (int k = 3; k < 7; ++k)
    {
        EXPECT_EQ (bounds (*panel.knobs[k]), R (smallX[k - 3], 297, 70, 70)) << k;
        EXPECT_EQ (bounds (*panel.knobTitles[k]), R (smallTitleX[k - 3], 277, 87, 20)) << k;
        EXPECT_EQ (bounds (*panel.valueBoxes[k]), R (smallX[k - 3], 367, 70, 22)) << k;
    }

    EXPECT_EQ (bounds (panel.resetButton), R (37, 165, 40, 40));
    // The label covers the button exactly.
    EXPECT_EQ (bounds (panel.resetLabel), R (37, 165, 40, 40));
    EXPECT_EQ (bounds (panel.punchButton), R (26, 232, 45, 45));
    EXPECT_EQ (bounds (panel.rmsSlider), R (15, 461, 90, 39));
    EXPECT_EQ (bounds (panel.sourceSelector), R (120, 461, 120, 39));
    EXPECT_EQ (bounds (panel.keyListenButton), R (255, 461, 90, 39));
    EXPECT_EQ (bounds (panel.keyListenLabel), R (264, 466, 72, 31));
    // Mute, bypass and solo stand 80 pixels apart, each label 3 pixels lower than its button.
    EXPECT_EQ (bounds (*panel.bandToggles[Panel::muteToggle]), R (92, 537, 80, 80));
    EXPECT_EQ (bounds (*panel.bandToggleLabels[Panel::muteToggle]), R (92, 540, 80, 80));
    EXPECT_EQ (bounds (*panel.bandToggles[Panel::bypassToggle]), R (172, 537, 80, 80));
    EXPECT_EQ (bounds (*panel.bandToggleLabels[Panel::bypassToggle]), R (172, 540, 80, 80));
    EXPECT_EQ (bounds (panel.soloButton), R (252, 537, 80, 80));
    EXPECT_EQ (bounds (panel.soloLabel), R (252, 540, 80, 80));
    EXPECT_EQ (bounds (panel.bandDisplay), R (27, 545, 60, 60));

    EXPECT_EQ (panel.rmsLabel.getBottom(), panel.rmsSlider.getY());
    EXPECT_EQ (panel.sourceLabel.getWidth(), panel.sourceSelector.getWidth());
}

TEST_F (PanelTest, BoxImagesAreRescaledFromTheOriginalEachTime)
{
    // The sizes are those of the three controls the boxes belong to at the design size.
    EXPECT_EQ (panel.sourceBoxImage.getBounds(), juce::Rectangle<int> (0, 0, 120, 39));
    EXPECT_EQ (panel.modeBoxImage.getBounds(), juce::Rectangle<int> (0, 0, 189, 44));
    EXPECT_EQ (panel.rmsBoxImage.getBounds(), juce::Rectangle<int> (0, 0, 90, 39));

    // Down and back up: the box comes back as sharp as the first time.
    const auto first = panel.modeBoxImage.createCopy();
    // At a tenth of the size little detail is left, so scaling up again from that small image
    // would look blurred. The copy taken before has its own pixels, as juce::Image objects
    // otherwise share them.
    panel.setBounds (0, 0, 35, 63);
    panel.setBounds (0, 0, 345, 630);
    ASSERT_EQ (panel.modeBoxImage.getBounds(), first.getBounds());

    // Every third pixel each way, which makes 63 by 15 samples for an image of 189 by 44.
    for (int y = 0; y < first.getHeight(); y += 3)
        for (int x = 0; x < first.getWidth(); x += 3)
            ASSERT_EQ (panel.modeBoxImage.getPixelAt (x, y), first.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (PanelTest, RebindingThroughEveryBandAndBackChangesNoStoredState)
{
    // Values the controls' default ranges could not hold, the case that used to be clamped and written.
    for (int b = 0; b < Bands::count; ++b)
    {
        // Gives each band its own window, 30 up to 430. Sources run 1, 2, 3, 1, 2 and modes 2, 3,
        // 1, 2, 3, so neighbouring bands differ and every rebinding really has to move the
        // controls.
        bandTree (b).setProperty (rmsWindowIdt, 30 + 100 * b, nullptr);
        bandTree (b).setProperty (sourceHighpassCutoffIdt, 1000.0 + b, nullptr);
        bandTree (b).setProperty (detectorSourceIdt, 1 + b % 3, nullptr);
        set (id (b, "_dynamicsMode"), (float) (1 + (b + 1) % 3));
    }
    showBand (0);
    // Lets the panel settle first, so that a late update from the set-up cannot be mistaken for a
    // change made by the rebinding.
    tickClocks();
    zov_test::pumpMessages (30);
    const auto before = savedState();

    // Ends on band 0 again, so the current band index is also what it was when the state was
    // saved.
    for (int b : { 1, 2, 3, 4, 0 })
    {
        showBand (b);
        zov_test::pumpMessages (30);
        tickClocks();
    }

    EXPECT_EQ (savedState(), before);
}

TEST_F (PanelTest, DamagedBandIndicesShowTheNearestBand)
{
    // Below the range gives the first band, above it the last: -4 shows 0, while 5 and 77 show 4.
    for (auto [damaged, shown] : { std::pair { -4, 0 }, std::pair { 5, 4 }, std::pair { 77, 4 } })
    {
        showBand (damaged);
        EXPECT_EQ (panel.currentBand, shown) << damaged;
        EXPECT_EQ (panel.knobs[0]->parameterID, juce::String (shown + 1) + "_gain") << damaged;
        EXPECT_EQ (panel.bandDisplay.bandLabel.getText(), juce::String (shown + 1)) << damaged;
        // Painting must get through with the damaged index still in the tree; the picture itself
        // is not looked at.
        ignoreUnused (panel.createComponentSnapshot (panel.getLocalBounds()));
    }
}
} // namespace
