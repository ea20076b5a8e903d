/*
 * Pins the shared constants that other code depends on by value: identifier texts, cutoff, mode
 * and colour lists, parameter ID suffixes and embedded fonts. Most checks compare a constant with
 * a literal written out here. The suffix test instead builds IDs and looks them up in a real
 * parameter set, and the font test loads each typeface and reads back its names.
 */
#include <gtest/gtest.h>

#include "ParameterHost.h"
#include <SharedConstants.h>

namespace
{
TEST (SharedConstants, IdentifierTextsAreTheStoredNames)
{
    const std::pair<juce::Identifier, const char*> cases[] = {
        { rootTreeIdt, "ROOT_TREE" },
        { currentBandIndexIdt, "CURRENT_BAND_INDEX" },
        { keyListenBandIdt, "KEY_LISTEN_BAND" },
        { expanderMaxGainIdt, "EXPANDER_MAX_GAIN" },
        { FUGModeIdt, "FUG_MODE" },
        { limiterStateIdt, "LIMITER_STATE" },
        { gainOriginIdt, "GAIN_ORIGIN" },
        { sidechainAvailableIdt, "SIDECHAIN_AVAILABLE" },
        { bandsIdt, "BANDS" },
        { detectorSourceIdt, "DETECTOR_SOURCE" },
        { rmsWindowIdt, "RMS_WINDOW" },
        { punchEnabledIdt, "PUNCH_ENABLED" },
        { sourceHighpassCutoffIdt, "SOURCE_HP_CUTOFF" },
        { sourceLowpassCutoffIdt, "SOURCE_LP_CUTOFF" },
        { midSideTreeIdt, "MIDSIDETREE" },
        { msEncodeInIdt, "MS_ENCODE_IN" },
        { msEncodeOutIdt, "MS_ENCODE_OUT" },
        { stereoModeTreeIdt, "STEREO_MODE_TREE" },
        { stereoModeIdt, "STEREO_MODE" },
    };

    for (const auto& [id, text] : cases)
        EXPECT_EQ (id.toString(), text);
}

TEST (SharedConstants, ValueLists)
{
    // Exact float comparison works here because both sides are expected to come from the same
    // literals, with no arithmetic in between.
    EXPECT_EQ (initCutoffs, (std::vector<float> { 60.0f, 350.0f, 1500.0f, 7000.0f }));
    EXPECT_EQ (cutoffNames[2], "highMidCutoff");
    EXPECT_EQ (modeNames, (std::vector<juce::String> { "Stereo (default)", "Left", "Right", "Mid-Side", "Mid", "Side" }));
    EXPECT_EQ (saveStateTitle, "QuillonState");

    const juce::uint32 argb[] { 0xFF42C1C7, 0xFFE31F2B, 0xFF3AB54A, 0xFFEB008B, 0xFFD6DE23, 0xFF0072BC };
    // Fatal, since the loop below indexes argb by the size of bandColours.
    ASSERT_EQ (bandColours.size(), std::size (argb));

    for (size_t i = 0; i < bandColours.size(); ++i)
        EXPECT_EQ (bandColours[i].getARGB(), argb[i]) << i;
}

TEST (SharedConstants, SuffixesNameEveryBandParameterButTheDynamicsMode)
{
    quillon_test::ParameterHost host;
    juce::StringArray built;

    // A parameter ID is the band number followed directly by a suffix, and bands count from 1. The
    // expected 45 IDs are 5 bands times the 9 suffixes of both lists together.
    for (int band = 1; band <= 5; ++band)
    {
        for (const auto& suffix : envelopeParams)
            built.add (juce::String (band) + suffix);

        for (const auto& suffix : buttonParams)
            built.add (juce::String (band) + suffix);
    }

    EXPECT_EQ (built.size(), 45);

    // getParameter() returns null for an ID it does not know, so a misspelt suffix fails with the
    // ID printed.
    for (const auto& id : built)
        EXPECT_NE (host.parameters.getParameter (id), nullptr) << id;

    // The remaining 13 are the cutoffs, dynamics modes and extras.
    int others = 0;
    // Counts the other way round, so a parameter newly added to the host is noticed even though
    // every built ID still resolves. The base parameter class has no ID, hence the cast.
    for (auto* p : host.getParameters())
        if (! built.contains (dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID()))
            ++others;

    EXPECT_EQ (others, 13);
}

TEST (SharedConstants, FontsComeFromTheEmbeddedData)
{
    // Holds a reference, so the checks below work on the shared font objects and not on copies,
    // which matters for the comparison of typeface pointers.
    struct Case { const EmbeddedFont& font; const char* family; const char* style; };
    const Case cases[] = {
        { dinFont, "Roboto Condensed", "Bold" },
        { myriadBoldFont, "Open Sans", "Bold" },
        { myriadRegularFont, "Open Sans", "Regular" },
    };

    for (const auto& c : cases)
    {
        // Uses the implicit conversion to juce::Font, while the check further down goes through
        // get(); both have to lead to the same typeface.
        const juce::Font font = c.font;
        auto typeface = font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr) << c.family;

        EXPECT_EQ (typeface->getName(), c.family);
        EXPECT_EQ (typeface->getStyle(), c.style);
        EXPECT_GT (font.getStringWidthFloat ("Quillon"), 0.0f);

        // Built once: later uses share the typeface.
        EXPECT_EQ (c.font.get().getTypefacePtr(), typeface);

        // Changing the height must keep the typeface pointer, so a resized font does not load the
        // data again.
        const auto sized = c.font.withHeight (12.0f);
        EXPECT_EQ (sized.getHeight(), 12.0f);
        EXPECT_EQ (sized.getTypefacePtr(), typeface);
    }
}
} // namespace
