/*
 * Drives the source panel and the cutoff displays against a real processor and checks both
 * directions of the binding: state to widgets, and widgets back to state. A test writes a property
 * on the root or a band tree, or sets a cutoff, and then reads knobs, text boxes and labels; or it
 * moves a widget and reads the tree, the parameter or the DSP value. Knob moves are checked
 * straight after a synchronous notification, whereas typed text is checked after `tickClocks()`.
 * Both fixtures drop their widgets before the base teardown runs.
 */
#include "EditorFixture.h"

#include <editor/BandArtwork.h>
#include <editor/CutoffDisplay.h>
#include <editor/SourcePanel.h>

namespace
{
struct SourcePanelTest : quillon_test::EditorFixture
{
    SourcePanelTest()
    {
        // The rectangles in the layout test hold for this size, so changing one means changing the
        // other.
        panel.setBounds (0, 0, 875, 100);
        processor->resendStateForEditor();
    }

    void TearDown() override
    {
        // The panel was built on the processor's parameters and tree. Left to the destructor, it
        // would outlive whatever the base teardown releases. `panel` dangles from here on.
        owned.reset();
        EditorFixture::TearDown();
    }

    // Writes the index unclamped, so a test can also pass one that no band has.
    void showBand (int b) { root().setProperty (currentBandIndexIdt, b, nullptr); }

    std::vector<juce::Component*> sourceControls()
    {
        std::vector<juce::Component*> all;
        for (int s = 0; s < SourcePanel::numSources; ++s)
            all.insert (all.end(), { panel.sourceKnobs[s], panel.sourceValueBoxes[s], panel.sourceLabels[s] });
        return all;
    }

    // Needs `processor` to exist once the base constructor has run. `owned` must stay declared
    // before `panel`, which binds to its object.
    std::unique_ptr<SourcePanel> owned = std::make_unique<SourcePanel> (processor->parameters, processor->rootTree);
    SourcePanel& panel = *owned;
};

TEST_F (SourcePanelTest, SourceControlsWorkOnlyThroughTheSourceFilters)
{
    showBand (2);

    // The steps build on one another. When band 0 gets source 2, band 2 is still on source 1 from
    // the step before, so the controls must stay disabled.
    const struct { int band; int source; bool enabled; } steps[] {
        { 2, 1, false }, { 2, 2, true }, { 2, 3, true }, { 2, 1, false },
        { 0, 2, false },   // another band's source changes nothing
        { 2, 2, true },
    };

    for (const auto& s : steps)
    {
        bandTree (s.band).setProperty (detectorSourceIdt, s.source, nullptr);

        // No clock tick comes first, so the panel has to react within the property change itself.
        for (auto* c : sourceControls())
            EXPECT_EQ (c->isEnabled(), s.enabled) << "band " << s.band << " source " << s.source << ": " << c->getName();

        // Lookahead does not depend on the detector source and stays usable in the steps that
        // disable the rest.
        EXPECT_TRUE (panel.lookaheadKnob.isEnabled());
        EXPECT_TRUE (panel.lookaheadValueBox.isEnabled());
        EXPECT_TRUE (panel.lookAheadLabel.isEnabled());
    }
}

TEST_F (SourcePanelTest, FollowsTheCurrentBandAndWritesIntoIt)
{
    bandTree (2).setProperty (sourceHighpassCutoffIdt, 150.0, nullptr);
    bandTree (2).setProperty (sourceLowpassCutoffIdt, 9000.0, nullptr);
    showBand (2);

    EXPECT_DOUBLE_EQ (panel.sourceKnobs[0]->getValue(), 150.0);
    EXPECT_DOUBLE_EQ (panel.sourceKnobs[1]->getValue(), 9000.0);
    EXPECT_EQ (panel.sourceValueBoxes[1]->getText(), juce::String (9000.0, 4));

    for (auto* knob : panel.sourceKnobs)
        EXPECT_EQ (knob->stripPainter.stripImage, BandArtwork::lowerKnob (2));
    EXPECT_EQ (panel.lookaheadKnob.stripPainter.stripImage, BandArtwork::lowerKnob (2));

    panel.sourceKnobs[0]->setValue (400.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) bandTree (2)[sourceHighpassCutoffIdt], 400.0);

    panel.sourceValueBoxes[1]->setText ("5000", juce::sendNotificationSync);
    tickClocks();
    EXPECT_DOUBLE_EQ ((double) bandTree (2)[sourceLowpassCutoffIdt], 5000.0);

    // Highpass is compared with band 0 instead of a literal, which keeps the default value out of
    // the test.
    for (int other : { 0, 1, 3, 4 })
    {
        EXPECT_DOUBLE_EQ ((double) bandTree (other)[sourceHighpassCutoffIdt], (double) bandTree (0)[sourceHighpassCutoffIdt]);
        EXPECT_NE ((double) bandTree (other)[sourceLowpassCutoffIdt], 5000.0);
    }
}

TEST_F (SourcePanelTest, BindingNeverWritesTheSourceCutoffs)
{
    for (int b = 0; b < Bands::count; ++b)
    {
        // Highpass differs by band (1000, 1001, ...), so a value carried over from the previously
        // shown band would change the saved state.
        bandTree (b).setProperty (sourceHighpassCutoffIdt, 1000.0 + b, nullptr);
        bandTree (b).setProperty (sourceLowpassCutoffIdt, 12345.0, nullptr);
    }

    const auto before = savedState();
    // Built after the snapshot, so a write made during construction is caught too.
    SourcePanel another (processor->parameters, processor->rootTree);

    for (int b : { 3, 1, 4, 2, 0 })
    {
        showBand (b);
        // Gives deferred callbacks a chance to write before the states are compared.
        zov_test::pumpMessages (30);
        tickClocks();
    }

    EXPECT_EQ (savedState(), before);
}

TEST_F (SourcePanelTest, KnobTravelHasOneKilohertzInTheMiddle)
{
    auto& knob = *panel.sourceKnobs[0];
    EXPECT_NEAR (knob.proportionOfLengthToValue (0.5), 1000.0, 1e-6);
    EXPECT_DOUBLE_EQ (knob.proportionOfLengthToValue (0.0), 20.0);
    EXPECT_DOUBLE_EQ (knob.proportionOfLengthToValue (1.0), 20000.0);
    // The skew that puts 1000 at half travel is log(0.5) / log((1000 - 20) / (20000 - 20)), about
    // 0.229905.
    EXPECT_NEAR (knob.getSkewFactor(), 0.229905, 1e-6);
}

TEST_F (SourcePanelTest, LayoutAtTheDesignSize)
{
    using R = juce::Rectangle<int>;
    EXPECT_EQ (panel.sourceKnobs[0]->getBounds(), R (477, 12, 75, 75));
    EXPECT_EQ (panel.sourceKnobs[1]->getBounds(), R (754, 12, 75, 75));
    EXPECT_EQ (panel.sourceValueBoxes[0]->getBounds(), R (366, 29, 110, 40));
    EXPECT_EQ (panel.sourceValueBoxes[1]->getBounds(), R (643, 29, 110, 40));
    EXPECT_EQ (panel.lookaheadKnob.getBounds(), R (277, 12, 75, 75));
    EXPECT_EQ (panel.lookaheadValueBox.getBounds(), R (166, 29, 110, 40));

    const std::pair<juce::Label*, juce::Component*> attached[] { { panel.sourceLabels[0], panel.sourceValueBoxes[0] },
                                                                 { panel.sourceLabels[1], panel.sourceValueBoxes[1] },
                                                                 { &panel.lookAheadLabel, &panel.lookaheadValueBox } };
    for (auto [label, box] : attached)
    {
        // Both edges are in the panel's coordinates, so equality means the label ends exactly
        // where its box begins.
        EXPECT_EQ (label->getRight(), box->getX()) << label->getText();
        EXPECT_EQ (label->getY(), box->getY()) << label->getText();
        EXPECT_EQ (label->getParentComponent(), &panel) << label->getText();
    }
}

TEST_F (SourcePanelTest, DamagedBandIndicesReadNoImageOutsideTheList)
{
    // One index below the first band, one just past the last, one far beyond.
    for (int damaged : { -1, 5, 1000 })
    {
        showBand (damaged);
        EXPECT_EQ (panel.lookaheadKnob.stripPainter.stripImage, BandArtwork::lowerKnob (Bands::clampIndex (damaged)));
    }
}

//==============================================================================
struct CutoffDisplayTest : quillon_test::EditorFixture
{
    void TearDown() override
    {
        displays.clear();
        EditorFixture::TearDown();
    }

    CutoffDisplay& display (int k) { return *displays[(size_t) k]; }

    void type (int k, const juce::String& text)
    {
        display (k).valueBox.setText (text, juce::sendNotificationSync);
        tickClocks();
    }

    // A braced list would have to copy its elements, which `unique_ptr` forbids, hence the lambda.
    // The order follows `cutoffNames`, so index k means the same cutoff in both.
    std::vector<std::unique_ptr<CutoffDisplay>> displays = [this]
    {
        std::vector<std::unique_ptr<CutoffDisplay>> made;
        for (auto& name : cutoffNames)
            made.push_back (std::make_unique<CutoffDisplay> (processor->parameters, name));
        return made;
    }();
};

TEST_F (CutoffDisplayTest, TypedCutoffsLandBetweenTheirNeighbours)
{
    // A value past a neighbour stops one step short of it: between 60 and 1500, 5000 becomes 1490
    // and 10 becomes 61. 1234 fits between 350 and 7000 yet lands on 1230, because values also
    // snap to a step.
    const struct { int k; const char* typed; float expected; } cases[] {
        { 1, "500", 500 }, { 1, "5000", 1490 }, { 1, "10", 61 }, { 0, "1", 21 }, { 3, "25000", 20000 }, { 2, "1234", 1230 },
    };

    for (const auto& c : cases)
    {
        // Restores the neighbours, since the previous case moved one of these cutoffs.
        setCutoffs ({ 60, 350, 1500, 7000 });
        tickClocks();
        type (c.k, c.typed);
        EXPECT_EQ (get (cutoffNames[(size_t) c.k]), c.expected) << c.typed;
        EXPECT_EQ (dspCutoff (c.k), c.expected) << c.typed << ": the processor took it";
        EXPECT_EQ (display (c.k).valueBox.getText(), parameter (cutoffNames[(size_t) c.k]).getCurrentValueAsText()) << c.typed;
    }
}

TEST_F (CutoffDisplayTest, NothingFitsNothingIsWritten)
{
    // Cutoff 2 has 5000 below it and 5100 above, with no step in between. Typing 8000 must
    // therefore leave the parameter alone and put its text back in the box.
    setCutoffs ({ 60, 5000, 5000, 5100 });
    tickClocks();
    type (2, "8000");
    EXPECT_EQ (get (cutoffNames[2]), 5000.0f);
    EXPECT_EQ (display (2).valueBox.getText(), parameter (cutoffNames[2]).getCurrentValueAsText());
}

TEST_F (CutoffDisplayTest, TheValueBoxFillsTheDisplay)
{
    // The second size has an offset origin and is very narrow: the box must sit at the display's
    // own origin and keep no margin or minimum width.
    for (auto size : { juce::Rectangle<int> (0, 0, 120, 30), juce::Rectangle<int> (10, 20, 7, 300) })
    {
        display (0).setBounds (size);
        EXPECT_EQ (display (0).valueBox.getBounds(), size.withZeroOrigin());
    }
}
} // namespace
