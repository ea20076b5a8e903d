/*
 * Checks how an open editor follows what is stored outside it: the zoom percentage in the user
 * settings, the current and key-listened band in the state tree, and the processor's saved state.
 * Each test either stores a value before openEditor, so that the editor has to read it while
 * opening, or changes it afterwards, so that it has to react. The start-up zoom is a delayed
 * action, so zoom tests call runDelayedActions before they look at the size. The lifetime tests
 * cover what editors share and what remains once they are closed.
 */
#include "PluginEditorFixture.h"

namespace
{
using quillon_test::PluginEditorFixture;
using Rect = juce::Rectangle<int>;

using PluginEditorScale = PluginEditorFixture;
using PluginEditorBand = PluginEditorFixture;
using PluginEditorLifetime = PluginEditorFixture;

// Sizes that come out fractional go up to the next whole pixel: 1093 x 1.5 = 1639.5 becomes 1640
// and 1093 x 0.5 = 546.5 becomes 547. A stored value outside 50 to 180 is not pulled to the nearer
// limit but replaced by 100 percent, so 181 opens at 1.0 and not at 1.8.
TEST_F (PluginEditorScale, StoredScaleIsAppliedShortlyAfterOpeningWhenItIsAMenuRangePercentage)
{
    // Window sizes: 1093 x 560 times the scale, rounded outwards.
    const struct { juce::var stored; float scale; int width, height; } cases[] = {
        { juce::var(), 1.0f, 1093, 560 },        // nothing stored
        { 100, 1.0f, 1093, 560 },
        { 150, 1.5f, 1640, 840 },
        { 50, 0.5f, 547, 280 },
        { 180, 1.8f, 1968, 1008 },
        { 75.0, 0.75f, 820, 420 },
        { 49.9, 1.0f, 1093, 560 },                // below the menu's smallest
        { 181, 1.0f, 1093, 560 },                 // above its largest
        { 10000, 1.0f, 1093, 560 },
        { -150, 1.0f, 1093, 560 },
        { "huge", 1.0f, 1093, 560 },              // reads as 0
        { "", 1.0f, 1093, 560 },
    };

    for (const auto& c : cases)
    {
        const auto label = c.stored.isVoid() ? juce::String ("none") : c.stored.toString();

        // A void case removes the entry instead of storing something, so that the setting is truly
        // absent.
        if (c.stored.isVoid())
            processor->settings.getUserSettings()->removeValue ("SCALE");
        else
            storeScale (c.stored);

        auto& e = openEditor();
        EXPECT_EQ (e.getBounds(), Rect (0, 0, 1093, 560)) << label << ": opens at the base size";

        runDelayedActions (e);

        EXPECT_FLOAT_EQ (e.scaleFactor, c.scale) << label;
        EXPECT_EQ (e.getWidth(), c.width) << label;
        EXPECT_EQ (e.getHeight(), c.height) << label;
        EXPECT_EQ (e.getMasterBounds(), Rect (0, 0, 1093, 560)) << label << ": the content never sees the zoom";
        // openEditor makes the new editor before its reset deletes the old one. Closing here keeps
        // two editors of one processor from overlapping in the next round.
        editor.reset();
    }
}

// The box width comes from the zoomed window, but its position stays in unzoomed content
// coordinates, hence the 59 and 699 of the base band area. At v = 0.5 that gives 59 + 349.5 -
// 54.67 = 353.83, so x is 353 and the width 109.
TEST_F (PluginEditorScale, CutoffBoxesWidenWithTheWindowWhenZoomed)
{
    storeScale (150);
    auto& e = openEditor();
    runDelayedActions (e);
    ASSERT_EQ (e.getWidth(), 1640);

    for (int i = 0; i < 4; ++i)
    {
        const auto v = parameter (cutoffNames[(size_t) i]).getValue();
        const auto width = 1640.0f / 15.0f;

        EXPECT_EQ (e.cutoffDisplays[i]->getWidth(), 109) << "1640 / 15";
        EXPECT_EQ (e.cutoffDisplays[i]->getX(), (int) (59.0f + v * 699.0f - width / 2.0f)) << i;
        EXPECT_EQ (e.cutoffDisplays[i]->getY(), 536) << i;
    }
}

TEST_F (PluginEditorScale, ZoomMenuChoiceStoresThePercentageAndRescalesTheEditor)
{
    auto& e = openEditor();
    // Lets the start-up zoom run first, so that the scale seen below comes from the menu choice
    // alone.
    runDelayedActions (e);

    EXPECT_EQ (e.toolbar.windowContext, &e.windowContext);
    EXPECT_EQ (e.toolbar.editor, &e);
    EXPECT_EQ (e.toolbar.zoomOffset, 0) << "menu percentages are the editor's scale";

    e.toolbar.applyZoom (120);

    EXPECT_FLOAT_EQ (e.scaleFactor, 1.2f);
    EXPECT_EQ (e.getWidth(), 1312); // 1311.6
    EXPECT_DOUBLE_EQ (processor->settings.getUserSettings()->getDoubleValue ("SCALE", 0.0), 120.0);

    // The next editor opens at the choice.
    editor.reset();
    auto& next = openEditor();
    runDelayedActions (next);
    EXPECT_FLOAT_EQ (next.scaleFactor, 1.2f);
}

// The stored index may be out of range, but the band shown stays within 0 to 4. The order of the
// cases matters: -2 arrives while band 4 is shown, so ending at 0 proves that the index is clamped
// and not just ignored.
TEST_F (PluginEditorBand, BandMeterFollowsTheCurrentBandAndClampsIndicesOutsideTheBands)
{
    auto& e = openEditor();
    // Stops the test here if there is no reader, since the next lines dereference it.
    ASSERT_NE (e.bandMeter.reader, nullptr);
    EXPECT_EQ (e.bandMeter.reader->getTap(), &band (0).getDetectorPeakTap());

    const struct { int stored, shown; } cases[] = { { 3, 3 }, { 0, 0 }, { 4, 4 }, { 7, 4 }, { -2, 0 }, { 1, 1 } };

    for (const auto& c : cases)
    {
        setCurrentBand (c.stored);
        EXPECT_EQ (e.currentBand, c.shown) << c.stored;
        EXPECT_EQ (e.bandMeter.reader->getTap(), &band (c.shown).getDetectorPeakTap()) << c.stored;
    }

    // The meter shows band 3's level, not band 0's (a tap hands a new peak to its
    // readers on the tick after it arrived).
    setCurrentBand (3);
    const auto feed = [this] (int b, float level)
    {
        auto& tap = band (b).getDetectorPeakTap();
        tap.push (level);
        tap.tick();
        tap.tick();
    };

    // Band 0 is fed first, and loudly, while the meter is still at zero. After band 3's push a
    // wrongly connected meter could no longer be told from a right one.
    feed (0, 1.0f);
    EXPECT_FLOAT_EQ (e.bandMeter.painter.proportion.load(), 0.0f);

    feed (3, 0.25f);
    EXPECT_GT (e.bandMeter.painter.proportion.load(), 0.0f);
}

TEST_F (PluginEditorBand, OpeningWithAStoredBandShowsThatBand)
{
    // Set before opening, so the band must come from the state the editor reads at the start and
    // not from a change message.
    setCurrentBand (2);
    auto& e = openEditor();

    EXPECT_EQ (e.currentBand, 2);
    EXPECT_EQ (e.bandMeter.reader->getTap(), &band (2).getDetectorPeakTap());
}

TEST_F (PluginEditorBand, ResponsePlotHoldsEveryBandsDetectorFiltersOnTheParameterRanges)
{
    auto& e = openEditor();
    auto& plotter = e.filterPlotter.plotter;

    EXPECT_EQ (plotter.getNumFilters(), (size_t) (2 * Bands::count)) << "two detector filters per band";
    EXPECT_EQ (plotter.frequencyRange.start, 20.0f);
    EXPECT_EQ (plotter.frequencyRange.end, 20000.0f);
    // The plot and the cutoff parameter must put a frequency at the same proportion. The cutoff
    // boxes are placed by the parameter's value, so with another mapping the curve would not line
    // up with them.
    EXPECT_FLOAT_EQ (plotter.frequencyRange.convertTo0to1 (1000.0f), parameter ("lowCutoff").convertTo0to1 (1000.0f));
    EXPECT_EQ (plotter.gainRange.start, -70.0f);
    EXPECT_EQ (plotter.gainRange.end, 18.0f);

    // It draws the key-listened band's detector response only.
    EXPECT_EQ (e.filterPlotter.getBandToDraw(), Bands::none);
    // Both properties are set to the same band, so this part pins the drawn band only for the case
    // where the two agree.
    setCurrentBand (2);
    setKeyListenBand (2);
    EXPECT_EQ (e.filterPlotter.getBandToDraw(), 2);
}

TEST_F (PluginEditorLifetime, ToolbarSavesAndLoadsTheProcessorsState)
{
    auto& e = openEditor();

    ASSERT_TRUE (e.toolbar.getStateCallback != nullptr);
    ASSERT_TRUE (e.toolbar.setStateCallback != nullptr);
    EXPECT_TRUE (e.toolbar.settings.addExtraItems != nullptr);

    // The ratio is saved at 7, moved to 2 and loaded again, so reading 7 at the end can only be
    // the work of the loaded bytes.
    set ("2_ratio", 7.0f);
    juce::MemoryBlock saved;
    e.toolbar.getStateCallback (saved);
    EXPECT_EQ (saved, savedState()) << "a preset holds exactly the state bytes";

    set ("2_ratio", 2.0f);
    EXPECT_TRUE (e.toolbar.setStateCallback (saved.getData(), (int) saved.getSize()));
    EXPECT_FLOAT_EQ (get ("2_ratio"), 7.0f);

    const char foreign[] = "<OtherProduct/>";
    // sizeof counts the terminating zero too, so the refused block is the text with its end mark.
    EXPECT_FALSE (e.toolbar.setStateCallback (foreign, (int) sizeof (foreign))) << "refused, so the toolbar can report it";
}

TEST_F (PluginEditorLifetime, EditorsShareOneDefaultLookAndFeelThatGoesWithTheLast)
{
    // Declared before the processor that uses it, so the folder object outlives that processor
    // even if an assertion leaves the test early.
    quillon_test::ProcessorFixture::SettingsFolder otherFolder;
    auto otherProcessor = std::make_unique<QuillonAudioProcessor> (otherFolder.folder);

    auto& first = openEditor();
    std::unique_ptr<juce::AudioProcessorEditor> second (otherProcessor->createEditor());
    auto* secondEditor = dynamic_cast<QuillonAudioProcessorEditor*> (second.get());
    ASSERT_NE (secondEditor, nullptr);

    EXPECT_EQ (&first.defaultLookAndFeel, &secondEditor->defaultLookAndFeel);
    EXPECT_EQ (&first.tooltipWindow, &secondEditor->tooltipWindow);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), static_cast<juce::LookAndFeel*> (&first.defaultLookAndFeel.look));
    EXPECT_EQ (&first.bandPanel.getLookAndFeel(), static_cast<juce::LookAndFeel*> (&first.defaultLookAndFeel.look));

    // This editor belongs to a processor the fixture does not know, so the test itself has to keep
    // the order of editor first and processor second.
    second.reset();
    otherProcessor.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), static_cast<juce::LookAndFeel*> (&first.defaultLookAndFeel.look))
        << "closing one editor leaves the other's look";

    editor.reset();
    // A shared resource lives as long as its last pointer. If an editor still held the look, this
    // pointer would join it and count 2; a count of 1 means that it had to create a new one.
    juce::SharedResourcePointer<QuillonAudioProcessorEditor::DefaultLookAndFeel> fresh;
    EXPECT_EQ (fresh.getReferenceCount(), 1) << "the last editor released the look";
}

TEST_F (PluginEditorLifetime, EditorClosesBeforeTheProcessorAndTheProcessorRunsOn)
{
    prepare (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 2048);

    for (int round = 0; round < 3; ++round)
    {
        auto& e = openEditor();
        // The rounds go through key listen 1, -1, 1 and current band 1, 2, 3, so the editor closes
        // both with and without the source panel showing.
        setKeyListenBand (round % 2 == 0 ? 1 : -1);
        setCurrentBand (round + 1);
        runDelayedActions (e);
        tickClocks();

        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        process (buffer, 256);

        editor.reset();

        // Nothing the editor left behind may be reached by the processor's callbacks.
        set ("lowCutoff", 80.0f + 10.0f * (float) round);
        // These writes touch the same properties the editor followed. The current band really
        // changes in each round, and the cutoff goes to 80, 90 and 100 Hz, so listeners are
        // notified after the editor has gone.
        setKeyListenBand (-1);
        setCurrentBand (0);
        tickClocks();
        process (buffer, 256);
    }

    // Checks the output of the last pass. Each round starts from a single impulse, so a NaN or
    // infinity here comes from the processing.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
}
} // namespace
