#include "HostSupport.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
using namespace quillon_host;

constexpr int blockSize = 256;

std::unique_ptr<juce::AudioPluginInstance> preparedInstance()
{
    auto instance = createInstance (48000.0, blockSize);

    if (instance != nullptr)
    {
        instance->prepareToPlay (48000.0, blockSize);
        // A change no block has processed yet could override a later restore.
        processSignal (*instance, blockSize, blockSize, [] (int, int) { return 0.0f; });
    }

    return instance;
}

juce::MemoryBlock saveOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

/** An attribute of ROOT_TREE or of a tree below it ("BANDS/BAND_2"; empty for ROOT_TREE itself). */
struct TreeValue
{
    juce::String path, attribute, value;
};

juce::XmlElement* treeElement (juce::XmlElement& state, const juce::String& path)
{
    auto* element = state.getChildByName ("ROOT_TREE");

    for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
        if (part.isNotEmpty() && element != nullptr)
            element = element->getChildByName (part);

    return element;
}

// The plug-in's own state with attributes of ROOT_TREE (or below it) replaced.
juce::MemoryBlock withTreeValues (const juce::String& pluginState, const std::vector<TreeValue>& values)
{
    auto xml = juce::parseXML (pluginState);

    for (const auto& v : values)
        treeElement (*xml, v.path)->setAttribute (v.attribute, v.value);

    const auto text = xml->toString();
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

juce::MemoryBlock withTreeValue (const juce::String& pluginState, const juce::String& path,
                                 const juce::String& attribute, const juce::String& value)
{
    return withTreeValues (pluginState, { { path, attribute, value } });
}

juce::String treeValueIn (const juce::MemoryBlock& hostState, const juce::String& path, const juce::String& attribute)
{
    auto xml = juce::parseXML (pluginStateOf (hostState).toString());
    if (xml == nullptr)
        return "<unreadable>";

    auto* element = treeElement (*xml, path);
    return element != nullptr ? element->getStringAttribute (attribute, "<missing>") : "<missing>";
}

/** The round trip's two rounds: the first solos a band, the second key-listens one,
    which leaves solo and the F-UG mode off. */
bool isKeyListenRound (int round)
{
    return round == 1;
}

/** Seeded random values for every ROOT_TREE property that a restore takes, each one
    away from its default and inside what a restore accepts. */
std::vector<TreeValue> treeValuesFor (int round, juce::Random& random)
{
    auto any = [&] (int low, int high) { return juce::String (low + random.nextInt (high - low + 1)); };
    auto tenths = [&] (int low, int high) { return juce::String ((low * 10 + random.nextInt ((high - low) * 10)) / 10.0); };
    const auto keyListen = isKeyListenRound (round);

    std::vector<TreeValue> values {
        { "", "CURRENT_BAND_INDEX", any (1, 4) },
        { "", "KEY_LISTEN_BAND", keyListen ? any (0, 4) : "-1" },
        { "", "EXPANDER_MAX_GAIN", tenths (7, 24) },
        { "", "FUG_MODE", keyListen ? "0" : "1" },
        { "", "LIMITER_STATE", any (1, 3) },
        { "", "GAIN_ORIGIN", "0" },
        { "MIDSIDETREE", "MS_ENCODE_IN", "1" },
        { "MIDSIDETREE", "MS_ENCODE_OUT", "1" },
        { "STEREO_MODE_TREE", "STEREO_MODE", any (1, 5) },
    };

    for (int band = 1; band <= 5; ++band)
    {
        const auto path = "BANDS/BAND_" + juce::String (band);
        values.push_back ({ path, "DETECTOR_SOURCE", any (2, 3) });
        values.push_back ({ path, "RMS_WINDOW", any (1, 1000) });
        values.push_back ({ path, "PUNCH_ENABLED", "0" });
        values.push_back ({ path, "SOURCE_HP_CUTOFF", tenths (21, 2000) });
        values.push_back ({ path, "SOURCE_LP_CUTOFF", tenths (2000, 19999) });
    }

    return values;
}

/** Seeded random values that the plug-in can hold exactly and that its exclusions
    leave standing: each value is one the parameter shows (its own text read back),
    so no snapping moves it; a band is either bypassed or muted, never both; a band is
    soloed only while nothing is key-listened. Every value differs from the parameter's
    default where the exclusions allow, so each one shows whether it was restored. */
std::vector<float> parameterValuesFor (const juce::Array<juce::AudioProcessorParameter*>& params,
                                       const juce::StringArray& ids, int round, juce::Random& random)
{
    std::vector<float> values;

    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = params[i];
        const auto defaultText = p->getText (p->getDefaultValue(), 1024);
        auto value = p->getDefaultValue();

        for (int attempt = 0; attempt < 100 && p->getText (value, 1024) == defaultText; ++attempt)
            value = p->getValueForText (p->getText (random.nextFloat(), 1024));

        values.push_back (value);
    }

    // Bands alternate between bypassed and muted, the other way round in the next round.
    for (int band = 1; band <= 5; ++band)
    {
        const auto bypassed = (band + round) % 2 == 0;
        values[(size_t) ids.indexOf (juce::String (band) + "_bypass")] = bypassed ? 1.0f : 0.0f;
        values[(size_t) ids.indexOf (juce::String (band) + "_mute")] = bypassed ? 0.0f : 1.0f;
    }

    if (isKeyListenRound (round))
    {
        const auto solo = ids.indexOf ("soloBand");
        values[(size_t) solo] = params[solo]->getDefaultValue();
    }

    return values;
}

TEST (HostState, RestoresEveryParameterAndSavesTheSameBytesAgain)
{
    const auto ids = expectedParameterIDs();
    juce::Random random (31);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        auto source = preparedInstance();
        ASSERT_NE (source, nullptr);

        // The host can reach the tree only through a state, so the source gets its tree that way.
        const auto treeValues = treeValuesFor (round, random);
        const auto withTree = hostStateFor (withTreeValues (pluginStateOf (saveOf (*source)).toString(), treeValues));
        source->setStateInformation (withTree.getData(), (int) withTree.getSize());

        const auto a = ownParameters (*source);
        ASSERT_EQ (a.size(), ids.size());
        const auto values = parameterValuesFor (a, ids, round, random);

        for (int i = 0; i < a.size(); ++i)
            a[i]->setValueNotifyingHost (values[(size_t) i]);

        processSignal (*source, blockSize, blockSize, [] (int, int) { return 0.0f; });
        const auto saved = saveOf (*source);

        for (const auto& v : treeValues)
            EXPECT_EQ (treeValueIn (saved, v.path, v.attribute).getDoubleValue(), v.value.getDoubleValue())
                << v.path << " " << v.attribute;

        auto restored = preparedInstance();
        ASSERT_NE (restored, nullptr);
        restored->setStateInformation (saved.getData(), (int) saved.getSize());
        processSignal (*restored, blockSize, blockSize, [] (int, int) { return 0.0f; });

        EXPECT_EQ (pluginStateOf (saveOf (*restored)).toString(), pluginStateOf (saved).toString());

        // The host reads the restored values back from the plug-in. A value the plug-in
        // holds comes back up to float rounding of one normalise/denormalise trip, far
        // inside the finest step of any parameter (0.1 ms of release's 5000 ms: 2e-5).
        const auto b = ownParameters (*restored);
        ASSERT_EQ (b.size(), a.size());

        for (int i = 0; i < b.size(); ++i)
        {
            SCOPED_TRACE (ids[i]);
            EXPECT_NEAR (b[i]->getValue(), values[(size_t) i], 2.0e-6f);
            EXPECT_EQ (b[i]->getCurrentValueAsText(), a[i]->getText (values[(size_t) i], 1024));
        }
    }
}

TEST (HostState, SwitchesAtStrayValuesComeBackExactlyAsSaved)
{
    const auto ids = expectedParameterIDs();
    auto instance = preparedInstance();
    ASSERT_NE (instance, nullptr);
    const auto params = ownParameters (*instance);
    ASSERT_EQ (params.size(), ids.size());

    // The ten bypass and mute switches; bands 1 and 4 bypassed, band 3 muted.
    std::vector<std::pair<juce::AudioProcessorParameter*, float>> switches;
    for (int band = 1; band <= 5; ++band)
    {
        const auto bypassed = band == 1 || band == 4;
        const auto muted = band == 3;
        switches.push_back ({ params[ids.indexOf (juce::String (band) + "_bypass")], bypassed ? 1.0f : 0.0f });
        switches.push_back ({ params[ids.indexOf (juce::String (band) + "_mute")], muted ? 1.0f : 0.0f });
    }

    for (auto& [p, value] : switches)
        p->setValueNotifyingHost (value);

    processSignal (*instance, blockSize, blockSize, [] (int, int) { return 0.0f; });
    const auto saved = saveOf (*instance);

    // A host may send any float to a switch; a restore must leave the saved state,
    // whether the switch reads as the same state or not.
    for (const auto stray : { 0.36f, 0.74f })
    {
        SCOPED_TRACE ("stray value " + juce::String (stray));

        for (auto& [p, value] : switches)
            p->setValueNotifyingHost (stray);

        processSignal (*instance, blockSize, blockSize, [] (int, int) { return 0.0f; });
        instance->setStateInformation (saved.getData(), (int) saved.getSize());
        processSignal (*instance, blockSize, blockSize, [] (int, int) { return 0.0f; });

        for (auto& [p, value] : switches)
            EXPECT_EQ (p->getValue(), value) << p->getName (100);
    }
}

TEST (HostState, HostileStatesAreClampedOrIgnored)
{
    auto reference = preparedInstance();
    ASSERT_NE (reference, nullptr);
    const auto defaults = saveOf (*reference);
    const auto defaultText = pluginStateOf (defaults).toString();
    ASSERT_TRUE (defaultText.contains ("<QuillonState")) << defaultText;

    struct Case
    {
        const char* name;
        juce::MemoryBlock pluginState;
        const char* path;
        const char* attribute;
        const char* expected;
    };

    juce::MemoryBlock randomBytes (3000);
    juce::Random (41).fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());
    auto wrongRoot = defaultText.replace ("QuillonState", "OtherState");
    auto truncated = defaultText.substring (0, defaultText.length() / 3);
    auto changedThenWrong = withTreeValue (wrongRoot, "BANDS/BAND_2", "RMS_WINDOW", "300");

    const std::vector<Case> cases {
        { "band index 7", withTreeValue (defaultText, "", "CURRENT_BAND_INDEX", "7"), "", "CURRENT_BAND_INDEX", "4" },
        { "band index -9", withTreeValue (defaultText, "", "CURRENT_BAND_INDEX", "-9"), "", "CURRENT_BAND_INDEX", "0" },
        { "key listen 7", withTreeValue (defaultText, "", "KEY_LISTEN_BAND", "7"), "", "KEY_LISTEN_BAND", "-1" },
        { "key listen -9", withTreeValue (defaultText, "", "KEY_LISTEN_BAND", "-9"), "", "KEY_LISTEN_BAND", "-1" },
        { "RMS window 1e8", withTreeValue (defaultText, "BANDS/BAND_3", "RMS_WINDOW", "100000000"), "BANDS/BAND_3", "RMS_WINDOW", "1000" },
        { "source cutoff NaN", withTreeValue (defaultText, "BANDS/BAND_1", "SOURCE_HP_CUTOFF", "nan"), "BANDS/BAND_1", "SOURCE_HP_CUTOFF", "20.0" },
        { "source cutoff infinite", withTreeValue (defaultText, "BANDS/BAND_1", "SOURCE_LP_CUTOFF", "inf"), "BANDS/BAND_1", "SOURCE_LP_CUTOFF", "20000.0" },
        { "expander gain NaN", withTreeValue (defaultText, "", "EXPANDER_MAX_GAIN", "nan"), "", "EXPANDER_MAX_GAIN", "6.0" },
        { "detector source 9", withTreeValue (defaultText, "BANDS/BAND_4", "DETECTOR_SOURCE", "9"), "BANDS/BAND_4", "DETECTOR_SOURCE", "1" },
        { "stereo mode 6", withTreeValue (defaultText, "STEREO_MODE_TREE", "STEREO_MODE", "6"), "STEREO_MODE_TREE", "STEREO_MODE", "5" },
        { "wrong root tag", changedThenWrong, "BANDS/BAND_2", "RMS_WINDOW", "0" },
        { "truncated XML", { truncated.toRawUTF8(), truncated.getNumBytesAsUTF8() }, "", "CURRENT_BAND_INDEX", "0" },
        { "random bytes", randomBytes, "", "CURRENT_BAND_INDEX", "0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto instance = preparedInstance();
        ASSERT_NE (instance, nullptr);

        const auto hostState = hostStateFor (c.pluginState);
        instance->setStateInformation (hostState.getData(), (int) hostState.getSize());

        juce::Random random (5);
        const auto check = processSignal (*instance, blockSize, 48000 / 4, [&] (int, int) { return random.nextFloat() * 2.0f - 1.0f; });
        EXPECT_TRUE (check.finite);

        EXPECT_EQ (treeValueIn (saveOf (*instance), c.path, c.attribute), c.expected);
    }

    // A parameter value that is not a number leaves the parameter as it was.
    auto nanParameter = defaultText.replace ("id=\"lowCutoff\" value=\"60.0\"", "id=\"lowCutoff\" value=\"nan\"");
    ASSERT_NE (nanParameter, defaultText);
    auto instance = preparedInstance();
    const auto hostState = hostStateFor ({ nanParameter.toRawUTF8(), nanParameter.getNumBytesAsUTF8() });
    instance->setStateInformation (hostState.getData(), (int) hostState.getSize());
    EXPECT_EQ (pluginStateOf (saveOf (*instance)).toString(), defaultText);
}
} // namespace
