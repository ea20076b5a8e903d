/*
 * Checks a merge that copies values from a source tree into an existing destination tree without
 * changing the destination's shape. Properties are matched by name and children by type or, with
 * the flag set, by their id; what has no match in the destination is skipped. The trees are
 * written as XML, and a recorder on the destination shows which values were reported as changed
 * and in which order. The last test pins the texts of the library's identifiers.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

namespace
{
// Records every change a tree and its descendants report, as "TYPE[id].property".
struct ChangeRecorder : juce::ValueTree::Listener
{
    // In JUCE, listeners belong to the ValueTree object they were added to, not to the shared
    // data. The recorder therefore listens through its own member, which lives as long as it does
    // and still hears changes made through other handles.
    explicit ChangeRecorder (juce::ValueTree t) : tree (std::move (t)) { tree.addListener (this); }
    ~ChangeRecorder() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& t, const juce::Identifier& property) override
    {
        // A change of value in a PARAM with id c is noted as PARAM[c].value, and without an id as
        // PARAM.value.
        auto name = t.getType().toString();
        if (t.hasProperty (zov::ValueTreeHelpers::apvtsIDIdt))
            name << "[" << t[zov::ValueTreeHelpers::apvtsIDIdt].toString() << "]";
        changes.add (name + "." + property.toString());
    }
    // Changes of shape are recorded too, so a merge that added, removed or moved a child would not
    // match the expected list, even if the final XML did.
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { changes.add ("child added"); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { changes.add ("child removed"); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { changes.add ("order changed"); }

    juce::ValueTree tree;
    juce::StringArray changes;
};

juce::ValueTree tree (const char* xml) { return juce::ValueTree::fromXml (xml); }

// One merge, with expected as the whole destination afterwards, including the order of properties
// and children. expectedChanges lists the notifications in the order of the source, which can
// differ: a source with B before A reports B first, though the destination keeps A before B.
struct MergeCase
{
    const char* name;
    const char* source;
    const char* destination;
    bool matchById;
    const char* expected;
    juce::StringArray expectedChanges;
};

// In the first case c goes from 3 to 30 and is the one change reported. The source's x has no
// partner and is dropped, a is 1 on both sides and stays silent, and b keeps its 2 because the
// source doesn't mention it.
TEST (CopyOnlyExistingPropertiesAndChildren, MergesWithoutChangingShape)
{
    const MergeCase cases[] = {
        { "parameter store: unknown id ignored, missing id kept, equal value silent",
          R"(<Parameters><PARAM id="c" value="30"/><PARAM id="x" value="9"/><PARAM id="a" value="1"/></Parameters>)",
          R"(<Parameters><PARAM id="a" value="1"/><PARAM id="b" value="2"/><PARAM id="c" value="3"/></Parameters>)",
          true,
          R"(<Parameters><PARAM id="a" value="1"/><PARAM id="b" value="2"/><PARAM id="c" value="30"/></Parameters>)",
          { "PARAM[c].value" } },
        { "properties the destination lacks are not added, its own keep their order",
          R"(<ROOT_TREE NEW="1" B="7" A="5"/>)",
          R"(<ROOT_TREE A="0" B="0" C="0"/>)",
          false,
          R"(<ROOT_TREE A="5" B="7" C="0"/>)",
          { "ROOT_TREE.B", "ROOT_TREE.A" } },
        { "by type: only the first of two equal types receives the values",
          R"(<ROOT_TREE><MIDSIDETREE X="5"/></ROOT_TREE>)",
          R"(<ROOT_TREE><BANDS/><MIDSIDETREE X="0"/><MIDSIDETREE X="0"/></ROOT_TREE>)",
          false,
          R"(<ROOT_TREE><BANDS/><MIDSIDETREE X="5"/><MIDSIDETREE X="0"/></ROOT_TREE>)",
          { "MIDSIDETREE.X" } },
        { "by type: unknown children ignored, stored order does not reorder",
          R"(<ROOT_TREE><STEREO_MODE_TREE S="2"/><UNKNOWN S="3"/><BANDS><BAND_2 T="4"/><BAND_1 T="3"/></BANDS></ROOT_TREE>)",
          R"(<ROOT_TREE><BANDS><BAND_1 T="0"/><BAND_2 T="0"/></BANDS><STEREO_MODE_TREE S="0"/></ROOT_TREE>)",
          false,
          R"(<ROOT_TREE><BANDS><BAND_1 T="3"/><BAND_2 T="4"/></BANDS><STEREO_MODE_TREE S="2"/></ROOT_TREE>)",
          { "STEREO_MODE_TREE.S", "BAND_2.T", "BAND_1.T" } },
        { "by id: a child without id pairs with the first destination child without id",
          R"(<P><PARAM value="8"/></P>)",
          R"(<P><PARAM id="a" value="1"/><PARAM value="2"/><PARAM value="3"/></P>)",
          true,
          R"(<P><PARAM id="a" value="1"/><PARAM value="8"/><PARAM value="3"/></P>)",
          { "PARAM.value" } },
        { "by id: the flag applies at every depth, type is not compared",
          R"(<P><G id="g"><X id="2" v="9"/></G></P>)",
          R"(<P><G id="g"><X id="1" v="0"/><Y id="2" v="0"/></G></P>)",
          true,
          R"(<P><G id="g"><X id="1" v="0"/><Y id="2" v="9"/></G></P>)",
          { "Y[2].v" } },
        { "a source without children leaves destination children alone",
          R"(<ROOT_TREE A="1"/>)",
          R"(<ROOT_TREE A="0"><BANDS B="0"/></ROOT_TREE>)",
          false,
          R"(<ROOT_TREE A="1"><BANDS B="0"/></ROOT_TREE>)",
          { "ROOT_TREE.A" } },
        { "identical source: nobody is notified",
          R"(<ROOT_TREE A="1"><BANDS B="2"/></ROOT_TREE>)",
          R"(<ROOT_TREE A="1"><BANDS B="2"/></ROOT_TREE>)",
          false,
          R"(<ROOT_TREE A="1"><BANDS B="2"/></ROOT_TREE>)",
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto destination = tree (c.destination);
        ChangeRecorder recorder (destination);

        zov::ValueTreeHelpers::copyOnlyExistingPropertiesAndChildren (tree (c.source), destination, c.matchById, nullptr);

        EXPECT_EQ (destination.toXmlString(), tree (c.expected).toXmlString());
        EXPECT_EQ (recorder.changes, c.expectedChanges);
    }
}

// band is taken from the tree before the merge. Reading 4 through it afterwards, and hearing the
// change, shows that the node was updated in place; a replaced node would leave this handle at 0
// and its listeners deaf.
TEST (CopyOnlyExistingPropertiesAndChildren, ChangesTheLiveTreeNotACopy)
{
    auto root = tree (R"(<ROOT_TREE><BANDS><BAND_1 T="0"/></BANDS></ROOT_TREE>)");
    auto band = root.getChildWithName ("BANDS").getChildWithName ("BAND_1");
    ChangeRecorder bandListener (band);

    zov::ValueTreeHelpers::copyOnlyExistingPropertiesAndChildren (
        tree (R"(<ROOT_TREE><BANDS><BAND_1 T="4"/></BANDS></ROOT_TREE>)"), root, false);

    EXPECT_EQ (band["T"].toString(), "4");
    EXPECT_EQ (bandListener.changes, juce::StringArray { "BAND_1.T" });
}

// An invalid source is tried with both ways of matching, then an invalid destination, which must
// stay invalid rather than take on the source's content.
TEST (CopyOnlyExistingPropertiesAndChildren, InvalidTreesChangeNothing)
{
    auto destination = tree (R"(<ROOT_TREE A="0"><BANDS B="0"/></ROOT_TREE>)");
    const auto before = destination.toXmlString();
    ChangeRecorder recorder (destination);

    zov::ValueTreeHelpers::copyOnlyExistingPropertiesAndChildren ({}, destination, false);
    zov::ValueTreeHelpers::copyOnlyExistingPropertiesAndChildren ({}, destination, true);

    juce::ValueTree invalid;
    zov::ValueTreeHelpers::copyOnlyExistingPropertiesAndChildren (tree (R"(<ROOT_TREE A="1"><BANDS B="1"/></ROOT_TREE>)"), invalid, false);

    EXPECT_EQ (destination.toXmlString(), before);
    EXPECT_TRUE (recorder.changes.isEmpty());
    EXPECT_FALSE (invalid.isValid());
}

// The constants may be renamed freely, but their texts may not change: values stored under the old
// text would no longer be found.
TEST (LibraryIdentifiers, TextsMatchStoredStateAndSettingsKeys)
{
    // These texts are in users' saved projects, presets and settings files.
    const std::pair<juce::Identifier, const char*> cases[] = {
        { zov::saveDataVersionNumberIdt, "SaveDataVersionNumber" },
        { zov::saveDataTagIdt, "SaveDataAppTag" },
        { zov::currentPresetNameIdt, "CurrentPresetName" },
        { zov::currentPresetFileLocationIdt, "CurrentPresetFileLocation" },
        { zov::ValueTreeHelpers::apvtsIDIdt, "id" },
    };

    for (const auto& [identifier, text] : cases)
        EXPECT_EQ (identifier.toString(), juce::String (text));
}
} // namespace
