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

/** Seeded random values that the plug-in can hold exactly and that its exclusions
    leave standing: each value is one the parameter shows (its own text read back),
    so no snapping moves it; a band is either bypassed or muted, never both; a solo
    band is set while nothing is key-listened, as in a fresh instance. Every value
    differs from the parameter's default, so each one shows whether it was restored. */
std::vector<float> heldValuesFor (const juce::Array<juce::AudioProcessorParameter*>& params,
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

        const auto a = ownParameters (*source);
        ASSERT_EQ (a.size(), ids.size());
        const auto values = heldValuesFor (a, ids, round, random);

        for (int i = 0; i < a.size(); ++i)
            a[i]->setValueNotifyingHost (values[(size_t) i]);

        processSignal (*source, blockSize, blockSize, [] (int, int) { return 0.0f; });
        const auto saved = saveOf (*source);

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

// The plug-in's own state with one attribute of ROOT_TREE (or below it) replaced.
juce::MemoryBlock withTreeValue (const juce::String& pluginState, const juce::String& path,
                                 const juce::String& attribute, const juce::String& value)
{
    auto xml = juce::parseXML (pluginState);
    auto* element = xml->getChildByName ("ROOT_TREE");

    for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
        if (part.isNotEmpty())
            element = element->getChildByName (part);

    element->setAttribute (attribute, value);
    const auto text = xml->toString();
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

juce::String treeValueIn (const juce::MemoryBlock& hostState, const juce::String& path, const juce::String& attribute)
{
    auto xml = juce::parseXML (pluginStateOf (hostState).toString());
    if (xml == nullptr)
        return "<unreadable>";

    auto* element = xml->getChildByName ("ROOT_TREE");
    for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
        if (part.isNotEmpty() && element != nullptr)
            element = element->getChildByName (part);

    return element != nullptr ? element->getStringAttribute (attribute, "<missing>") : "<missing>";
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
