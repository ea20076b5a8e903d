/*
 * Checks the contents of the preset, settings and zoom menus and what happens when a row is
 * chosen. Menus are flattened into rows whose path joins the submenu names with slashes, so a
 * whole tree can be compared as one list. Choices are then made by that path, and the effects are
 * read from the parameters, the user settings, the fake desktop or the editors' scale. Menus are
 * built anew whenever updated rows or ticks are wanted, because a menu already built does not
 * follow later changes. The last test covers the stored zoom value without a toolbar.
 */
#include "ToolbarTestSupport.h"

#include "../editor/EditorTestSupport.h"
#include "../support/MessageLoop.h"

#include <algorithm>

namespace
{
using namespace toolbar_test;
using ToolbarMenus = ToolbarFixture;

juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

// The rows of a level in the order shown, submenus first: the position of the last
// submenu row at this level lies before the first plain item.
bool submenusComeFirst (const std::vector<MenuRow>& rows, const juce::String& prefix)
{
    // Once a plain item has been seen at this level, a later submenu breaks the order.
    bool itemSeen = false;
    for (const auto& r : rows)
    {
        // What follows the prefix tells the level. For "Nest/" the row "Nest/Inner" counts,
        // "Nest/Inner/Deep" is skipped because another slash remains, and "Nest" itself fails the
        // prefix test.
        const auto rest = r.path.fromFirstOccurrenceOf (prefix, false, false);
        if (! r.path.startsWith (prefix) || rest.containsChar ('/'))
            continue;
        if (r.submenu && itemSeen)
            return false;
        itemSeen = itemSeen || ! r.submenu;
    }
    return true;
}

// Works on its own copy, so the caller's rows keep the order shown and can still be checked for
// it.
std::vector<MenuRow> sorted (std::vector<MenuRow> rows)
{
    std::sort (rows.begin(), rows.end(), [] (const MenuRow& a, const MenuRow& b) { return a.path < b.path; });
    return rows;
}

std::vector<MenuRow> settingsRows (QbxToolbar& toolbar)
{
    return rowsOf (toolbar.settings.buildSettingsMenu());
}

std::vector<MenuRow> firstRows (const std::vector<MenuRow>& rows, size_t count)
{
    // The count is limited to the rows there are, so a menu that is too short fails the comparison
    // instead of being read past its end.
    return { rows.begin(), rows.begin() + (std::ptrdiff_t) std::min (count, rows.size()) };
}
} // namespace

//==============================================================================
TEST_F (ToolbarMenus, PresetMenuListsFolderSubmenusBeforePresetsAtEveryLevelAndLoadsTheChoice)
{
    // The presets are written while the gain is 3, and it goes back to 0 afterwards. Reading 3 at
    // the end therefore proves that the chosen file was loaded.
    set ("1_gain", 3.0f);
    write ("A.quillonpatch", state());
    write ("B.xml", state());
    write ("notes.txt", bytesOf ("text"));
    write ("Drums/Kick.quillonpatch", state());
    write ("Drums/Snare.quillonpatch", state());
    ASSERT_TRUE (presets.getChildFile ("Empty").createDirectory());
    write ("Nest/Inner/Deep.quillonpatch", state());
    write ("Nest/Top.quillonpatch", state());
    set ("1_gain", 0.0f);

    // Calls the button's handler directly, which runs its action without a mouse event.
    toolbar->presetBoxButton.onClick();
    ASSERT_EQ (desktop.menus.size(), 1u);
    EXPECT_EQ (desktop.menus[0].target, &toolbar->presetNameLabel);
    const auto rows = rowsOf (desktop.menus[0].menu);

    // Compared in path order, so this check covers only which rows exist. The loop below looks at
    // the order. The empty folder appears as a disabled submenu, and the text file does not
    // appear.
    EXPECT_EQ (sorted (rows), (std::vector<MenuRow> { item ("A"), item ("B"), submenu ("Drums"), item ("Drums/Kick"), item ("Drums/Snare"),
                                                      submenu ("Empty", false), submenu ("Nest"), submenu ("Nest/Inner"),
                                                      item ("Nest/Inner/Deep"), item ("Nest/Top") }));
    for (const auto* level : { "", "Drums/", "Nest/", "Nest/Inner/" })
        EXPECT_TRUE (submenusComeFirst (rows, level)) << level;
    // Counts files at all depths: A, B, Kick, Snare, Deep and Top. Folders are not included.
    EXPECT_EQ (toolbar->presetFiles.size(), 6);

    choose (desktop.menus[0].menu, "Drums/Kick");
    EXPECT_FLOAT_EQ (value ("1_gain"), 3.0f);
    EXPECT_EQ (label(), "Kick");
}

TEST_F (ToolbarMenus, PresetMenuWithoutPresetsSaysSo)
{
    // An empty folder gets a disabled submenu when there are presets elsewhere, as in the test
    // above. With none at all, the single notice replaces everything.
    ASSERT_TRUE (presets.getChildFile ("Empty").createDirectory());
    write ("notes.txt", bytesOf ("text"));
    EXPECT_EQ (rowsOf (toolbar->buildPresetMenu()), std::vector<MenuRow> { disabledItem ("No Presets Found") });

    // A presets folder that no longer exists gives the same notice as one without presets.
    presets.deleteRecursively();
    EXPECT_EQ (rowsOf (toolbar->buildPresetMenu()), std::vector<MenuRow> { disabledItem ("No Presets Found") });
}

TEST_F (ToolbarMenus, PresetMenuWithPresetsOnlyInSubfoldersShowsOnlySubmenus)
{
    write ("Bass/Sub.quillonpatch", state());
    EXPECT_EQ (rowsOf (toolbar->buildPresetMenu()), (std::vector<MenuRow> { submenu ("Bass"), item ("Bass/Sub") }));
}

TEST_F (ToolbarMenus, PresetMenuFollowsTheSettingsFolder)
{
    zov_test::TemporaryFolder other ("quillon_other_presets");
    ASSERT_TRUE (other.get().getChildFile ("Elsewhere.quillonpatch").replaceWithData (state().getData(), state().getSize()));
    // The setting changes after the toolbar was built, so building the menu has to read it again.
    // The toolbar's own presetFolder is brought up to date by the same call.
    processor->settings.getUserSettings()->setValue (zov::PresetFolder::settingsKey, other.get().getFullPathName());

    EXPECT_EQ (rowsOf (toolbar->buildPresetMenu()), std::vector<MenuRow> { item ("Elsewhere") });
    EXPECT_EQ (toolbar->presetFolder, other.get().getFullPathName());
}

//==============================================================================
TEST_F (ToolbarMenus, SettingsMenuHoldsTheWebPagesThePresetsFolderAndThePluginsItems)
{
    toolbar->settingsButton.onClick();
    ASSERT_EQ (desktop.menus.size(), 1u);
    EXPECT_EQ (desktop.menus[0].target, &toolbar->settings);

    const auto rows = rowsOf (desktop.menus[0].menu);
    // The three web rows are present but disabled while no addresses are stored for them.
    EXPECT_EQ (firstRows (rows, 7), (std::vector<MenuRow> { header ("GENERAL"), disabledItem ("Website"), disabledItem ("Discord"),
                                                            disabledItem ("Support Docs"), header ("USER PREFERENCES"),
                                                            item ("Set Presets Folder Path"), submenu ("Expander Max Gain") }));
    EXPECT_EQ (rows.back(), item ("Dynamics Gain Origin/From Band Gain", true));
}

TEST_F (ToolbarMenus, WebItemsOpenTheirSettingsAddresses)
{
    auto& user = *processor->settings.getUserSettings();
    user.setValue (zov::WebLinks::makerSiteUrlKey, "https://maker.example/");
    user.setValue (zov::WebLinks::communityUrlKey, "https://chat.example/invite");
    user.setValue (zov::WebLinks::supportDocsUrlKey, "https://maker.example/docs");

    const auto menu = toolbar->settings.buildSettingsMenu();
    // Once addresses are stored the rows are enabled, and the first shows the host part of its
    // address in place of the general word.
    EXPECT_EQ (firstRows (rowsOf (menu), 4), (std::vector<MenuRow> { header ("GENERAL"), item ("maker.example"), item ("Discord"),
                                                                     item ("Support Docs") }));

    for (const auto* path : { "maker.example", "Discord", "Support Docs" })
        choose (menu, path);
    EXPECT_EQ (desktop.pages, (std::vector<juce::String> { "https://maker.example/", "https://chat.example/invite",
                                                           "https://maker.example/docs" }));

    // A stored label takes precedence over the host name taken from the address.
    user.setValue (zov::WebLinks::makerSiteLabelKey, "Our site");
    EXPECT_EQ (settingsRows (*toolbar)[1], item ("Our site"));
}

TEST_F (ToolbarMenus, TooltipsItemAppearsOnlyWithItsCallbackAndFlipsItsTick)
{
    // Builds the menu anew on each call, so it can be asked before and after the callback is set.
    const auto hasTooltips = [this]
    {
        const auto rows = settingsRows (*toolbar);
        return std::find_if (rows.begin(), rows.end(), [] (const MenuRow& r) { return r.path == "Tooltips"; }) != rows.end();
    };
    EXPECT_FALSE (hasTooltips());

    std::vector<bool> passed;
    toolbar->settings.onTooltipsChanged = [&passed] (bool on) { passed.push_back (on); };

    // The tick starts on, and a choice passes the opposite of what was shown: ticked gives false,
    // unticked gives true. The menu is rebuilt on each round because the tick is fixed when it is
    // built.
    for (const bool expectedTick : { true, false, true })
    {
        const auto menu = toolbar->settings.buildSettingsMenu();
        // Row 6 comes directly after the presets folder item, where the first submenu stands when
        // there is no tooltips callback.
        EXPECT_EQ (rowsOf (menu)[6], item ("Tooltips", expectedTick));
        choose (menu, "Tooltips");
    }
    EXPECT_EQ (passed, (std::vector<bool> { false, true, false }));
}

TEST_F (ToolbarMenus, ACustomMenuReplacesTheDefaultContent)
{
    // The menu holds this one row and nothing else, so none of the default headers or items are
    // added around it.
    toolbar->settings.buildCustomMenu = [] (juce::PopupMenu& m) { m.addItem ("Only", [] {}); };
    EXPECT_EQ (settingsRows (*toolbar), std::vector<MenuRow> { item ("Only") });
}

TEST_F (ToolbarMenus, SetPresetsFolderPathStoresTheChosenFolder)
{
    zov_test::TemporaryFolder chosen ("quillon_chosen_presets");

    choose (toolbar->settings.buildSettingsMenu(), "Set Presets Folder Path");
    ASSERT_EQ (desktop.choosers.size(), 1u);
    EXPECT_EQ (desktop.choosers[0].request.title, "Select Presets File Path");
    EXPECT_EQ (desktop.choosers[0].request.initialLocation, presets);
    EXPECT_TRUE (desktop.choosers[0].request.flags & juce::FileBrowserComponent::canSelectDirectories);
    desktop.choose (chosen.get());

    EXPECT_EQ (toolbar->presetFolder, chosen.get().getFullPathName());
    EXPECT_EQ (processor->settings.getUserSettings()->getValue (zov::PresetFolder::settingsKey), chosen.get().getFullPathName());

    // The second round answers the chooser with an empty file, as when it is cancelled. The folder
    // chosen before must stay.
    choose (toolbar->settings.buildSettingsMenu(), "Set Presets Folder Path");
    desktop.choose ({});
    EXPECT_EQ (toolbar->presetFolder, chosen.get().getFullPathName());
}

//==============================================================================
TEST_F (ToolbarMenus, ButtonsRunTheirActions)
{
    toolbar->loadButton.onClick();
    toolbar->saveAsButton.onClick();
    ASSERT_EQ (desktop.choosers.size(), 2u);
    EXPECT_EQ (desktop.choosers[0].request.title, "Load Preset");
    EXPECT_EQ (desktop.choosers[1].request.title, "Save Preset As");
    // Cleared so that the wait below ends only when Save has opened a chooser of its own.
    desktop.choosers.clear();

    toolbar->saveButton.onClick();
    // Load and Save As have their choosers open as soon as the handlers return. Save without a
    // current preset may need the message loop to run first, hence the wait.
    ASSERT_TRUE (zov_test::pumpMessagesUntil ([this] { return ! desktop.choosers.empty(); }, 2000));
    EXPECT_EQ (desktop.choosers[0].request.title, "Save Preset As");

    toolbar->zoomButton.onClick();
    ASSERT_EQ (desktop.menus.size(), 1u);
    EXPECT_EQ (desktop.menus[0].target, &toolbar->zoomButton);
}

//==============================================================================
namespace
{
// Two editors share one processor, but the toolbar knows only the first. A change that reaches the
// second must therefore have gone to all open editors and not just to the toolbar's own.
struct ZoomMenu : ToolbarFixture
{
    zov_test::ManualClock clock;
    // Initialised after the base fixture's constructor and before SetUp, so the processor must
    // already exist by then.
    std::unique_ptr<zov_test::TestEditor> first = std::make_unique<zov_test::TestEditor> (*processor, clock);
    std::unique_ptr<zov_test::TestEditor> second = std::make_unique<zov_test::TestEditor> (*processor, clock);

    void SetUp() override
    {
        toolbar->editor = first.get();
        toolbar->windowContext = &first->windowContext;
    }

    // The editors were built on the processor, so they are destroyed, last one first, before the
    // base fixture takes its own parts down.
    void TearDown() override
    {
        second.reset();
        first.reset();
        ToolbarFixture::TearDown();
    }

    // Returns a list rather than one text, so that two ticks, or none, would fail the comparison
    // as well.
    std::vector<juce::String> tickedItems()
    {
        std::vector<juce::String> ticked;
        for (const auto& r : rowsOf (toolbar->buildZoomMenu()))
            if (r.ticked)
                ticked.push_back (r.path);
        return ticked;
    }
};
} // namespace

TEST_F (ZoomMenu, OffersNineteenStepsAndTicksTheCurrentScale)
{
    const auto rows = rowsOf (toolbar->buildZoomMenu());
    std::vector<juce::String> texts;
    for (const auto& r : rows)
    {
        EXPECT_TRUE (r.enabled);
        texts.push_back (r.path);
    }
    // Steps of 5 from 50 to 100 make eleven entries, and steps of 10 from 110 to 180 make eight
    // more.
    EXPECT_EQ (texts, (std::vector<juce::String> { "50%", "55%", "60%", "65%", "70%", "75%", "80%", "85%", "90%", "95%", "100%",
                                                   "110%", "120%", "130%", "140%", "150%", "160%", "170%", "180%" }));
    EXPECT_EQ (tickedItems(), std::vector<juce::String> { "100%" });
}

TEST_F (ZoomMenu, AChoiceIsStoredAndRescalesEveryOpenEditor)
{
    choose (toolbar->buildZoomMenu(), "75%");

    // The setting holds the percentage as chosen, while the editors hold a factor: 75 becomes
    // 0.75.
    EXPECT_EQ (processor->settings.getUserSettings()->getDoubleValue ("SCALE", 0.0), 75.0);
    EXPECT_FLOAT_EQ (first->windowContext.scaleFactor.load(), 0.75f);
    EXPECT_FLOAT_EQ (second->windowContext.scaleFactor.load(), 0.75f);
    EXPECT_EQ (tickedItems(), std::vector<juce::String> { "75%" });
}

TEST_F (ZoomMenu, TheOffsetIsAddedToTheScaleButNotToTheStoredChoice)
{
    // The scale becomes (100 + 25) / 100 = 1.25, but 100 is stored and ticked. Storing the sum
    // would tick no row, since the menu has no entry for 125.
    toolbar->zoomOffset = 25;
    choose (toolbar->buildZoomMenu(), "100%");

    EXPECT_EQ (processor->settings.getUserSettings()->getDoubleValue ("SCALE", 0.0), 100.0);
    EXPECT_FLOAT_EQ (first->windowContext.scaleFactor.load(), 1.25f);
    EXPECT_EQ (tickedItems(), std::vector<juce::String> { "100%" });
}

TEST_F (ZoomMenu, TheZoomButtonIsNormalAgainOnceTheMenuOpened)
{
    // Puts the button in the pressed state first, because a button that was already normal would
    // prove nothing.
    toolbar->zoomButton.setState (juce::Button::buttonDown);
    toolbar->showZoomMenu();
    EXPECT_EQ (toolbar->zoomButton.getState(), juce::Button::buttonNormal);
}

TEST_F (ZoomMenu, AChoiceAfterTheToolbarIsGoneDoesNothing)
{
    // The menu outlives the toolbar it came from, so its callbacks must notice that the toolbar is
    // gone before using it. The scale stays at 1 instead of going to 1.5.
    const auto menu = toolbar->buildZoomMenu();
    toolbar.reset();
    choose (menu, "150%");
    EXPECT_FLOAT_EQ (first->windowContext.scaleFactor.load(), 1.0f);
}

TEST (ZoomLevels, AStoredScaleIsUsedOnlyWithinTheMenusRange)
{
    // Declared before the properties, so the folder is removed only after they have been
    // destroyed.
    zov_test::TemporaryFolder folder ("quillon_zoom_settings");
    zov::ZOVApplicationProperties properties ("Quillon", folder.get());
    auto& user = *properties.getUserSettings();

    struct Case { const char* stored; double used; };
    // Both ends of the range count as inside: 50 and 180 are used, 49.9 and 181 give 100. A value
    // between menu steps such as 133.5 is kept as it is. Comparisons with NaN are false, so the
    // range test has to be one that NaN fails, and text that is not a number ends at 100 too.
    for (const auto& c : { Case { "75", 75.0 }, Case { "50", 50.0 }, Case { "180", 180.0 }, Case { "133.5", 133.5 },
                           Case { "49.9", 100.0 }, Case { "181", 100.0 }, Case { "0", 100.0 }, Case { "-120", 100.0 },
                           Case { "1e300", 100.0 }, Case { "nan", 100.0 }, Case { "inf", 100.0 }, Case { "big", 100.0 },
                           Case { nullptr, 100.0 } })
    {
        // A null entry stands for a setting that is missing altogether, which is a different case
        // from one holding unusable text.
        if (c.stored == nullptr)
            user.removeValue ("SCALE");
        else
            user.setValue ("SCALE", c.stored);

        // The failure text replaces a null pointer with a word, since streaming a null character
        // pointer is not allowed.
        EXPECT_EQ (zov::ZoomLevels::storedPercent (properties), c.used) << (c.stored == nullptr ? "missing" : c.stored);
    }
}
