/*
 * Saves a parameter store and a ROOT_TREE through PluginState, restores them and compares values,
 * tree shape and bytes. StateFixture holds one live state. StoredState holds the text of a
 * slightly changed one, which the restore tests edit and feed to a fresh fixture. The rule behind
 * those tests is that a document is taken whole or refused without a trace, and that out-of-range
 * numbers are brought into range while non-finite ones cause a refusal. The last tests save and
 * restore from other threads, with the test's own thread acting as the message thread.
 */
#include <gtest/gtest.h>

#include "../support/ChangeCounters.h"
#include "../support/MessageLoop.h"
#include "ParameterHost.h"

#include <PluginState.h>
#include <RootTree.h>
#include <SharedConstants.h>

#include <cmath>
#include <string>

using namespace std::string_literals;

namespace
{
const juce::String crlf = "\r\n";

// A parameter store over the plug-in's layout and a ROOT_TREE, as the processor holds them.
struct StateFixture
{
    // The order of these members matters: state is built from the other two, so they must be
    // constructed before it and destroyed after it.
    quillon_test::ParameterHost host;
    juce::ValueTree rootTree = createRootTree();
    PluginState state { host.parameters, rootTree };

    juce::MemoryBlock save() const
    {
        juce::MemoryBlock block;
        state.save (block);
        return block;
    }

    juce::String saveText() const { return save().toString(); }

    bool restore (const juce::MemoryBlock& block) { return state.restore (block.getData(), (int) block.getSize()); }
    // The length leaves out the terminating zero, so the restore sees just the characters. A
    // separate case below covers text with the zero included.
    bool restore (const juce::String& text) { return state.restore (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()); }

    // Values are read and set in the parameter's own units, with the normalised form used only
    // between here and JUCE. What comes back can therefore differ from what was set by the
    // parameter's snapping or rounding.
    float value (const juce::String& id) { return host.parameter (id).convertFrom0to1 (host.parameter (id).getValue()); }
    void set (const juce::String& id, float v) { host.parameter (id).setValueNotifyingHost (host.parameter (id).convertTo0to1 (v)); }

    // Bands count from 1 here, as in the tags BAND_1 to BAND_5.
    juce::ValueTree band (int number) { return rootTree.getChildWithName (bandsIdt).getChildWithName (bandTreeType (number)); }
};

juce::String toText (const juce::XmlElement& xml)
{
    // JUCE's own writer is used, so edited documents need not have the line layout that
    // PluginState writes. A restore must not depend on that layout.
    juce::MemoryOutputStream out;
    xml.writeTo (out);
    return out.toString();
}

juce::XmlElement* childOf (juce::XmlElement& parent, const juce::String& tag)
{
    auto* child = parent.getChildByName (tag);
    // The assertion only acts in debug builds. The pointer is returned as it is, so a caller must
    // ask for a child that the document has.
    jassert (child != nullptr);
    return child;
}

//==============================================================================
TEST (PluginStateFormat, IsXmlTextWithTheRootTreeAfterTheParameters)
{
    StateFixture f;
    const auto text = f.saveText();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + crlf + crlf
                                  + "<QuillonState SaveDataVersionNumber=\"2.0.6\">" + crlf
                                  + "  <Parameters>" + crlf + "    <PARAM id=\""))
        << text;

    // Written out by hand: attribute wrapping at 60 characters, two spaces per level.
    const juce::String rootTreeText =
        "  </Parameters>\r\n"
        "  <ROOT_TREE CURRENT_BAND_INDEX=\"0\" SIDECHAIN_AVAILABLE=\"0\" KEY_LISTEN_BAND=\"-1\"\r\n"
        "             EXPANDER_MAX_GAIN=\"6.0\" FUG_MODE=\"0\" LIMITER_STATE=\"0\" GAIN_ORIGIN=\"1\">\r\n"
        "    <BANDS>\r\n"
        "      <BAND_1 DETECTOR_SOURCE=\"1\" RMS_WINDOW=\"0\" PUNCH_ENABLED=\"1\" SOURCE_HP_CUTOFF=\"20.0\"\r\n"
        "              SOURCE_LP_CUTOFF=\"20000.0\"/>\r\n"
        "      <BAND_2 DETECTOR_SOURCE=\"1\" RMS_WINDOW=\"0\" PUNCH_ENABLED=\"1\" SOURCE_HP_CUTOFF=\"20.0\"\r\n"
        "              SOURCE_LP_CUTOFF=\"20000.0\"/>\r\n"
        "      <BAND_3 DETECTOR_SOURCE=\"1\" RMS_WINDOW=\"0\" PUNCH_ENABLED=\"1\" SOURCE_HP_CUTOFF=\"20.0\"\r\n"
        "              SOURCE_LP_CUTOFF=\"20000.0\"/>\r\n"
        "      <BAND_4 DETECTOR_SOURCE=\"1\" RMS_WINDOW=\"0\" PUNCH_ENABLED=\"1\" SOURCE_HP_CUTOFF=\"20.0\"\r\n"
        "              SOURCE_LP_CUTOFF=\"20000.0\"/>\r\n"
        "      <BAND_5 DETECTOR_SOURCE=\"1\" RMS_WINDOW=\"0\" PUNCH_ENABLED=\"1\" SOURCE_HP_CUTOFF=\"20.0\"\r\n"
        "              SOURCE_LP_CUTOFF=\"20000.0\"/>\r\n"
        "    </BANDS>\r\n"
        "    <MIDSIDETREE MS_ENCODE_IN=\"0\" MS_ENCODE_OUT=\"0\"/>\r\n"
        "    <STEREO_MODE_TREE STEREO_MODE=\"0\"/>\r\n"
        "  </ROOT_TREE>\r\n"
        "</QuillonState>\r\n";

    // Start, end and middle are checked in turn, as the full list of parameter lines would be too
    // long to write out by hand.
    EXPECT_TRUE (text.endsWith (rootTreeText)) << text;

    // Between the two: one line per parameter, each in its own units.
    const auto paramSection = text.fromFirstOccurrenceOf ("  <Parameters>\r\n", false, false)
                                  .upToFirstOccurrenceOf ("  </Parameters>", false, false);
    // addTokens breaks at each single character of crlf, so a CR LF pair leaves an empty string
    // between two lines. removeEmptyStrings drops these, and without it the count below would be
    // too high.
    juce::StringArray lines;
    lines.addTokens (paramSection, crlf, {});
    lines.removeEmptyStrings();
    EXPECT_EQ (lines.size(), 58);

    for (const auto& line : lines)
        EXPECT_TRUE (line.startsWith ("    <PARAM id=\"") && line.endsWith ("\"/>")) << line;

    for (const auto* expected : { "    <PARAM id=\"lowCutoff\" value=\"60.0\"/>",
                                  "    <PARAM id=\"highCutoff\" value=\"7000.0\"/>",
                                  "    <PARAM id=\"3_ratio\" value=\"4.0\"/>",
                                  "    <PARAM id=\"5_release\" value=\"200.0\"/>",
                                  "    <PARAM id=\"2_dynamicsMode\" value=\"1.0\"/>",
                                  "    <PARAM id=\"soloBand\" value=\"-1.0\"/>" })
        EXPECT_TRUE (lines.contains (expected)) << expected;

    // Every line break is CR LF, and nothing follows the last one.
    EXPECT_EQ (text.replace (crlf, {}).indexOfAnyOf ("\r\n"), -1);
    EXPECT_EQ (f.save().getSize(), (size_t) text.getNumBytesAsUTF8());
}

TEST (PluginStateFormat, SaveReplacesEarlierContentOfTheBlock)
{
    StateFixture f;
    // The block starts far larger than any state saved here and full of zeros, so a save that only
    // wrote over the front would leave a tail and show up in the size.
    juce::MemoryBlock block (100000, true);
    f.state.save (block);

    EXPECT_EQ (block.getSize(), f.save().getSize());
    EXPECT_EQ (block, f.save());
}

//==============================================================================
// Every parameter and every restorable ROOT_TREE property away from its default.
void changeEverything (StateFixture& f, juce::Random& random)
{
    // Random normalised values reach all the parameters without a list of their names that would
    // have to be kept up to date.
    for (auto* p : f.host.getParameters())
        p->setValueNotifyingHost (random.nextFloat());

    // SIDECHAIN_AVAILABLE is left out because a restore keeps the live value, so a changed one
    // would make the trees differ.
    f.rootTree.setProperty (currentBandIndexIdt, 3, nullptr);
    f.rootTree.setProperty (keyListenBandIdt, 2, nullptr);
    f.rootTree.setProperty (expanderMaxGainIdt, 12.0, nullptr);
    f.rootTree.setProperty (FUGModeIdt, true, nullptr);
    f.rootTree.setProperty (limiterStateIdt, 3, nullptr);
    f.rootTree.setProperty (gainOriginIdt, 0, nullptr);

    // The values stay inside the sets that a restore accepts, since it would otherwise correct
    // them and the trees would no longer match. The detector sources run 2, 3, 1, 2, 3, and the
    // cutoffs carry fractions, such as 30.5 and 18999.25 for band 1, to show that the text loses
    // none of them.
    for (int b = 1; b <= 5; ++b)
    {
        auto band = f.band (b);
        band.setProperty (detectorSourceIdt, 1 + b % 3, nullptr);
        band.setProperty (rmsWindowIdt, 10 * b, nullptr);
        band.setProperty (punchEnabledIdt, b % 2 == 0, nullptr);
        band.setProperty (sourceHighpassCutoffIdt, 30.5 * b, nullptr);
        band.setProperty (sourceLowpassCutoffIdt, 19000.25 - b, nullptr);
    }

    f.rootTree.getChildWithName (midSideTreeIdt).setProperty (msEncodeInIdt, true, nullptr);
    f.rootTree.getChildWithName (midSideTreeIdt).setProperty (msEncodeOutIdt, true, nullptr);
    f.rootTree.getChildWithName (stereoModeTreeIdt).setProperty (stereoModeIdt, 4, nullptr);
}

TEST (PluginStateRoundTrip, RestoresEveryParameterAndTreePropertyIntoAFreshState)
{
    // The constant seed makes a failing trial repeat with the same values on the next run.
    juce::Random random (17);

    for (int trial = 0; trial < 3; ++trial)
    {
        StateFixture source;
        changeEverything (source, random);
        const auto saved = source.save();

        StateFixture restored;
        EXPECT_TRUE (restored.restore (saved));

        for (auto* p : source.host.getParameters())
        {
            // The cast is needed to get at paramID, which the base class of the host's parameter
            // list does not offer.
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ASSERT_NE (ranged, nullptr);
            // In the parameter's own units: a switch set to 0.45 reads and saves as off.
            EXPECT_EQ (restored.value (ranged->paramID), source.value (ranged->paramID)) << ranged->paramID;
        }

        EXPECT_TRUE (restored.rootTree.isEquivalentTo (source.rootTree))
            << restored.rootTree.toXmlString() << source.rootTree.toXmlString();

        // Saving what was restored gives the same bytes again.
        EXPECT_EQ (restored.save(), saved);
    }
}

TEST (PluginStateRoundTrip, SaveSeesTreeChangesMadeAfterConstruction)
{
    StateFixture f;
    // Both changes are made in subtrees after PluginState was built, so the save passes only if it
    // reads the live tree at that moment and not a copy taken at construction.
    f.band (4).setProperty (rmsWindowIdt, 250, nullptr);
    f.rootTree.getChildWithName (stereoModeTreeIdt).setProperty (stereoModeIdt, 2, nullptr);

    const auto xml = juce::parseXML (f.saveText());
    ASSERT_NE (xml, nullptr);
    auto* rootTree = childOf (*xml, "ROOT_TREE");
    EXPECT_EQ (childOf (*childOf (*rootTree, "BANDS"), "BAND_4")->getStringAttribute ("RMS_WINDOW"), "250");
    EXPECT_EQ (childOf (*rootTree, "STEREO_MODE_TREE")->getStringAttribute ("STEREO_MODE"), "2");
}

//==============================================================================
// The state every restore case starts from: a few values away from the defaults.
struct StoredState
{
    juce::String text;

    // Four values stand for the whole state: 100 Hz, ratio 8, window 50 and limiter state 2, where
    // the defaults are 60, 4, 0 and 0. TakesOnlyWhatItRecognises checks these same four, so a
    // change here must be made there too.
    StoredState()
    {
        StateFixture source;
        source.set ("lowCutoff", 100.0f);
        source.set ("3_ratio", 8.0f);
        source.band (3).setProperty (rmsWindowIdt, 50, nullptr);
        source.rootTree.setProperty (limiterStateIdt, 2, nullptr);
        text = source.saveText();
    }

    // Parses the text anew on each call, so a case can edit its document without the next case
    // seeing the edit.
    std::unique_ptr<juce::XmlElement> xml() const { return juce::parseXML (text); }
};

// There is no value for a half-taken document, because a restore must never leave one.
enum class Expect { nothing, both };

struct RestoreCase
{
    const char* name;
    // Builds the input for restore from the stored state. Cases that need no valid document ignore
    // the argument.
    std::function<juce::MemoryBlock (const StoredState&)> bytes;
    Expect expect;
    // The value that restore must return.
    bool reportsParameters;
};

juce::MemoryBlock textBytes (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }
// The length comes from the std::string, so zero bytes inside the data are kept. The literals that
// use it need their s suffix for the same reason: a plain literal would end at the first zero.
juce::MemoryBlock bytesOf (const std::string& bytes) { return { bytes.data(), bytes.size() }; }

juce::XmlElement* xmlAtBand (juce::XmlElement& state, const char* band)
{
    // The chain has no null checks, so it suits only documents that still have ROOT_TREE, BANDS
    // and the band asked for.
    return state.getChildByName ("ROOT_TREE")->getChildByName ("BANDS")->getChildByName (band);
}

juce::MemoryBlock edited (const StoredState& s, const std::function<void (juce::XmlElement&)>& edit)
{
    auto xml = s.xml();
    edit (*xml);
    return textBytes (toText (*xml));
}

std::vector<RestoreCase> restoreCases()
{
    return {
        { "as saved", [] (auto& s) { return textBytes (s.text); }, Expect::both, true },
        { "empty", [] (auto&) { return juce::MemoryBlock(); }, Expect::nothing, false },
        { "random bytes", [] (auto&)
          {
              // The seed is constant, so these are the same 4000 bytes on every run.
              juce::Random r (3);
              juce::MemoryBlock b (4000);
              r.fillBitsRandomly (b.getData(), b.getSize());
              return b;
          },
          Expect::nothing, false },
        { "truncated text", [] (auto& s) { return textBytes (s.text.substring (0, s.text.length() / 2)); }, Expect::nothing, false },
        { "root tag in lower case", [] (auto& s) { return edited (s, [] (auto& x) { x.setTagName ("quillonstate"); }); }, Expect::nothing, false },
        { "another product's root", [] (auto& s) { return edited (s, [] (auto& x) { x.setTagName ("OtherState"); }); }, Expect::nothing, false },
        { "children swapped", [] (auto& s)
          {
              return edited (s, [] (auto& x)
              {
                  auto* params = x.getChildByName ("Parameters");
                  // False detaches the element without deleting it. addChildElement then appends
                  // it behind ROOT_TREE and takes ownership again; with true the next line would
                  // add a deleted element.
                  x.removeChildElement (params, false);
                  x.addChildElement (params);
              });
          },
          Expect::both, true },
        // A document is taken whole or not at all.
        { "only the tree", [] (auto& s) { return edited (s, [] (auto& x) { x.deleteAllChildElementsWithTagName ("Parameters"); }); }, Expect::nothing, false },
        { "only the parameters", [] (auto& s) { return edited (s, [] (auto& x) { x.deleteAllChildElementsWithTagName ("ROOT_TREE"); }); }, Expect::nothing, false },
        { "a parameter value that is not a number", [] (auto& s) { return textBytes (s.text.replace ("id=\"3_ratio\" value=\"8.0\"", "id=\"3_ratio\" value=\"loud\"")); }, Expect::nothing, false },
        { "a parameter value beyond a float", [] (auto& s) { return textBytes (s.text.replace ("id=\"3_ratio\" value=\"8.0\"", "id=\"3_ratio\" value=\"1e39\"")); }, Expect::nothing, false },
        { "a tree setting that is not a number", [] (auto& s) { return edited (s, [] (auto& x) { x.getChildByName ("ROOT_TREE")->setAttribute ("CURRENT_BAND_INDEX", "second"); }); }, Expect::nothing, false },
        { "a tree setting that is not finite", [] (auto& s) { return edited (s, [] (auto& x) { x.getChildByName ("ROOT_TREE")->setAttribute ("EXPANDER_MAX_GAIN", "nan"); }); }, Expect::nothing, false },
        { "a switch that is neither number nor true or false", [] (auto& s)
          {
              return edited (s, [] (auto& x) { xmlAtBand (x, "BAND_2")->setAttribute ("PUNCH_ENABLED", "maybe"); });
          },
          Expect::nothing, false },
        { "a switch written as true", [] (auto& s) { return edited (s, [] (auto& x) { xmlAtBand (x, "BAND_2")->setAttribute ("PUNCH_ENABLED", "true"); }); }, Expect::both, true },
        { "child tags in lower case", [] (auto& s)
          {
              return edited (s, [] (auto& x)
              {
                  // Only the children's tags may differ in case. The root tag in lower case is
                  // refused in a case further up.
                  x.getChildByName ("Parameters")->setTagName ("parameters");
                  x.getChildByName ("ROOT_TREE")->setTagName ("root_tree");
              });
          },
          Expect::both, true },
        { "unknown entries", [] (auto& s)
          {
              return edited (s, [] (auto& x)
              {
                  // These entries match no parameter, property or band of the live state. They
                  // must be passed over without refusing the document, and the counts checked
                  // after the restore show that none of them was added.
                  auto* unknown = x.getChildByName ("Parameters")->createNewChildElement ("PARAM");
                  unknown->setAttribute ("id", "9_ratio");
                  unknown->setAttribute ("value", "3.0");
                  auto* tree = x.getChildByName ("ROOT_TREE");
                  tree->setAttribute ("NOT_A_SETTING", 5);
                  tree->createNewChildElement ("EXTRA_TREE")->setAttribute ("STEREO_MODE", 3);
                  tree->getChildByName ("BANDS")->createNewChildElement ("BAND_6")->setAttribute ("RMS_WINDOW", 7);
              });
          },
          Expect::both, true },
        { "binary form", [] (auto& s)
          {
              juce::MemoryBlock b;
              // JUCE's binary form is a marker word, a length word and then the XML as text. Hosts
              // may hold states in this form, so it is taken like the plain text.
              juce::AudioProcessor::copyXmlToBinary (*s.xml(), b);
              return b;
          },
          Expect::both, true },
        { "binary form whose length overstates the text", [] (auto& s)
          {
              juce::MemoryBlock b;
              juce::AudioProcessor::copyXmlToBinary (*s.xml(), b);
              // Overwrites the length word with a number far larger than the block. The case
              // expects a full restore, so the reader must go by the bytes that are really there.
              static_cast<juce::uint32*> (b.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x7fffffff);
              return b;
          },
          Expect::both, true },
        { "binary form with no length", [] (auto& s)
          {
              juce::MemoryBlock b;
              juce::AudioProcessor::copyXmlToBinary (*s.xml(), b);
              // A length of zero leaves no text to read, so this block is refused although the XML
              // still follows the header.
              static_cast<juce::uint32*> (b.getData())[1] = 0;
              return b;
          },
          Expect::nothing, false },
        { "text with a terminating zero", [] (auto& s)
          {
              auto b = textBytes (s.text);
              // Appending one byte of an empty literal adds its terminating zero.
              b.append ("", 1);
              return b;
          },
          Expect::both, true },
        { "JUCE's binary value-tree form", [] (auto& s)
          {
              juce::MemoryBlock b;
              juce::MemoryOutputStream out (b, false);
              juce::ValueTree::fromXml (*s.xml()).writeToStream (out);
              return b;
          },
          Expect::nothing, false },
        // JUCE's tree reader keeps both copies: the check would remove the first and the
        // merge would then take the second.
        { "a value stored twice", [] (auto& s)
          {
              const juce::String stored = "id=\"lowCutoff\" value=\"100.0\"";
              // A replacement that finds nothing would leave the document valid and test something
              // else, so debug builds stop here if the saved text no longer has this form.
              jassert (s.text.contains (stored));
              return textBytes (s.text.replace (stored, "id=\"lowCutoff\" value=\"nan\" value=\"nan\""));
          },
          Expect::nothing, false },
        // Found by fuzzing: JUCE's parser read past the end of these texts in the binary form.
        { "binary form with invalid UTF-8 in content", [] (auto&) { return bytesOf ("VC2!>\xff\xff\x00<e>\xff"s); }, Expect::nothing, false },
        { "binary form with invalid UTF-8 in a value", [] (auto&) { return bytesOf ("VC2!-\x0c\x01\x02<e S=\"\xff"s); }, Expect::nothing, false },
        // Found by fuzzing: JUCE's parser never returned on this.
        { "processing instruction followed by text", [] (auto&) { return bytesOf ("<i><?\?>R"s); }, Expect::nothing, false },
        // Would overflow the stack of JUCE's recursive parser.
        { "deep nesting", [] (auto&)
          {
              // A million opening tags of 14 characters make about 14 MB, and none of them is
              // closed. The refusal has to come before the text reaches the recursive parser.
              juce::MemoryOutputStream out;
              for (int i = 0; i < 1000000; ++i)
                  out << "<QuillonState>";
              return out.getMemoryBlock();
          },
          Expect::nothing, false },
        { "binary form of another root", [] (auto& s)
          {
              auto xml = s.xml();
              // The check on the root tag has to hold for the binary form just as it does for
              // plain text.
              xml->setTagName ("OtherState");
              juce::MemoryBlock b;
              juce::AudioProcessor::copyXmlToBinary (*xml, b);
              return b;
          },
          Expect::nothing, false },
    };
}

TEST (PluginStateRestore, TakesOnlyWhatItRecognises)
{
    const StoredState stored;

    for (const auto& c : restoreCases())
    {
        SCOPED_TRACE (c.name);
        // A new live state for each case keeps one restore from hiding the result of the next.
        StateFixture f;
        const auto before = f.save();
        const auto bytes = c.bytes (stored);
        // The counters start after the first save and right before the restore, so they see only
        // what the restore does.
        zov_test::TreeChangeCount treeChanges (f.rootTree);
        zov_test::ParameterChangeCount parameterChanges (f.host.parameters);

        EXPECT_EQ (f.restore (bytes), c.reportsParameters);

        const bool parameters = c.expect == Expect::both;
        const bool tree = c.expect == Expect::both;

        // The second number in each pair is the default that a refused document must leave in
        // place.
        EXPECT_FLOAT_EQ (f.value ("lowCutoff"), parameters ? 100.0f : 60.0f);
        EXPECT_FLOAT_EQ (f.value ("3_ratio"), parameters ? 8.0f : 4.0f);
        EXPECT_EQ ((int) f.band (3)[rmsWindowIdt], tree ? 50 : 0);
        EXPECT_EQ ((int) f.rootTree[limiterStateIdt], tree ? 2 : 0);

        // Nothing is added to or removed from the live state's shape.
        EXPECT_TRUE (f.rootTree.hasType (rootTreeIdt));
        // The seven properties and three children are those written out in the format test: BANDS,
        // MIDSIDETREE and STEREO_MODE_TREE below the root, with five bands in the first.
        EXPECT_EQ (f.rootTree.getNumProperties(), 7);
        EXPECT_EQ (f.rootTree.getNumChildren(), 3);
        EXPECT_EQ (f.rootTree.getChildWithName (bandsIdt).getNumChildren(), 5);
        EXPECT_EQ (f.host.parameters.copyState().getNumChildren(), 58);

        if (c.expect == Expect::nothing)
        {
            // Equal bytes alone would also fit a restore that wrote values and then took them
            // back. The counters rule this out, as listeners would have heard of both steps.
            EXPECT_EQ (f.save(), before);
            EXPECT_EQ (treeChanges.count, 0) << "a refused document notifies nobody";
            EXPECT_EQ (parameterChanges.count, 0);
        }
    }
}

TEST (PluginStateRestore, KeepsLiveValuesTheStoredStateLacks)
{
    const StoredState stored;
    StateFixture f;
    // Both values differ from the default and from the stored state, so each can survive only if
    // the restore leaves a missing entry alone.
    f.set ("4_attack", 33.0f);
    f.band (5).setProperty (sourceLowpassCutoffIdt, 9000.0, nullptr);

    auto xml = stored.xml();
    auto* params = xml->getChildByName ("Parameters");
    for (auto* p : params->getChildIterator())
        if (p->getStringAttribute ("id") == "4_attack")
        {
            // The element is deleted here, so the loop must end at once: the iterator would have
            // to read the deleted element to find the next one.
            params->removeChildElement (p, true);
            break;
        }
    xml->getChildByName ("ROOT_TREE")->getChildByName ("BANDS")->getChildByName ("BAND_5")->removeAttribute ("SOURCE_LP_CUTOFF");

    // A missing entry does not count as an error: the restore succeeds and the rest of the
    // document, such as the low cutoff, is taken.
    EXPECT_TRUE (f.restore (toText (*xml)));
    EXPECT_FLOAT_EQ (f.value ("4_attack"), 33.0f);
    EXPECT_EQ ((double) f.band (5)[sourceLowpassCutoffIdt], 9000.0);
    EXPECT_FLOAT_EQ (f.value ("lowCutoff"), 100.0f);
}

//==============================================================================
// A stored property and what the live tree holds after restoring it. A value that is
// not a finite number refuses the whole document, so the live value (set away from
// the default first) stays.
struct SanitiseCase
{
    const char* tree; // "" for ROOT_TREE itself, else a child path like "BANDS/BAND_2"
    const char* property;
    const char* stored;
    // Set in the live tree before the restore. It differs from the outcome of a clamp in the rows
    // where the stored number is taken, so the two cannot be confused.
    juce::var live;
    juce::var expected;
};

juce::ValueTree treeAt (juce::ValueTree root, const juce::String& path)
{
    // A ValueTree is a handle to shared data, so the copy taken by value walks down the live tree
    // and a property set on the result lands there. An empty path returns the root itself.
    for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
        if (part.isNotEmpty())
            root = root.getChildWithName (part);
    return root;
}

juce::XmlElement* xmlAt (juce::XmlElement* root, const juce::String& path)
{
    // Follows the same path form as treeAt, so one string in a table row finds the setting both in
    // the live tree and in the document.
    for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
        if (part.isNotEmpty())
            root = root->getChildByName (part);
    return root;
}

TEST (PluginStateRestore, BringsStoredSettingsIntoTheirValueSets)
{
    // Numbers outside a range go to its nearer end, so a current band of 7 becomes 4 and one of
    // 3.9 is cut to 3. Settings where a neighbouring value would mean something else go to a
    // neutral one instead: a listened band of 7 becomes -1 and a detector source of 4 becomes 1.
    // "1e400" is too large for a double and counts as infinite, so the live 100 stays.
    // SIDECHAIN_AVAILABLE keeps its live value whatever is stored.
    const std::vector<SanitiseCase> cases {
        { "", "CURRENT_BAND_INDEX", "7", 2, 4 },
        { "", "CURRENT_BAND_INDEX", "-9", 2, 0 },
        { "", "CURRENT_BAND_INDEX", "3.9", 2, 3 },
        { "", "CURRENT_BAND_INDEX", "nan", 2, 2 },
        { "", "KEY_LISTEN_BAND", "7", 2, -1 },
        { "", "KEY_LISTEN_BAND", "-9", 2, -1 },
        { "", "KEY_LISTEN_BAND", "4", 2, 4 },
        { "", "KEY_LISTEN_BAND", "inf", 2, 2 },
        { "BANDS/BAND_2", "DETECTOR_SOURCE", "0", 2, 1 },
        { "BANDS/BAND_2", "DETECTOR_SOURCE", "4", 2, 1 },
        { "BANDS/BAND_2", "DETECTOR_SOURCE", "3", 2, 3 },
        { "BANDS/BAND_2", "DETECTOR_SOURCE", "nan", 2, 2 },
        { "BANDS/BAND_5", "RMS_WINDOW", "100000000", 20, 1000 },
        { "BANDS/BAND_5", "RMS_WINDOW", "1e8", 20, 1000 },
        { "BANDS/BAND_5", "RMS_WINDOW", "-5", 20, 0 },
        { "BANDS/BAND_5", "RMS_WINDOW", "nan", 20, 20 },
        { "BANDS/BAND_1", "SOURCE_HP_CUTOFF", "5", 100.0, 20.0 },
        { "BANDS/BAND_1", "SOURCE_HP_CUTOFF", "1e9", 100.0, 20000.0 },
        { "BANDS/BAND_1", "SOURCE_HP_CUTOFF", "nan", 100.0, 100.0 },
        { "BANDS/BAND_1", "SOURCE_HP_CUTOFF", "-inf", 100.0, 100.0 },
        { "BANDS/BAND_1", "SOURCE_HP_CUTOFF", "1e400", 100.0, 100.0 },
        { "BANDS/BAND_4", "SOURCE_LP_CUTOFF", "30000", 5000.0, 20000.0 },
        { "BANDS/BAND_4", "SOURCE_LP_CUTOFF", "inf", 5000.0, 5000.0 },
        { "", "EXPANDER_MAX_GAIN", "100", 12.0, 24.0 },
        { "", "EXPANDER_MAX_GAIN", "-3", 12.0, 0.0 },
        { "", "EXPANDER_MAX_GAIN", "nan", 12.0, 12.0 },
        { "", "LIMITER_STATE", "9", 2, 3 },
        { "", "LIMITER_STATE", "-1", 2, 0 },
        { "STEREO_MODE_TREE", "STEREO_MODE", "6", 2, 5 },
        { "STEREO_MODE_TREE", "STEREO_MODE", "-2", 2, 0 },
        { "", "GAIN_ORIGIN", "2", 0, 1 },
        { "", "GAIN_ORIGIN", "-1", 1, 0 },
        { "", "SIDECHAIN_AVAILABLE", "1", false, false },
        { "", "SIDECHAIN_AVAILABLE", "0", true, true },
    };

    const StoredState stored;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.tree) + " " + c.property + "=" + c.stored);
        StateFixture f;
        auto live = treeAt (f.rootTree, c.tree);
        live.setProperty (c.property, c.live, nullptr);

        auto xml = stored.xml();
        xmlAt (xml->getChildByName ("ROOT_TREE"), c.tree)->setAttribute (c.property, c.stored);
        // The result is not checked here, because the table mixes documents that are taken with
        // ones that are refused; the value in the tree tells them apart.
        f.restore (toText (*xml));

        const auto restored = live[c.property];
        // Both sides are read as doubles, so a row need not say whether the tree holds an integer,
        // a switch or a fraction.
        EXPECT_EQ ((double) restored, (double) c.expected);
        // XML attributes arrive as text. A restore that copied them over unchanged would pass the
        // comparison above, which converts, but fail here.
        EXPECT_FALSE (restored.isString()) << "readers would convert the text again";

        // The next save carries the clean value.
        const auto saved = juce::parseXML (f.saveText());
        // The expected value is turned into text in the way JUCE writes it, so 20.0 must be saved
        // as "20.0" and not as the "5" that was stored.
        EXPECT_EQ (xmlAt (saved->getChildByName ("ROOT_TREE"), c.tree)->getStringAttribute (c.property),
                   c.expected.toString());
    }
}

TEST (PluginStateRestore, ParameterValuesThatAreNotFiniteFloatsRefuseTheDocument)
{
    struct Case
    {
        const char* stored;
        float expected; // 500 Hz: refused
    };

    // lowCutoff is set to 500 Hz first; its range is 20 to 20000 Hz.
    const std::vector<Case> cases {
        { "nan", 500.0f },
        { "inf", 500.0f },
        { "-inf", 500.0f },
        { "1e39", 500.0f }, // finite as a double, infinite as a float
        { "1e9", 20000.0f },
        { "-1e30", 20.0f },
        { "250", 250.0f },
    };

    const StoredState stored;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        StateFixture f;
        f.set ("lowCutoff", 500.0f);

        auto xml = stored.xml();
        for (auto* p : xml->getChildByName ("Parameters")->getChildIterator())
            if (p->getStringAttribute ("id") == "lowCutoff")
                p->setAttribute ("value", c.stored);

        // A row counts as refused when it expects the 500 Hz set beforehand, so no row may use 500
        // as a value that is really taken.
        const bool refused = c.expected == 500.0f;
        EXPECT_EQ (f.restore (toText (*xml)), ! refused);
        // The tolerance is relative, 0.2 Hz at 20000 Hz, because the value passes through the
        // parameter's normalised form and back.
        EXPECT_NEAR (f.value ("lowCutoff"), c.expected, c.expected * 1e-5f);
        EXPECT_TRUE (std::isfinite (f.host.parameter ("lowCutoff").getValue()));
        // The ratio is untouched in the edited document and shows what happened to the rest of it:
        // the stored 8 if it was taken, the default 4 if one bad value refused it all.
        EXPECT_FLOAT_EQ (f.value ("3_ratio"), refused ? 4.0f : 8.0f) << "the document is taken whole or not at all";
    }
}

//==============================================================================
TEST (PluginStatePreset, TheCurrentPresetTravelsWithTheStateAndAStateWithoutOneClearsIt)
{
    StateFixture source;
    // This save comes first, while no preset is set, and serves both as the format without a
    // preset and as the state that must clear one later.
    const auto withoutPreset = source.save();
    source.state.getPresetTree().setProperty (zov::currentPresetNameIdt, "Lead", nullptr);
    source.state.getPresetTree().setProperty (zov::currentPresetFileLocationIdt, "/presets/Lead.quillonpatch", nullptr);
    const auto withPreset = source.save();

    const auto xml = juce::parseXML (withPreset.toString());
    ASSERT_NE (xml, nullptr);
    // Children count from 0, so index 2 is the third.
    EXPECT_EQ (xml->getChildElement (2)->getTagName(), "PRESET_TREE") << "after the parameters and ROOT_TREE";
    EXPECT_FALSE (withoutPreset.toString().contains ("PRESET_TREE")) << "no preset, the format older versions wrote";

    StateFixture restored;
    ASSERT_TRUE (restored.restore (withPreset));
    EXPECT_EQ (restored.state.getPresetTree()[zov::currentPresetNameIdt].toString(), "Lead");
    EXPECT_EQ (restored.state.getPresetTree()[zov::currentPresetFileLocationIdt].toString(), "/presets/Lead.quillonpatch");
    EXPECT_EQ (restored.save(), withPreset);

    // Parameters and tree settings that a document lacks keep their live values, but a missing
    // preset clears the current one. Otherwise the old name would stay beside a state it does not
    // belong to.
    ASSERT_TRUE (restored.restore (withoutPreset));
    EXPECT_EQ (restored.state.getPresetTree()[zov::currentPresetNameIdt].toString(), "");
    // Equal bytes show that a cleared preset is left out of the save altogether, not written as an
    // empty element.
    EXPECT_EQ (restored.save(), withoutPreset);
}

//==============================================================================
TEST (PluginStateThreads, RestoreFromAnotherThreadWaitsForTheMessageThread)
{
    const StoredState stored;
    StateFixture f;
    std::atomic<bool> done { false }, result { false };

    std::thread host ([&]
    {
        // The result is stored before done, so once the loop below sees done the result is there
        // as well.
        result = f.restore (stored.text);
        done = true;
    });

    // The restore needs the message thread, which is this one. Joining without pumping would leave
    // the two threads waiting for each other.
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return done.load(); }, 10000));
    host.join();

    EXPECT_TRUE (result);
    EXPECT_FLOAT_EQ (f.value ("lowCutoff"), 100.0f);
    EXPECT_EQ ((int) f.rootTree[limiterStateIdt], 2);
}

TEST (PluginStateThreads, ARestoreThatCannotLockTheMessageThreadChangesNothing)
{
    // A JUCE thread told to stop gives up waiting for the message-manager lock.
    struct StoppingThread : juce::Thread
    {
        std::function<void()> job;
        StoppingThread() : juce::Thread ("restore") {}
        void run() override
        {
            // The stop signal is given before the job runs, so the wait for the lock already finds
            // the thread told to exit and gives up instead of waiting on.
            signalThreadShouldExit();
            job();
        }
    };

    const StoredState stored;
    StateFixture f;
    const auto before = f.save();
    // Starts as true so that the false expected below can come only from the restore.
    bool result = true;

    StoppingThread thread;
    // The job is set before the thread starts, since run calls it without checking for one.
    thread.job = [&] { result = f.restore (stored.text); };
    thread.startThread();
    // This thread blocks here and pumps nothing, so the message-manager lock cannot be handed over
    // in the meantime. Once the wait has succeeded the plain bool can be read without a race.
    EXPECT_TRUE (thread.waitForThreadToExit (10000));

    EXPECT_FALSE (result);
    EXPECT_EQ (f.save(), before);
}

TEST (PluginStateThreads, SavingOnAHostThreadWhileTheTreeChangesGivesWholeStates)
{
    StateFixture f;
    std::atomic<bool> stop { false };
    // Failures are counted and checked after the join, so a bad save does not stop the others.
    std::atomic<int> unreadable { 0 }, saves { 0 };

    std::thread host ([&]
    {
        while (! stop)
        {
            juce::MemoryBlock block;
            f.state.save (block);
            const auto xml = juce::parseXML (block.toString());

            // A save that caught the tree in the middle of a change could give text that does not
            // parse or that lacks ROOT_TREE; both count as unreadable.
            if (xml == nullptr || xml->getChildByName ("ROOT_TREE") == nullptr)
                ++unreadable;

            ++saves;
        }
    });

    // The loop goes on until there have been at least 2000 rounds and 20 saves, so a slow start of
    // the other thread cannot leave the two without overlap. It pumps no messages, so it also ends
    // only if save gets through while the message thread is busy.
    for (int i = 0; i < 2000 || saves < 20; ++i)
    {
        f.band (1 + i % 5).setProperty (rmsWindowIdt, i % 1000, nullptr);
        f.rootTree.setProperty (currentBandIndexIdt, i % 5, nullptr);
    }

    // The flag must be set before the join, as the other thread saves until it sees it.
    stop = true;
    host.join();
    EXPECT_EQ (unreadable.load(), 0);
}
} // namespace
