/*
 * Writes properties into the processor's tree and checks that the bands, dynamics, limiter and
 * mid/side pairs follow. ValueTree calls its listeners inside setProperty, so most tests read the
 * result straight back without running audio. The tests for the limiter, the change from mono to
 * stereo and out-of-range indices also process blocks. TreeFixture supplies short accessors that
 * go through the current processor on each call.
 */
#include "ProcessorFixture.h"

namespace
{
using quillon_test::ProcessorFixture;
using Type = zov::MSFilterType;

struct TreeFixture : ProcessorFixture
{
    juce::ValueTree& root() { return processor->rootTree; }
    // Edge 0 is the lower detector edge and edge 1 the upper one.
    float detector (int b, int edge) { return band (b).getDetectorFilter (edge).getRequestedFrequency(); }
    Type detectorType (int b, int edge) { return band (b).getDetectorFilter (edge).getType(); }
};

TEST_F (TreeFixture, DetectorSourceChoosesTheDetectorFilters)
{
    struct Case
    {
        int band, source;
        double sourceHighpass, sourceLowpass;
        float expectedHighpass, expectedLowpass;
        Type expectedLowerType, expectedUpperType;
    };

    // Source 1 ignores the stored cutoffs and uses the band's own edges: band 2 with 100 and 200
    // Hz stored still expects 350 and 1500 Hz. With that source the outermost edges, 10 Hz in band
    // 0 and 20000 Hz in band 4, are all-pass. Sources 2 and 3 expect a high-pass and a low-pass at
    // the stored cutoffs.
    const Case cases[] {
        { 0, 2, 35.0, 900.0, 35.0f, 900.0f, Type::ButterworthHighPass, Type::ButterworthLowPass },
        { 0, 1, 35.0, 900.0, 10.0f, 60.0f, Type::AllPassButterworth, Type::ButterworthLowPass },
        { 4, 3, 5000.0, 9000.0, 5000.0f, 9000.0f, Type::ButterworthHighPass, Type::ButterworthLowPass },
        { 4, 1, 5000.0, 9000.0, 7000.0f, 20000.0f, Type::ButterworthHighPass, Type::AllPassButterworth },
        { 2, 3, 100.0, 200.0, 100.0f, 200.0f, Type::ButterworthHighPass, Type::ButterworthLowPass },
        { 2, 1, 100.0, 200.0, 350.0f, 1500.0f, Type::ButterworthHighPass, Type::ButterworthLowPass },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("band " + juce::String (c.band) + " source " + juce::String (c.source));
        // Each band comes first with source 2 or 3 and later with source 1 on the same processor,
        // so the later row also checks the way back to the band's own edges.
        auto tree = bandTree (c.band);
        tree.setProperty (sourceHighpassCutoffIdt, c.sourceHighpass, nullptr);
        tree.setProperty (sourceLowpassCutoffIdt, c.sourceLowpass, nullptr);
        tree.setProperty (detectorSourceIdt, c.source, nullptr);

        EXPECT_EQ (band (c.band).getDetectorSource(), c.source);
        EXPECT_FLOAT_EQ (detector (c.band, 0), c.expectedHighpass);
        EXPECT_FLOAT_EQ (detector (c.band, 1), c.expectedLowpass);
        EXPECT_EQ (detectorType (c.band, 0), c.expectedLowerType);
        EXPECT_EQ (detectorType (c.band, 1), c.expectedUpperType);
    }
}

TEST_F (TreeFixture, SourceCutoffsMoveTheDetectorOnlyAwayFromTheBandSource)
{
    bandTree (1).setProperty (sourceHighpassCutoffIdt, 44.0, nullptr);
    bandTree (1).setProperty (sourceLowpassCutoffIdt, 4400.0, nullptr);
    // The band source is still selected, so the new cutoffs are only stored and the detector stays
    // at band 1's own 60 and 350 Hz.
    EXPECT_FLOAT_EQ (detector (1, 0), 60.0f);
    EXPECT_FLOAT_EQ (detector (1, 1), 350.0f);

    // Switching the source must pick up the 44 Hz stored earlier, while the next line moves a
    // cutoff that is already in use, from 4400 to 5500 Hz.
    bandTree (1).setProperty (detectorSourceIdt, 2, nullptr);
    bandTree (1).setProperty (sourceLowpassCutoffIdt, 5500.0, nullptr);
    EXPECT_FLOAT_EQ (detector (1, 0), 44.0f);
    EXPECT_FLOAT_EQ (detector (1, 1), 5500.0f);
    // The neighbouring band keeps its own upper edge.
    EXPECT_FLOAT_EQ (detector (2, 1), 1500.0f);
}

TEST_F (TreeFixture, EachBandTreeOfARestoredStateSetsItsOwnDetector)
{
    // A deep copy, so the edits below do not reach the live tree's listeners.
    auto stored = root().createCopy();
    auto storedBands = stored.getChildWithName (bandsIdt);
    // The values differ from band to band, so a setting applied to the wrong band cannot pass
    // unnoticed.
    const double highpass[] { 30, 40, 50, 60, 70 };
    const double lowpass[] { 3000, 4000, 5000, 6000, 7000 };
    const int sources[] { 2, 1, 3, 2, 1 };

    for (int b = 0; b < 5; ++b)
    {
        auto t = storedBands.getChild (b);
        t.setProperty (detectorSourceIdt, sources[b], nullptr);
        t.setProperty (sourceHighpassCutoffIdt, highpass[b], nullptr);
        t.setProperty (sourceLowpassCutoffIdt, lowpass[b], nullptr);
    }

    // The only step that touches the live tree: the listeners hear changes from several band trees
    // in a row and must sort them by the tree that changed.
    zov::ValueTreeHelpers::copyOnlyExistingPropertiesAndChildren (stored, root(), false, nullptr);

    const float bandHighpass[] { 10, 60, 350, 1500, 7000 };
    const float bandLowpass[] { 60, 350, 1500, 7000, 20000 };

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        EXPECT_EQ (band (b).getDetectorSource(), sources[b]);
        // Bands 1 and 4 are stored with source 1 and keep their own edges, such as 60 and 350 Hz
        // for band 1. Band 0 with source 2 expects the stored 30 and 3000 Hz.
        EXPECT_FLOAT_EQ (detector (b, 0), sources[b] == 1 ? bandHighpass[b] : (float) highpass[b]);
        EXPECT_FLOAT_EQ (detector (b, 1), sources[b] == 1 ? bandLowpass[b] : (float) lowpass[b]);
    }
}

TEST_F (TreeFixture, DetectorSettingsMadeBeforePreparationSurviveIt)
{
    // 30 kHz is above half of the 44.1 kHz every filter starts at, but fits 96 kHz.
    bandTree (3).setProperty (detectorSourceIdt, 2, nullptr);
    bandTree (3).setProperty (sourceHighpassCutoffIdt, 250.0, nullptr);
    bandTree (3).setProperty (sourceLowpassCutoffIdt, 30000.0, nullptr);
    // Only the lower edge is checked before preparation, as 30 kHz does not fit the starting rate.
    EXPECT_FLOAT_EQ (detector (3, 0), 250.0f);

    // At 96 kHz half the rate is 48 kHz, so both cutoffs fit and must come back as requested, not
    // as the band's own 1500 and 7000 Hz.
    prepare (96000.0, 256);
    EXPECT_FLOAT_EQ (detector (3, 0), 250.0f);
    EXPECT_FLOAT_EQ (detector (3, 1), 30000.0f);
    EXPECT_EQ (band (3).getDetectorSource(), 2);
}

TEST_F (TreeFixture, ASourceChangedInAMonoSessionFiltersBothChannelsOnceStereo)
{
    // JUCE expects a layout entry for each bus, so the second input bus is listed as disabled.
    auto layoutOf = [] (const juce::AudioChannelSet& set)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.inputBuses.add (juce::AudioChannelSet::disabled());
        layout.outputBuses.add (set);
        return layout;
    };

    ASSERT_TRUE (processor->setBusesLayout (layoutOf (juce::AudioChannelSet::mono())));
    prepare (48000.0, 256);

    // Band 1's lower detector edge becomes a high-pass, designed for one channel and
    // waiting for the audio thread while the host switches the session to stereo.
    bandTree (0).setProperty (sourceHighpassCutoffIdt, 2000.0, nullptr);
    // No block is processed between this change and the second prepare, so the new filter is still
    // waiting when the channel count grows.
    bandTree (0).setProperty (detectorSourceIdt, 2, nullptr);
    root().setProperty (keyListenBandIdt, 0, nullptr);

    ASSERT_TRUE (processor->setBusesLayout (layoutOf (juce::AudioChannelSet::stereo())));
    prepare (48000.0, 256);

    // Key listen outputs the detector: a 100 Hz tone far below its high-pass.
    auto buffer = zov_test::makeSine (2, 4096, 100.0, 48000.0, 0.5f);
    process (buffer, 256);

    // Only the second half is measured, after the filter's response to the tone's start has died
    // down.
    const auto left = zov_test::rms (buffer, 0, 2048, 4096);
    const auto right = zov_test::rms (buffer, 1, 2048, 4096);
    EXPECT_LT (left, 0.01);
    // If the right channel had kept its earlier filter, the tone would be far louder there than on
    // the left.
    EXPECT_NEAR (right, left, 1.0e-6);
}

TEST_F (TreeFixture, DynamicsSettingsReachTheirProcessors)
{
    // The window's length in samples depends on the sample rate, so preparation has to come first:
    // 10 ms at 48 kHz are 480 samples.
    prepare (48000.0, 256);

    bandTree (2).setProperty (rmsWindowIdt, 10, nullptr);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FLOAT_EQ (dynamics (2, i).getRmsWindowMs(), 10.0f);
        EXPECT_EQ (dynamics (2, i).getRmsWindowSamples(), 480);
    }
    EXPECT_FLOAT_EQ (dynamics (1, 0).getRmsWindowMs(), 0.0f);

    bandTree (2).setProperty (punchEnabledIdt, false, nullptr);
    EXPECT_FALSE (dynamics (2, 0).isPunchEnabled());
    EXPECT_FALSE (dynamics (2, 1).isPunchEnabled());
    // Switching punch off must leave the RMS window as it was.
    EXPECT_EQ (dynamics (2, 1).getRmsWindowSamples(), 480);

    // This property sits on the root, so one write has to reach both dynamics processors of all
    // five bands.
    root().setProperty (expanderMaxGainIdt, 24.0, nullptr);
    for (int b = 0; b < 5; ++b)
        for (int i = 0; i < 2; ++i)
            EXPECT_FLOAT_EQ (dynamics (b, i).getExpanderMaxGain(), 24.0f);

    root().setProperty (FUGModeIdt, true, nullptr);
    for (int b = 0; b < 5; ++b)
        EXPECT_TRUE (band (b).getDifferenceMode());
}

TEST_F (TreeFixture, StereoModeAndMidSideSwitchesArePendingForTheNextBlock)
{
    // No block runs in this test, so the pending values are what can be checked.
    root().getChildWithName (stereoModeTreeIdt).setProperty (stereoModeIdt, 4, nullptr);
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (band (b).getStereoModeProcessor().getPendingMode(), 4);

    root().getChildWithName (midSideTreeIdt).setProperty (msEncodeInIdt, true, nullptr);
    // Both pairs follow the same switches, and turning on the input side must not turn on the
    // output side.
    for (auto* pair : { &processor->mainMidSide, &processor->detectorMidSide })
    {
        EXPECT_TRUE (pair->getEncodeInput());
        EXPECT_FALSE (pair->getEncodeOutput());
        EXPECT_TRUE (pair->getInputEncoder().isPendingEnabled());
        EXPECT_FALSE (pair->getOutputEncoder().isPendingEnabled());
    }

    root().getChildWithName (midSideTreeIdt).setProperty (msEncodeOutIdt, true, nullptr);
    EXPECT_TRUE (processor->mainMidSide.getOutputEncoder().isPendingEnabled());
    EXPECT_TRUE (processor->detectorMidSide.getOutputEncoder().isPendingEnabled());
}

TEST_F (TreeFixture, LimiterStateSelectsTheLimiterMode)
{
    prepare (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);

    struct Case
    {
        int state, mode;
    };

    // The mode is the state minus one, so state 0 gives -1. State 3 comes again at the end to
    // check the step up from that lowest mode.
    for (const auto c : { Case { 3, 2 }, Case { 2, 1 }, Case { 1, 0 }, Case { 0, -1 }, Case { 3, 2 } })
    {
        root().setProperty (limiterStateIdt, c.state, nullptr);
        // JUCE does not initialise a new buffer's samples, and later rounds reuse it, so it is
        // cleared before each block.
        buffer.clear();
        process (buffer, 64);
        // The mode is read only after a block has run. Both sides pass through effectiveMode, so
        // modes it maps to the same value count as equal.
        EXPECT_EQ (zov::Limiter<false>::effectiveMode (processor->limiter.getMode()),
                   zov::Limiter<false>::effectiveMode (c.mode)) << c.state;
    }
}

TEST_F (TreeFixture, OutOfRangeBandIndicesAreHarmless)
{
    prepare (48000.0, 128);
    auto buffer = zov_test::makeNoise (2, 1024, 0.25f);

    // One index below zero, one just past the last band, 4, and one far beyond it.
    for (int index : { -7, 5, 99 })
    {
        root().setProperty (currentBandIndexIdt, index, nullptr);
        root().setProperty (keyListenBandIdt, index, nullptr);
        EXPECT_EQ (processor->getKeyListenBandIndex(), -1);
        process (buffer, 128);
    }

    // A stray band-like tree elsewhere does not act on any band.
    juce::ValueTree stray ("BAND_9");
    stray.setProperty (detectorSourceIdt, 3, nullptr);
    root().appendChild (stray, nullptr);
    // The first source was set before the tree was attached; this second change happens below the
    // root, so the root's listeners do hear it and must ignore it.
    stray.setProperty (detectorSourceIdt, 2, nullptr);
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (band (b).getDetectorSource(), 1);

    // The buffer has been processed in place three times, once for each bad index, so output that
    // grows out of control would show here.
    EXPECT_LT (zov_test::peak (buffer), 10.0f);
}
} // namespace
