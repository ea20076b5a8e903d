/*
 * Checks the plug-in option items of the settings menu against the value tree they read and write.
 * The fixture builds a new menu from the same root tree for each look and each choice, so a tick
 * can only come from what the tree holds, not from an earlier menu. The tests cover the defaults,
 * the stored values and their types, values the menu does not offer and missing child trees. The
 * last tests go through a whole toolbar, where a choice has to arrive in the processor's own tree.
 */
#include "ToolbarTestSupport.h"

#include <RootTree.h>
#include <SharedConstants.h>
#include <editor/OptionMenus.h>

#include "../support/ChangeCounters.h"

namespace
{
using namespace toolbar_test;

struct OptionMenusTest : ::testing::Test
{
    // GoogleTest makes a new fixture for each test, so changes to this tree do not carry over to
    // the next one.
    juce::ValueTree root = createRootTree();

    std::vector<MenuRow> rows()
    {
        juce::PopupMenu menu;
        OptionMenus::addPluginSettingsItems (menu, root);
        return rowsOf (menu);
    }

    // Builds its own menu rather than taking one, so a choice acts on the tree as it stands now.
    void chooseItem (const juce::String& path)
    {
        juce::PopupMenu menu;
        OptionMenus::addPluginSettingsItems (menu, root);
        choose (menu, path);
    }

    // The returned tree shares its data with root, so later writes show through it; it is invalid
    // when root has no such child.
    juce::ValueTree child (const juce::Identifier& type) { return root.getChildWithName (type); }
};

MenuRow red (MenuRow row)
{
    row.colour = juce::Colours::red;
    return row;
}
} // namespace

TEST_F (OptionMenusTest, ItemsAtTheirDefaults)
{
    // Compares the whole list, so an added, missing or reordered row fails as well as a wrong
    // tick.
    EXPECT_EQ (rows(), (std::vector<MenuRow> {
                           submenu ("Expander Max Gain"), item ("Expander Max Gain/+6dB (Default)", true),
                           item ("Expander Max Gain/+12dB"), red (item ("Expander Max Gain/+24dB (WARNING)")),
                           submenu ("Mid Side Encoder"), item ("Mid Side Encoder/Encode Input"), item ("Mid Side Encoder/Encode Output"),
                           submenu ("Detector Stereo Mode"), item ("Detector Stereo Mode/Stereo (default)", true),
                           item ("Detector Stereo Mode/Left"), item ("Detector Stereo Mode/Right"), item ("Detector Stereo Mode/Mid-Side"),
                           item ("Detector Stereo Mode/Mid"), item ("Detector Stereo Mode/Side"),
                           item ("F-UG Mode"),
                           header ("VISUAL"),
                           submenu ("Dynamics Gain Origin"), item ("Dynamics Gain Origin/From Unity"),
                           item ("Dynamics Gain Origin/From Band Gain", true) }));
}

TEST_F (OptionMenusTest, EachItemWritesItsPropertyAndTheNextMenuShowsIt)
{
    struct Case { const char* path; juce::ValueTree tree; juce::Identifier property; juce::var stored; };
    // The cases run in this order on one tree. An on/off item appears twice in a row: the first
    // choice stores true and the second, starting from that, stores false.
    const Case cases[] = {
        { "Expander Max Gain/+24dB (WARNING)", root, expanderMaxGainIdt, 24.0 },
        { "Expander Max Gain/+12dB", root, expanderMaxGainIdt, 12.0 },
        { "Mid Side Encoder/Encode Input", child (midSideTreeIdt), msEncodeInIdt, true },
        { "Mid Side Encoder/Encode Input", child (midSideTreeIdt), msEncodeInIdt, false },
        { "Mid Side Encoder/Encode Output", child (midSideTreeIdt), msEncodeOutIdt, true },
        { "Detector Stereo Mode/Side", child (stereoModeTreeIdt), stereoModeIdt, 5 },
        { "Detector Stereo Mode/Mid-Side", child (stereoModeTreeIdt), stereoModeIdt, 3 },
        { "F-UG Mode", root, FUGModeIdt, true },
        { "F-UG Mode", root, FUGModeIdt, false },
        { "Dynamics Gain Origin/From Unity", root, gainOriginIdt, 0 },
    };

    for (const auto& c : cases)
    {
        chooseItem (c.path);
        const auto stored = c.tree[c.property];
        // Comparing two vars converts between types, so an int 24 would equal 24.0; the type check
        // catches a value stored in the wrong type.
        EXPECT_TRUE (stored == c.stored && stored.hasSameTypeAs (c.stored)) << c.path << " stored " << stored.toString();

        const auto shown = rows();
        const auto row = std::find_if (shown.begin(), shown.end(), [&] (const MenuRow& r) { return r.path == c.path; });
        ASSERT_NE (row, shown.end());
        // A value item is ticked once chosen, even when it stores 0 as From Unity does. An on/off
        // item is ticked only while it holds true, so the second choice of F-UG Mode expects no
        // tick.
        EXPECT_EQ (row->ticked, ! stored.isBool() || (bool) stored) << c.path;
    }
}

TEST_F (OptionMenusTest, AnExpanderGainOffTheMenuTicksNothing)
{
    // 8 lies between the offered 6 and 12, so a menu that ticked the nearest gain would fail here.
    root.setProperty (expanderMaxGainIdt, 8.0, nullptr);
    for (const auto& r : rows())
    {
        if (r.path.startsWith ("Expander Max Gain/"))
        {
            EXPECT_FALSE (r.ticked) << r.path;
        }
    }
}

TEST_F (OptionMenusTest, ChoosingTheTickedValueNotifiesNobody)
{
    zov_test::TreeChangeCount counter (root);
    // These are the rows ticked on a fresh tree, so choosing them asks for the value already in
    // effect.
    for (const auto* path : { "Expander Max Gain/+6dB (Default)", "Detector Stereo Mode/Stereo (default)",
                              "Dynamics Gain Origin/From Band Gain" })
        chooseItem (path);
    EXPECT_EQ (counter.count, 0);
}

TEST_F (OptionMenusTest, MissingChildTreesShowDefaultsAndDoNothing)
{
    root.removeChild (child (midSideTreeIdt), nullptr);
    root.removeChild (child (stereoModeTreeIdt), nullptr);
    // Made after the two removals, so that they are not counted.
    zov_test::TreeChangeCount counter (root);

    const auto shown = rows();
    for (const auto& r : shown)
    {
        if (r.path.startsWith ("Mid Side Encoder/") || r.path.startsWith ("Detector Stereo Mode/"))
        {
            // Without its tree the detector mode still shows Stereo as ticked, while both encoder
            // items show as off.
            EXPECT_EQ (r.ticked, r.path == "Detector Stereo Mode/Stereo (default)") << r.path;
        }
    }

    for (const auto* path : { "Mid Side Encoder/Encode Input", "Detector Stereo Mode/Side" })
        chooseItem (path);
    EXPECT_EQ (counter.count, 0);
    // The choice must not bring the missing child back either.
    EXPECT_FALSE (child (midSideTreeIdt).isValid());
}

//==============================================================================
using ProductToolbar = ToolbarFixture;

TEST_F (ProductToolbar, SettingsMenuEndsWithTheOptionItemsAndTheyReachTheProcessor)
{
    const auto menu = toolbar->settings.buildSettingsMenu();
    const auto r = rowsOf (menu);
    ASSERT_GE (r.size(), 6u);
    EXPECT_EQ (r[5], item ("Set Presets Folder Path"));
    EXPECT_EQ (r[6], submenu ("Expander Max Gain"));

    choose (menu, "Mid Side Encoder/Encode Output");
    // Read from the processor's tree and not from the menu, which shows that the toolbar's items
    // are bound to that tree.
    EXPECT_TRUE ((bool) processor->rootTree.getChildWithName (midSideTreeIdt)[msEncodeOutIdt]);
}

TEST_F (ProductToolbar, LabelsAreCentred)
{
    EXPECT_EQ (toolbar->presetNameLabel.getJustificationType(), juce::Justification::centred);
    // Fixes the number first, since the loop below would pass on an empty list.
    ASSERT_EQ (toolbar->labels.size(), 4);
    for (auto* l : toolbar->labels)
        EXPECT_EQ (l->getJustificationType(), juce::Justification::centred) << l->getName();
}
