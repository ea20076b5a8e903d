/*
 * Holds the plug-in's parameters to a written table of groups, order, IDs, names, classes, ranges
 * and defaults, then checks how values map to travel and to text and back. The table comes from
 * expectedGroups, while the fixture owns a ParameterHost whose real parameters are compared with
 * it. Hosts work in normalised values from 0 to 1, so the fixture's helpers convert to and from
 * plain units around the host-facing calls. The last tests send NaN, first from one thread and
 * then from a second thread while valid values are being written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "ParameterHost.h"

#include <ParameterTexts.h>
#include <SharedConstants.h>

namespace
{
enum class Kind { floatParam, metaFloat, boolParam, metaBool, intParam };

// Limits, step and default are in plain units, such as dB or ms. The member defaults describe an
// on/off parameter that starts off, so a bool entry needs only its ID, name and kind.
struct ExpectedParameter
{
    juce::String id, name;
    Kind kind;
    float min = 0, max = 1, step = 0, skew = 1, defaultValue = 0;
};

// The order of members is part of the expectation, since the tests compare them by index.
struct ExpectedGroup
{
    juce::String id, name, separator;
    std::vector<ExpectedParameter> members;
};

// Describes 4 cutoffs, 10 parameters for each of 5 bands, 2 gains and 2 extras: 58 parameters in 8
// groups. The strings are compared character for character, so an ID or separator changed in the
// layout must be changed here too.
std::vector<ExpectedGroup> expectedGroups()
{
    std::vector<ExpectedGroup> groups;

    // Cutoff ranges are checked separately: they map logarithmically.
    groups.push_back ({ "cutoffs", "Cutoffs", "___endCutoffParameters___",
                        { { "lowCutoff", "Low Cutoff", Kind::metaFloat, 20, 20000, 0, 1, 60 },
                          { "lowMidCutoff", "Low Mid Cutoff", Kind::metaFloat, 20, 20000, 0, 1, 350 },
                          { "highMidCutoff", "High Mid Cutoff", Kind::metaFloat, 20, 20000, 0, 1, 1500 },
                          { "highCutoff", "High Cutoff", Kind::metaFloat, 20, 20000, 0, 1, 7000 } } });

    for (int b = 1; b <= 5; ++b)
    {
        const auto n = juce::String (b);
        // The ratio ends at 12.1, one step above 12, and both of these values are shown as "inf".
        // The gain is the one entry whose skew is not 1.
        groups.push_back ({ "band_" + n + "_params", "Band " + n + " Params", "___endBandParmeterGroup___",
                            { { n + "_threshold", "Band " + n + " Threshold", Kind::floatParam, -70, 6, 0.1f, 1, 0 },
                              { n + "_ratio", "Band " + n + " Ratio", Kind::floatParam, 1, 12.1f, 0.1f, 1, 4 },
                              { n + "_punch", "Band " + n + " Punch", Kind::floatParam, 0, 50, 0.1f, 1, 0.1f },
                              { n + "_attack", "Band " + n + " Attack", Kind::floatParam, 0, 250, 0.1f, 1, 0.1f },
                              { n + "_hold", "Band " + n + " Hold", Kind::floatParam, 0, 2000, 1, 1, 0 },
                              { n + "_release", "Band " + n + " Release", Kind::floatParam, 0, 5000, 0.1f, 1, 200 },
                              { n + "_gain", "Band " + n + " Gain", Kind::floatParam, -70, 18, 0.1f, 3.0289392f, 0 },
                              { n + "_bypass", "Band " + n + " Bypass", Kind::metaBool },
                              { n + "_mute", "Band " + n + " Mute", Kind::boolParam },
                              { n + "_dynamicsMode", "Band " + n + " Dynamics Mode", Kind::intParam, 1, 3, 1, 1, 1 } } });
    }

    groups.push_back ({ "iogain", "I/O Gains", "----endgroup---",
                        { { "inputGain", "Input Gain", Kind::floatParam, -70, 18, 0.1f, 1, 0 },
                          { "outputGain", "Output Gain", Kind::floatParam, -70, 18, 0.1f, 1, 0 } } });
    groups.push_back ({ "extras", "Extras Group", "----endgroup---",
                        { { "soloBand", "Solo Band", Kind::intParam, -1, 4, 1, 1, -1 },
                          { "lookahead", "Lookahead", Kind::floatParam, 0, 30, 0.1f, 1, 0 } } });
    return groups;
}

// The zov classes are tried first, so that a parameter which also passes as the JUCE class still
// counts as meta. Whatever matches no cast is reported as intParam.
Kind kindOf (juce::AudioProcessorParameter* p)
{
    if (dynamic_cast<zov::MetaAudioParameterFloat*> (p) != nullptr) return Kind::metaFloat;
    if (dynamic_cast<zov::MetaAudioParameterBool*> (p) != nullptr) return Kind::metaBool;
    if (dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr) return Kind::floatParam;
    if (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr) return Kind::boolParam;
    return Kind::intParam;
}

// GoogleTest builds a new fixture for each test, so values set in one test do not carry over to
// the next.
class ParameterLayoutTest : public ::testing::Test
{
protected:
    quillon_test::ParameterHost host;

    // Plain value -> text, and text -> plain value, through the host-facing calls.
    juce::String textFor (const juce::String& id, float plain)
    {
        auto& p = host.parameter (id);
        // Both conversions of a RangedAudioParameter snap to a legal value, so the text is that of
        // the snapped value, not of the raw argument.
        return p.getText (p.convertTo0to1 (plain), 0);
    }

    float valueFor (const juce::String& id, const juce::String& text)
    {
        auto& p = host.parameter (id);
        // The conversion back also snaps: "12.4" typed for a hold with step 1 comes out as 12.
        return p.convertFrom0to1 (p.getValueForText (text));
    }
};

TEST_F (ParameterLayoutTest, HasEightGroupsOfFiftyEightParametersInOrder)
{
    const auto groups = expectedGroups();
    const auto& tree = host.getParameterTree();
    const auto subgroups = tree.getSubgroups (false);

    // These counts are asserted, not just expected, because the loop below indexes the subgroups
    // and would otherwise read past their end.
    ASSERT_EQ (subgroups.size(), 8);
    ASSERT_EQ (tree.getParameters (true).size(), 58);
    EXPECT_EQ (host.getParameters().size(), 58);

    for (size_t g = 0; g < groups.size(); ++g)
    {
        const auto& expected = groups[g];
        const auto* group = subgroups[(int) g];
        SCOPED_TRACE (expected.id);

        EXPECT_EQ (group->getID(), expected.id);
        EXPECT_EQ (group->getName(), expected.name);
        EXPECT_EQ (group->getSeparator(), expected.separator);
        EXPECT_TRUE (group->getSubgroups (false).isEmpty());

        const auto members = group->getParameters (false);
        // A group of the wrong size stops the test here, before its members are indexed.
        ASSERT_EQ ((size_t) members.size(), expected.members.size());

        for (size_t m = 0; m < expected.members.size(); ++m)
        {
            auto* p = dynamic_cast<juce::RangedAudioParameter*> (members[(int) m]);
            ASSERT_NE (p, nullptr);
            EXPECT_EQ (p->getParameterID(), expected.members[m].id);
        }
    }

    // The processor's flat list must end with the last member of the last group, so no parameter
    // follows the grouped ones.
    EXPECT_EQ (host.getParameters().getLast(), host.parameters.getParameter ("lookahead"));
}

TEST_F (ParameterLayoutTest, ParametersHaveTheirClassRangeAndDefault)
{
    for (const auto& group : expectedGroups())
    {
        for (const auto& spec : group.members)
        {
            SCOPED_TRACE (spec.id);
            auto* p = host.parameters.getParameter (spec.id);
            ASSERT_NE (p, nullptr);

            EXPECT_EQ (kindOf (p), spec.kind);
            EXPECT_EQ (p->getName (1000), spec.name);
            EXPECT_EQ (p->getVersionHint(), 0);
            // Units are written into the value texts, as in "-12.5 dB", so the label stays empty;
            // a host that appends the label would otherwise show the unit twice.
            EXPECT_EQ (p->getLabel(), juce::String());
            EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);
            EXPECT_TRUE (p->isAutomatable());
            EXPECT_FALSE (p->isOrientationInverted());
            // A meta parameter tells the host that changing it may change others. The table
            // expects this of the cutoffs and the band bypasses only.
            EXPECT_EQ (p->isMetaParameter(), spec.kind == Kind::metaFloat || spec.kind == Kind::metaBool);

            // Bool entries carry no range of their own in the table, so only their default is
            // compared.
            if (spec.kind == Kind::boolParam || spec.kind == Kind::metaBool)
            {
                EXPECT_EQ (p->getDefaultValue(), 0.0f);
                continue;
            }

            const auto& range = p->getNormalisableRange();
            EXPECT_EQ (range.start, spec.min);
            EXPECT_EQ (range.end, spec.max);
            EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), spec.defaultValue);
            // The current value is checked as well as the default, so a new parameter must already
            // stand at its default.
            EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getValue()), spec.defaultValue);

            // Step and skew are compared for plain float parameters only. Cutoffs map and snap in
            // their own way, and integer parameters are covered by their limits and default.
            if (spec.kind == Kind::floatParam)
            {
                EXPECT_EQ (range.interval, spec.step);
                EXPECT_EQ (range.skew, spec.skew);
                EXPECT_FALSE (range.symmetricSkew);
            }
        }
    }
}

TEST_F (ParameterLayoutTest, BandGainSkewPutsZeroDecibelsAtHalfTravel)
{
    for (int b = 1; b <= 5; ++b)
    {
        auto& gain = host.parameter (juce::String (b) + "_gain");
        const auto skew = gain.getNormalisableRange().skew;
        uint32_t bits;
        // Copying the bytes is the well-defined way to see a float's bits.
        std::memcpy (&bits, &skew, sizeof (bits));

        // Comparing bits demands the very same float, 3.0289392. Zero lies 70 dB above the bottom
        // of an 88 dB span, and (70 / 88) ^ 3.0289392 = 0.5. Another skew would give a different
        // gain for the same normalised value in a host's automation.
        EXPECT_EQ (bits, 0x4041DA24u);
        EXPECT_NEAR (gain.convertTo0to1 (0.0f), 0.5f, 1.0e-6f);
        EXPECT_FLOAT_EQ (gain.getDefaultValue(), gain.convertTo0to1 (0.0f));
    }
}

TEST_F (ParameterLayoutTest, CutoffsTravelLogarithmicallyAndSnap)
{
    for (size_t i = 0; i < cutoffNames.size(); ++i)
    {
        auto& cutoff = host.parameter (cutoffNames[i]);
        SCOPED_TRACE (cutoffNames[i]);

        // The interval is 0 because the snapping step depends on the frequency and one fixed
        // interval could not express it. The range's own conversion leaves 625.4545 as it is,
        // while the parameter's conversion snaps it.
        EXPECT_EQ (cutoff.getNormalisableRange().interval, 0.0f);
        EXPECT_EQ (cutoff.convertFrom0to1 (0.0f), 20.0f);
        EXPECT_EQ (cutoff.convertFrom0to1 (1.0f), 20000.0f);
        EXPECT_NEAR (cutoff.getNormalisableRange().convertFrom0to1 (0.5f), 625.4545f, 0.001f); // before snapping
        EXPECT_EQ (cutoff.convertFrom0to1 (0.5f), 625.0f);                                      // after
        // 3456 lies above 3000, where the step is 100, so it becomes 3500.
        EXPECT_EQ (cutoff.convertFrom0to1 (cutoff.convertTo0to1 (3456.0f)), 3500.0f);
    }
}

// With a limit of 4 characters a plain parameter's name is cut, so "Band 3 Mute" becomes "Band",
// while the meta classes return the whole name whatever the limit.
TEST_F (ParameterLayoutTest, OnlyMetaParametersKeepTheirFullNameWhenShortened)
{
    struct Case { const char* id; const char* shortName; };
    const Case cases[] = {
        { "lowCutoff", "Low Cutoff" },
        { "highCutoff", "High Cutoff" },
        { "3_bypass", "Band 3 Bypass" },
        { "3_mute", "Band" },
        { "3_threshold", "Band" },
        { "3_dynamicsMode", "Band" },
        { "inputGain", "Inpu" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (host.parameter (c.id).getName (4), c.shortName) << c.id;
}

TEST_F (ParameterLayoutTest, ValuesReadAsTheirTexts)
{
    struct Case { const char* id; float value; const char* text; };
    // Similar parameters differ in their texts. The bottom of a band's gain reads "-70.0 dB", but
    // the same value of an input gain reads "-inf" with no unit. Zero dB carries a plus sign, and
    // lookahead drops the decimal for whole numbers.
    const Case cases[] = {
        { "lowCutoff", 60.0f, "60" },
        { "lowCutoff", 20.0f, "20" },
        { "highMidCutoff", 1500.0f, "1500" },
        { "highCutoff", 20000.0f, "20000" },
        { "1_threshold", -70.0f, "-70.0 dB" },
        { "1_threshold", 0.0f, "+0.0 dB" },
        { "1_threshold", -12.5f, "-12.5 dB" },
        { "1_threshold", 6.0f, "+6.0 dB" },
        { "2_ratio", 1.0f, "1:1" },
        { "2_ratio", 4.0f, "4:1" },
        { "2_ratio", 4.1f, "4.1:1" },
        { "2_ratio", 11.9f, "11.9:1" },
        { "2_ratio", 12.0f, "inf" },
        { "2_ratio", 12.1f, "inf" },
        { "3_punch", 0.1f, "0.1" },
        { "3_punch", 50.0f, "50.0" },
        { "4_attack", 250.0f, "250.0" },
        { "5_hold", 2000.0f, "2000" },
        { "5_hold", 0.0f, "0" },
        { "1_release", 200.0f, "200.0" },
        { "2_gain", 0.0f, "+0.0 dB" },
        { "2_gain", -70.0f, "-70.0 dB" },
        { "2_gain", 18.0f, "+18.0 dB" },
        { "1_bypass", 1.0f, "On" },
        { "1_mute", 0.0f, "Off" },
        { "5_dynamicsMode", 3.0f, "3" },
        { "inputGain", -70.0f, "-inf" },
        { "inputGain", -69.9f, "-69.9" },
        { "inputGain", 6.0f, "+6.0" },
        { "outputGain", 0.0f, "+0.0" },
        { "outputGain", -6.5f, "-6.5" },
        { "soloBand", -1.0f, "-1" },
        { "lookahead", 0.0f, "0 ms" },
        { "lookahead", 12.3f, "12.3 ms" },
        { "lookahead", 30.0f, "30 ms" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (textFor (c.id, c.value), c.text) << c.id << " at " << c.value;
}

TEST_F (ParameterLayoutTest, TextsReadBackAsValues)
{
    struct Case { const char* id; const char* text; float value; };
    // Reading is more lenient than showing: units are optional, case and leading blanks do not
    // matter for "-INF", and "2k" means 2000. Numbers beyond the range are limited to it, so "20"
    // as a ratio gives 12.1, and the rest are snapped, so 1234 gives 1230.
    const Case cases[] = {
        { "lowCutoff", "1234", 1230.0f },
        { "lowCutoff", "350 Hz", 350.0f },
        { "lowCutoff", "2k", 2000.0f },
        { "lowCutoff", "1.5 kHz", 1500.0f },
        { "highCutoff", "30000", 20000.0f },
        { "inputGain", "+6.0", 6.0f },
        { "inputGain", "-6.5", -6.5f },
        { "inputGain", "-inf", -70.0f },
        { "outputGain", " -INF", -70.0f },
        { "outputGain", "100", 18.0f },
        { "1_threshold", "-12.5 dB", -12.5f },
        { "1_threshold", "+3.0 dB", 3.0f },
        { "1_threshold", "-INF dB", -70.0f },
        { "1_gain", "-inf", -70.0f },
        { "1_attack", "30 ms", 30.0f },
        { "1_hold", "12.4", 12.0f },
        { "1_punch", "+2.5", 2.5f },
        { "1_ratio", "4:1", 4.0f },
        { "1_ratio", "inf", 12.1f },
        { "1_ratio", "20", 12.1f },
        { "lookahead", "12.3 ms", 12.3f },
        { "1_dynamicsMode", "0", 1.0f },
        { "soloBand", "-1", -1.0f },
        { "soloBand", "7", 4.0f },
    };

    // The tolerance covers the rounding of a float that has passed through the 0 to 1 scale.
    for (const auto& c : cases)
        EXPECT_NEAR (valueFor (c.id, c.text), c.value, 1.0e-4f) << c.id << " from \"" << c.text << "\"";
}

TEST_F (ParameterLayoutTest, EveryShownTextReadsBackAsTheValueItShows)
{
    for (auto* p : host.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (ranged, nullptr);

        // Tries 41 evenly spaced positions, both ends included.
        for (int i = 0; i <= 40; ++i)
        {
            // A raw position is seldom a legal value: 1/40 of the ratio's travel is 1.2775, which
            // snaps to 1.3. Converting there and back first makes the stored value one that its
            // text can express, so the exact comparison below is fair.
            p->setValue (ranged->convertTo0to1 (ranged->convertFrom0to1 ((float) i / 40.0f)));
            const auto value = p->getValue();
            const auto shown = p->getCurrentValueAsText();
            SCOPED_TRACE (ranged->getParameterID() + " shows " + shown);

            // Snapped as a value box snaps what it writes.
            EXPECT_EQ (ranged->convertTo0to1 (ranged->convertFrom0to1 (p->getValueForText (shown))), value);
        }
    }
}

// The host's text path (a VST3 controller's string-to-value): a text that is not a
// value gives the parameter's current value, never NaN and never 0.
TEST_F (ParameterLayoutTest, HostsGetTheCurrentValueForTextsThatAreNotValues)
{
    // The junk texts must be refused in every case. The refused ones are added per parameter, as
    // they may be valid elsewhere: "inf" is a ratio but not a threshold, and "-inf" is a threshold
    // but not a ratio.
    struct Case { const char* id; float current; std::vector<const char*> refused; };
    const std::vector<const char*> junk { "", "  ", "abc", "x12", "12abc", "1..2", "nan", "-nan", "1e999", "1,5" };
    // Each current value differs from the parameter's default and from its minimum, so an answer
    // of either one instead of the current value would be noticed.
    const Case cases[] = {
        { "highMidCutoff", 2000.0f, { "inf", "-inf", "2000 dB", "2 k Hz" } },
        { "1_threshold", -24.0f, { "inf", "+inf dB", "-6 ms" } },
        { "2_gain", -6.0f, { "inf", "3 Hz" } },
        { "3_ratio", 6.0f, { "-inf", "4:2" } },
        { "4_punch", 7.5f, { "inf", "-inf", "7 ms" } },
        { "5_attack", 30.0f, { "inf", "-inf", "30 s" } },
        { "1_hold", 100.0f, { "inf" } },
        { "2_release", 300.0f, { "-inf" } },
        { "inputGain", -12.0f, { "inf", "+inf" } },
        { "lookahead", 5.0f, { "inf", "5 Hz" } },
        { "3_dynamicsMode", 2.0f, { "inf", "two" } },
        { "soloBand", 3.0f, { "-inf", "band" } },
        { "1_bypass", 1.0f, { "maybe", "inf" } },
        { "2_mute", 1.0f, { "onn" } },
    };

    for (const auto& c : cases)
    {
        auto& p = host.parameter (c.id);
        p.setValueNotifyingHost (p.convertTo0to1 (c.current));
        // Read back from the parameter, because the comparison below is exact and the stored float
        // may differ slightly from the one asked for.
        const auto current = p.getValue();
        ASSERT_NEAR (p.convertFrom0to1 (current), c.current, 1.0e-3f) << c.id;

        auto texts = junk;
        texts.insert (texts.end(), c.refused.begin(), c.refused.end());

        for (auto* text : texts)
        {
            const auto normalised = p.getValueForText (text);
            EXPECT_TRUE (std::isfinite (normalised)) << c.id << " \"" << text << '"';
            EXPECT_EQ (normalised, current) << c.id << " \"" << text << '"';

            // getValueForText has to answer with a number, so the caller cannot tell a refusal
            // from a text that names the current value. readTypedText makes the difference visible
            // by returning no value.
            auto* typed = dynamic_cast<zov::TypedTextParameter*> (&p);
            ASSERT_NE (typed, nullptr) << c.id;
            EXPECT_FALSE (typed->readTypedText (text).has_value()) << c.id << " \"" << text << '"';
        }
    }
}

TEST_F (ParameterLayoutTest, AHostsNotANumberLeavesEveryParameterAsItWas)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (auto* p : host.getParameters())
    {
        auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*p);
        p->setValueNotifyingHost (0.75f);
        const auto before = p->getValue();
        // The store keeps its own atomic copy in plain units, apart from the parameter's
        // normalised value, so both have to be checked.
        const auto stored = host.parameters.getRawParameterValue (ranged.getParameterID())->load();

        // The first call also informs the listeners, the second only sets the parameter; NaN must
        // be stopped on both paths.
        p->setValueNotifyingHost (nan);
        p->setValue (nan);

        // NaN equals nothing, itself included, so this comparison also fails if NaN got through.
        EXPECT_EQ (p->getValue(), before) << ranged.getParameterID();
        EXPECT_EQ (host.parameters.getRawParameterValue (ranged.getParameterID())->load(), stored) << ranged.getParameterID();
    }
}

// A host may send NaN from its controller thread while automation of the same
// parameter runs on the audio thread: neither the parameter nor the atomic the audio
// thread reads may show that NaN, even for an instant.
TEST_F (ParameterLayoutTest, AHostsNotANumberIsNeverSeenByAnotherThread)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // One parameter each of the plain float, meta float and integer kinds, as each class has its
    // own way of storing a value.
    for (const auto* id : { "inputGain", "lowCutoff", "3_dynamicsMode" })
    {
        auto& p = host.parameter (id);
        const auto* raw = host.parameters.getRawParameterValue (id);
        std::atomic<bool> stop { false };
        std::atomic<int> sent { 0 };

        // The thread uses p, stop and sent by reference, so it must be joined before they go out
        // of scope. Nothing between here and the join may leave the loop body early: destroying a
        // std::thread that is still joinable ends the program.
        std::thread controller ([&]
        {
            while (! stop.load())
            {
                p.setValueNotifyingHost (nan);
                sent.fetch_add (1);
            }
        });

        int seen = 0;

        // Runs for at least 100000 rounds and until 10000 NaNs have been sent, so a thread that
        // starts late still overlaps with the writes here.
        for (int i = 0; i < 100000 || sent.load() < 10000; ++i)
        {
            p.setValueNotifyingHost ((i & 1) != 0 ? 0.25f : 0.75f);

            // Several reads follow each write, to raise the chance of catching a NaN that is
            // stored only for a moment.
            for (int k = 0; k < 8; ++k)
                if (std::isnan (p.getValue()) || std::isnan (raw->load()))
                    ++seen;
        }

        stop = true;
        controller.join();
        EXPECT_EQ (seen, 0) << id << ", over " << sent.load() << " NaNs sent";
        // With the other thread finished, this checks the value left behind at the end.
        EXPECT_FALSE (std::isnan (raw->load())) << id;
    }
}
} // namespace
