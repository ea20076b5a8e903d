/*
 * Pins the tree that createRootTree() returns: node types, child order, and the name, order, value
 * and stored type of the properties. One test walks the tree node by node through
 * expectProperties(), a second compares its whole XML text, and a third shows that two calls share
 * no nodes. Children are reached by index, so a reordered child fails here even if its content is
 * unchanged.
 */
#include <gtest/gtest.h>

#include <RootTree.h>
#include <SharedConstants.h>

namespace
{
enum class Type { integer, boolean, floating };

struct Property
{
    juce::Identifier id;
    Type type;
    juce::var value;
};

// Compares by position, so the same properties in another order fail. The fatal check inside
// returns from this helper alone; the calling test carries on with its next statement.
void expectProperties (const juce::ValueTree& tree, const std::vector<Property>& expected)
{
    SCOPED_TRACE (tree.getType().toString());
    // Must be fatal: the loop runs over the tree's count and indexes expected with it, so a tree
    // with more properties than expected would read past the end of the vector.
    ASSERT_EQ ((size_t) tree.getNumProperties(), expected.size());

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto& e = expected[(size_t) i];
        const auto& v = tree[tree.getPropertyName (i)];
        SCOPED_TRACE (e.id.toString());

        EXPECT_EQ (tree.getPropertyName (i), e.id);
        EXPECT_EQ (v, e.value);

        // juce::var converts when it compares, so an int 0 equals a bool false. Checking the
        // stored type catches a default that was set with the wrong one.
        switch (e.type)
        {
            case Type::integer: EXPECT_TRUE (v.isInt()); break;
            case Type::boolean: EXPECT_TRUE (v.isBool()); break;
            case Type::floating: EXPECT_TRUE (v.isDouble()); break;
        }
    }
}

TEST (RootTree, HoldsEveryPropertyAtItsDefaultInOrder)
{
    const auto root = createRootTree();

    EXPECT_EQ (root.getType().toString(), "ROOT_TREE");
    expectProperties (root, { { "CURRENT_BAND_INDEX", Type::integer, 0 },
                              { "SIDECHAIN_AVAILABLE", Type::boolean, false },
                              { "KEY_LISTEN_BAND", Type::integer, -1 },
                              { "EXPANDER_MAX_GAIN", Type::floating, 6.0 },
                              { "FUG_MODE", Type::boolean, false },
                              { "LIMITER_STATE", Type::integer, 0 },
                              { "GAIN_ORIGIN", Type::integer, 1 } });

    // Fatal, because the getChild() calls below rely on these positions.
    ASSERT_EQ (root.getNumChildren(), 3);
    const auto bands = root.getChild (0);
    EXPECT_EQ (bands.getType().toString(), "BANDS");
    EXPECT_EQ (bands.getNumProperties(), 0);
    ASSERT_EQ (bands.getNumChildren(), 5);

    // Children count from 0 but band names from 1: child 0 must be BAND_1, which is also what
    // bandTreeType (1) has to give.
    for (int b = 0; b < 5; ++b)
    {
        const auto band = bands.getChild (b);
        EXPECT_EQ (band.getType().toString(), "BAND_" + juce::String (b + 1));
        EXPECT_EQ (band.getType(), bandTreeType (b + 1));
        EXPECT_EQ (band.getNumChildren(), 0);
        expectProperties (band, { { "DETECTOR_SOURCE", Type::integer, 1 },
                                  { "RMS_WINDOW", Type::integer, 0 },
                                  { "PUNCH_ENABLED", Type::boolean, true },
                                  { "SOURCE_HP_CUTOFF", Type::floating, 20.0 },
                                  { "SOURCE_LP_CUTOFF", Type::floating, 20000.0 } });
    }

    const auto midSide = root.getChild (1);
    EXPECT_EQ (midSide.getType().toString(), "MIDSIDETREE");
    expectProperties (midSide, { { "MS_ENCODE_IN", Type::boolean, false }, { "MS_ENCODE_OUT", Type::boolean, false } });

    const auto stereoMode = root.getChild (2);
    EXPECT_EQ (stereoMode.getType().toString(), "STEREO_MODE_TREE");
    expectProperties (stereoMode, { { "STEREO_MODE", Type::integer, 0 } });
    // Counts cannot be negative, so a sum of zero proves that both nodes are leaves.
    EXPECT_EQ (midSide.getNumChildren() + stereoMode.getNumChildren(), 0);
}

TEST (RootTree, SavesInTheBuildOrder)
{
    const auto xml = createRootTree().toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    // Ends in "/>" because a band has no children, so this one fragment completes each of the five
    // band elements. Booleans are written as 1 or 0, and doubles keep their decimal, as in 20.0.
    const juce::String band = "DETECTOR_SOURCE=\"1\" RMS_WINDOW=\"0\" PUNCH_ENABLED=\"1\" SOURCE_HP_CUTOFF=\"20.0\" SOURCE_LP_CUTOFF=\"20000.0\"/>";

    const juce::String expected =
        "<ROOT_TREE CURRENT_BAND_INDEX=\"0\" SIDECHAIN_AVAILABLE=\"0\" KEY_LISTEN_BAND=\"-1\" EXPANDER_MAX_GAIN=\"6.0\""
        " FUG_MODE=\"0\" LIMITER_STATE=\"0\" GAIN_ORIGIN=\"1\">"
        "<BANDS>"
        "<BAND_1 " + band + "<BAND_2 " + band + "<BAND_3 " + band + "<BAND_4 " + band + "<BAND_5 " + band +
        "</BANDS>"
        "<MIDSIDETREE MS_ENCODE_IN=\"0\" MS_ENCODE_OUT=\"0\"/>"
        "<STEREO_MODE_TREE STEREO_MODE=\"0\"/>"
        "</ROOT_TREE>";

    EXPECT_EQ (xml, expected);
}

TEST (RootTree, EachCallBuildsAnIndependentTree)
{
    auto first = createRootTree();
    const auto second = createRootTree();

    // A ValueTree is a handle to a shared node, so setting a property through the temporary from
    // getChild() changes first itself. The path leads to BANDS, then to its third child, BAND_3.
    // Nodes shared between calls would carry this change into second.
    first.getChild (0).getChild (2).setProperty (rmsWindowIdt, 250, nullptr);
    first.setProperty (currentBandIndexIdt, 3, nullptr);

    EXPECT_FALSE (first.isEquivalentTo (second));
    // Comparing with a third, fresh tree shows that the writes reached neither second nor anything
    // later calls build from.
    EXPECT_TRUE (second.isEquivalentTo (createRootTree()));
}
} // namespace
