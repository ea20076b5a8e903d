/*
 * Drives a MultiBandInterface with made-up mouse events against a real processor, then checks what
 * reaches the parameters, the DSP, the state tree and the picture. The fixture builds the view on
 * the processor's own parameters, tree and signal taps, and attaches a recorder that logs gestures
 * and value changes in the order a host sees them. A typical test sets cutoffs or properties,
 * hovers, presses, drags and releases, then reads parameters or the log. The hover has to come
 * before the press, because the view then knows which band or cutoff is meant.
 */
#include "EditorFixture.h"
#include "../controls/ControlTestSupport.h"

#include <editor/MultiBandInterface.h>

namespace
{
using zov_test::mouseEventAt;

/** Records the host's view of parameter changes: gestures and values, by parameter index. */
struct HostRecorder : juce::AudioProcessorListener
{
    // The index follows the word, so count() given a bare "set" totals the changes of all
    // parameters together.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.push_back ("set " + juce::String (index)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ("begin " + juce::String (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ("end " + juce::String (index)); }

    int count (const juce::String& prefix) const
    {
        return (int) std::count_if (events.begin(), events.end(), [&] (auto& e) { return e.startsWith (prefix); });
    }

    std::vector<juce::String> events;
};

struct MultiBandInterfaceTest : quillon_test::EditorFixture
{
    static constexpr int width = 1000, height = 400;

    // The members are built before this body runs, so the view exists when the state is resent.
    // The recorder is attached last and logs nothing of that resend.
    MultiBandInterfaceTest()
    {
        view.setBounds (0, 0, width, height);
        processor->resendStateForEditor();   // as a new editor has it done
        processor->addListener (&host);
    }

    // The view holds on to the processor's parameters and tree, so it has to go before the base
    // fixture tears down. After the reset, the reference named view dangles.
    void TearDown() override
    {
        processor->removeListener (&host);
        owned.reset();
        EditorFixture::TearDown();
    }

    // Asks the view afresh on each call, since positions move with the parameters. Take a copy
    // before a drag if the starting position is needed later.
    float cutoffX (int k) { return view.cutoffPositions()[(size_t) k]; }

    // With buttonDown false the event carries no button, which makes it a hover. downAt is where
    // the press began and matters only for drags and releases.
    juce::MouseEvent at (float x, float y, juce::Point<float> downAt = {}, bool buttonDown = true)
    {
        return mouseEventAt (view, x, y, buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(), downAt);
    }

    /** Hover at (x, y), press, drag through the points, release. */
    void drag (float x, float y, std::initializer_list<juce::Point<float>> through)
    {
        // Sets the view's hovered item for the starting point; the press that follows acts on it.
        view.mouseMove (at (x, y, {}, false));
        view.mouseDown (at (x, y, { x, y }));

        for (auto p : through)
            view.mouseDrag (at (p.x, p.y, { x, y }));

        // The release is reported at the starting point, not at the last drag point. The tests
        // expect the last drag's value to remain, so a release must not write a value of its own.
        view.mouseUp (at (x, y, { x, y }));
    }

    // Gives the host's 0 to 1 value, whereas get() is compared with real units such as Hz.
    float normalised (const juce::String& id) { return parameter (id).getValue(); }

    HostRecorder host;
    std::unique_ptr<MultiBandInterface> owned = std::make_unique<MultiBandInterface> (processor->parameters, processor->rootTree,
                                                                                      processor->bandSignalTaps);
    MultiBandInterface& view = *owned;
};

TEST_F (MultiBandInterfaceTest, HoverFollowsTheCutoffPositionsOfTheRealParameters)
{
    // A cutoff is caught up to and including 12 pixels either side; 12.5 is already a band. Band k
    // lies to the left of cutoff k, so just right of cutoff 1 is band 2 and just left of it is
    // band 1.
    const struct { float dx; int cutoff; bool isCutoff; int index; } cases[] {
        { 0.0f, 1, true, 1 }, { 12.0f, 1, true, 1 }, { 12.5f, 1, false, 2 }, { -12.5f, 1, false, 1 },
        { -12.0f, 3, true, 3 }, { 12.5f, 3, false, 4 }, { -12.5f, 0, false, 0 },
    };

    for (const auto& c : cases)
    {
        view.mouseMove (at (cutoffX (c.cutoff) + c.dx, 100, {}, false));
        EXPECT_EQ (view.isOverCutoff, c.isCutoff) << c.cutoff << " " << c.dx;
        EXPECT_EQ (view.isOverBand, ! c.isCutoff) << c.cutoff << " " << c.dx;
        // The index counts cutoffs or bands depending on which of the two flags is set.
        EXPECT_EQ (view.hoveredIndex, c.index) << c.cutoff << " " << c.dx;
    }
}

TEST_F (MultiBandInterfaceTest, CutoffDragsStayStrictlyInsideTheNeighboursAndTheDspTakesThem)
{
    // Starting from 60, 350, 1500 and 7000, a blocked cutoff stops one step short of its
    // neighbour, and the step grows with frequency: 61 is 1 above 60, while 1490 and 1510 are 10
    // either side of 1500.
    const struct { const char* what; int k; float toX; float expected; } cases[] {
        { "past the upper neighbour", 1, 990, 1490 },
        { "past the lower neighbour", 1, 0, 61 },
        { "the lowest to the left edge", 0, -50, 21 },
        { "the highest to the right edge", 3, 2000, 20000 },
        { "the highest back past its neighbour", 3, 0, 1510 },
    };

    for (const auto& c : cases)
    {
        // Restored for each case, as the previous drag would otherwise have moved the limits.
        setCutoffs ({ 60, 350, 1500, 7000 });
        const auto from = cutoffX (c.k);
        drag (from, 200, { { (from + c.toX) / 2, 200 }, { c.toX, 200 } });

        EXPECT_EQ (get (cutoffNames[(size_t) c.k]), c.expected) << c.what;
        EXPECT_EQ (dspCutoff (c.k), c.expected) << c.what << ": the processor took it";
    }
}

TEST_F (MultiBandInterfaceTest, NothingIsWrittenWhileTheNeighboursAreOutOfOrder)
{
    setCutoffs ({ 60, 350, 1500, 7000 });
    // Cutoff 1 would now have to lie above 2000 and below 1500, so no value fits.
    set (cutoffNames[0], 2000);   // a damaged state: cutoff 0 above cutoff 2
    // Drops the entries that the set-up itself has just logged.
    host.events.clear();

    view.mouseMove (at (cutoffX (1), 200, {}, false));
    // Without a confirmed grip on cutoff 1, the drag could miss it and the test would pass for the
    // wrong reason.
    ASSERT_TRUE (view.isOverCutoff);
    ASSERT_EQ (view.hoveredIndex, 1);
    const auto from = cutoffX (1);
    view.mouseDown (at (from, 200, { from, 200 }));
    view.mouseDrag (at (from + 30, 200, { from, 200 }));
    view.mouseUp (at (from + 30, 200, { from, 200 }));

    EXPECT_EQ (get (cutoffNames[1]), 350.0f);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (MultiBandInterfaceTest, OneHostGesturePerDrag)
{
    const auto y = view.gainLineY (2);
    const auto x = (cutoffX (1) + cutoffX (2)) / 2;
    // Four drag points should give exactly four value changes, all between one begin and one end;
    // neither press nor release adds a change.
    drag (x, y, { { x, y - 10 }, { x, y - 20 }, { x, y - 30 }, { x, y + 5 } });

    ASSERT_FALSE (host.events.empty());
    EXPECT_EQ (host.count ("begin"), 1);
    EXPECT_EQ (host.count ("end"), 1);
    EXPECT_EQ (host.count ("set"), 4);
    EXPECT_TRUE (host.events.front().startsWith ("begin"));
    EXPECT_TRUE (host.events.back().startsWith ("end"));
    EXPECT_EQ ((int) root()[currentBandIndexIdt], 2);

    host.events.clear();
    const auto from = cutoffX (2);
    drag (from, 200, { { from + 5, 200 }, { from + 10, 200 } });
    EXPECT_EQ (host.count ("begin"), 1);
    EXPECT_EQ (host.count ("end"), 1);
}

TEST_F (MultiBandInterfaceTest, PressWithoutMovingSelectsTheBandAndWritesNothing)
{
    const auto x = (cutoffX (2) + cutoffX (3)) / 2;
    view.mouseMove (at (x, 100, {}, false));
    view.mouseDown (at (x, 100, { x, 100 }));
    view.mouseUp (at (x, 100, { x, 100 }));

    EXPECT_EQ ((int) root()[currentBandIndexIdt], 3);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (MultiBandInterfaceTest, GainDragsStopAtTheEnds)
{
    // Band 0 runs from the left edge to cutoff 0, so half of that position is its middle.
    const auto x = cutoffX (0) / 2;

    for (auto [toY, expected] : { std::pair { -300.0f, 1.0f }, std::pair { 5000.0f, 0.0f } })
    {
        // Read again each time, because the first drag leaves the gain line at the top.
        const auto y = view.gainLineY (0);
        drag (x, y, { { x, toY } });
        EXPECT_EQ (normalised ("1_gain"), expected) << toY;
    }
}

TEST_F (MultiBandInterfaceTest, DoubleClickResetsABandGainButNotACutoff)
{
    // Parameter names count bands from 1 and indices from 0, so "4_gain" belongs to band 3,
    // between cutoffs 2 and 3.
    set ("4_gain", 9.0f);
    const auto x = (cutoffX (2) + cutoffX (3)) / 2;
    view.mouseMove (at (x, 100, {}, false));
    view.mouseDoubleClick (at (x, 100, { x, 100 }));
    EXPECT_EQ (get ("4_gain"), 0.0f);
    // The log was not cleared after the set() above, so this also relies on set() opening no
    // gesture.
    EXPECT_EQ (host.count ("begin"), 1);
    EXPECT_EQ (host.count ("end"), 1);

    host.events.clear();
    view.mouseMove (at (cutoffX (2), 100, {}, false));
    view.mouseDoubleClick (at (cutoffX (2), 100, { cutoffX (2), 100 }));
    EXPECT_TRUE (host.events.empty());
}

TEST_F (MultiBandInterfaceTest, CoversShowSoloMuteAndKeyListen)
{
    const auto centreOf = [this] (int b) { return BandLayout::bandRegion (b, view.cutoffPositions(), (float) width, height).getCentre(); };
    // Away from the dot, the lines and the grids.
    const auto probe = [&] (int b) { return zov_test::snapshot (view).getPixelAt (centreOf (b).x + 3, height - 5); };
    // Taken before anything is covered; the later pixels of other bands are compared with it too,
    // which works because uncovered bands share this colour.
    const auto clear = probe (1);

    set ("soloBand", 2.0f);
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (view.isDimmed (b), b != 2) << b;
    EXPECT_NE (probe (1), clear);
    EXPECT_EQ (probe (2), clear);

    set ("soloBand", -1.0f);
    // Unlike solo, listening to a band's key dims none of the others.
    root().setProperty (keyListenBandIdt, 1, nullptr);
    for (int b = 0; b < 5; ++b)
        EXPECT_FALSE (view.isDimmed (b)) << b;

    set ("4_mute", 1.0f);
    EXPECT_NE (probe (3), clear);
}

TEST_F (MultiBandInterfaceTest, GainReductionBarsRunFromTheirOrigin)
{
    auto& tap = band (1).getGainReductionTap();
    // The range gives a proportion measured from the bottom, while y grows downwards, hence the
    // subtraction from 1.
    const auto zeroLine = (1.0f - view.gainRange.convertTo0to1 (0.0f)) * height;
    const auto sixDown = (1.0f - view.gainRange.convertTo0to1 (-6.0f)) * height;

    root().setProperty (gainOriginIdt, 0, nullptr);
    tap.publish (0.0f);
    // A published value shows in the bar only after a tick, so each publish below is followed by
    // one.
    tap.tick();
    EXPECT_TRUE (view.gainReductionBar (1).isEmpty());

    tap.publish (-6.0f);
    tap.tick();
    auto bar = view.gainReductionBar (1);
    EXPECT_NEAR (bar.getY(), zeroLine, 1e-3);
    EXPECT_NEAR (bar.getBottom(), sixDown, 1e-3);

    set ("2_gain", 6.0f);
    root().setProperty (gainOriginIdt, 1, nullptr);
    bar = view.gainReductionBar (1);
    // With origin 1 the bar hangs from the band's gain line, cut to a whole pixel. Its length
    // stays that of 6 dB and does not depend on the gain.
    EXPECT_NEAR (bar.getY(), (float) (int) view.gainLineY (1), 1e-3);
    EXPECT_NEAR (bar.getHeight(), sixDown - zeroLine, 1e-3);

    tap.publish (3.0f);
    tap.tick();
    bar = view.gainReductionBar (1);
    EXPECT_NEAR (bar.getBottom(), (float) (int) view.gainLineY (1), 1e-3) << "a positive value goes up";
}

TEST_F (MultiBandInterfaceTest, OutOfRangeBandIndicesIndexNothing)
{
    // Valid bands are 0 to 4 and -1 stands for none, so these lie just outside and far outside on
    // both sides.
    for (int damaged : { -7, -2, 5, 9, 1000 })
    {
        root().setProperty (keyListenBandIdt, damaged, nullptr);
        root().setProperty (currentBandIndexIdt, damaged, nullptr);
        EXPECT_EQ (view.keyListenedBand, -1) << damaged;
        // Only the painting matters here: it must get through with both indices damaged, and the
        // picture is thrown away.
        ignoreUnused (zov_test::snapshot (view));
    }
}
TEST_F (MultiBandInterfaceTest, ItsPictureChangesWithEverythingItDrawsAndOnlyThen)
{
    // The 41 ms tick repaints only when the picture changed.
    EXPECT_EQ (view.currentPicture(), view.currentPicture()) << "nothing changed";

    auto& tap = band (1).getGainReductionTap();
    // The changes pile up in this order, each compared with the picture just before it. The band
    // hover comes before the cutoff hover so that both alter something; 40 pixels is well beyond
    // the 12 that catch a cutoff.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "a cutoff", [&] { set (cutoffNames[1], 500.0f); } },
        { "a band gain", [&] { set (id (2, "_gain"), 3.0f); } },
        { "a bypass", [&] { set (id (0, "_bypass"), 1.0f); } },
        { "a mute", [&] { set (id (4, "_mute"), 1.0f); } },
        { "the soloed band", [&] { set ("soloBand", 2.0f); } },
        { "the key-listened band", [&] { root().setProperty (keyListenBandIdt, 3, nullptr); } },
        { "the gain origin", [&] { root().setProperty (gainOriginIdt, 1 - (int) root()[gainOriginIdt], nullptr); } },
        { "a gain reduction", [&] { tap.publish (-6.0f); tap.tick(); } },
        { "the hovered band", [&] { view.mouseMove (at (cutoffX (2) + 40.0f, 100, {}, false)); } },
        { "the hovered cutoff", [&] { view.mouseMove (at (cutoffX (2), 100, {}, false)); } },
        { "the mouse coming in", [&] { view.mouseEnter (at (cutoffX (2), 100, {}, false)); } },
        { "the size", [&] { view.setBounds (0, 0, width, height / 2); } },
    };

    for (const auto& [what, change] : changes)
    {
        const auto before = view.currentPicture();
        change();
        EXPECT_NE (view.currentPicture(), before) << what;
        // Two readings in a row must agree, or the tick would repaint without cause.
        EXPECT_EQ (view.currentPicture(), view.currentPicture()) << "steady after " << what;
    }
}
} // namespace
