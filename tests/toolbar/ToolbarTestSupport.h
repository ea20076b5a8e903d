/*
 * Lets toolbar tests drive a real QbxToolbar over a real processor without a desktop. The fixture
 * gives the toolbar callbacks that store each request in FakeDesktop, where a test inspects it
 * and, for a question or chooser, replies by running the stored callback. Recorded menus are
 * either flattened to rows for comparison or have an entry's action run by its path. Construction
 * follows member order: folders, processor, desktop, toolbar.
 */
#pragma once

#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include <PluginProcessor.h>
#include <editor/QbxToolbar.h>
#include <editor/QbxToolbarSetup.h>

#include "../support/TemporaryFolder.h"

#include <optional>

namespace toolbar_test
{
/** Stands in for the desktop: records every message, question, file chooser, web
    page and menu the toolbar asks for, and lets the test answer them. */
struct FakeDesktop
{
    struct Message { juce::String title, text; };
    struct Question { juce::String title, text; zov::ToolbarServices::Answer answer; };
    struct Chooser { zov::ToolbarServices::FileRequest request; zov::ToolbarServices::Chosen chosen; };
    struct ShownMenu { juce::PopupMenu menu; juce::Component* target; };

    // Requests are kept in order of arrival. A reply empties questions or choosers; the other
    // lists keep growing until the test clears them.
    std::vector<Message> messages;
    std::vector<Question> questions;
    std::vector<Chooser> choosers;
    std::vector<juce::String> pages;
    std::vector<ShownMenu> menus;

    zov::ToolbarServices services()
    {
        // The callbacks capture this, so the desktop must outlive the toolbar that holds them and
        // must not be moved.
        zov::ToolbarServices s;
        s.showMessage = [this] (const juce::String& title, const juce::String& text) { messages.push_back ({ title, text }); };
        s.askOkCancel = [this] (const juce::String& title, const juce::String& text, juce::Component*, zov::ToolbarServices::Answer a)
        { questions.push_back ({ title, text, std::move (a) }); };
        s.chooseFile = [this] (std::unique_ptr<juce::FileChooser>&, const zov::ToolbarServices::FileRequest& r, zov::ToolbarServices::Chosen c)
        { choosers.push_back ({ r, std::move (c) }); };
        s.openWebPage = [this] (const juce::String& address) { pages.push_back (address); };
        // The menu is copied and can be inspected later; the target is a bare pointer, valid only
        // as long as that component lives.
        s.showMenu = [this] (const juce::PopupMenu& menu, juce::Component* target) { menus.push_back ({ menu, target }); };
        return s;
    }

    /** Answers the one open question and forgets it. */
    void answer (bool okay)
    {
        // A failed ASSERT only leaves this method, so the calling test carries on without an
        // answer given.
        ASSERT_EQ (questions.size(), 1u);
        // The callback is moved out and the list emptied before the call, so a follow-up question
        // asked from inside it is kept as the new open one.
        auto a = std::move (questions.back().answer);
        questions.clear();
        a (okay);
    }

    /** Gives the one open chooser its result and forgets it. */
    void choose (const juce::File& file)
    {
        ASSERT_EQ (choosers.size(), 1u);
        auto c = std::move (choosers.back().chosen);
        choosers.clear();
        c (file);
    }
};

/** One menu entry, flattened: submenu entries carry their path ("Drums/Kick"). */
struct MenuRow
{
    juce::String path;
    bool enabled = false, ticked = false, header = false, submenu = false;
    juce::Colour colour;

    bool operator== (const MenuRow& o) const
    {
        return path == o.path && enabled == o.enabled && ticked == o.ticked && header == o.header && submenu == o.submenu
            && colour == o.colour;
    }
};

// Used by gtest to print mismatches: a disabled submenu "Drums" appears as "Drums [disabled]
// [submenu]".
inline std::ostream& operator<< (std::ostream& s, const MenuRow& r)
{
    return s << r.path << (r.enabled ? "" : " [disabled]") << (r.ticked ? " [ticked]" : "") << (r.header ? " [header]" : "")
             << (r.submenu ? " [submenu]" : "") << (r.colour.isTransparent() ? "" : " " + r.colour.toDisplayString (true));
}

inline void addRows (const juce::PopupMenu& menu, const juce::String& prefix, std::vector<MenuRow>& rows)
{
    // The iterator stays on one level by default. Recursing by hand puts each submenu's rows right
    // after its own row and gives them its text as prefix.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        rows.push_back ({ prefix + item.text, item.isEnabled, item.isTicked, item.isSectionHeader, item.subMenu != nullptr, item.colour });
        if (item.subMenu != nullptr)
            addRows (*item.subMenu, prefix + item.text + "/", rows);
    }
}

inline std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuRow> rows;
    addRows (menu, {}, rows);
    return rows;
}

// Expected rows to compare with rowsOf(). Their colour is transparent, so a menu entry with a
// colour of its own does not equal them.
inline MenuRow item (const char* path, bool ticked = false) { return { path, true, ticked, false, false, {} }; }
inline MenuRow disabledItem (const char* path) { return { path, false, false, false, false, {} }; }
inline MenuRow header (const char* path) { return { path, true, false, true, false, {} }; }
inline MenuRow submenu (const char* path, bool enabled = true) { return { path, enabled, false, false, true, {} }; }

/** Runs the action of the entry at the path; fails when there is none. */
inline void choose (const juce::PopupMenu& menu, const juce::String& path)
{
    // "Drums/Kick" splits at 5 into "Drums" and, for the recursion, "Kick". An entry text must
    // therefore not contain a slash itself.
    const auto slash = path.indexOfChar ('/');
    const auto first = slash < 0 ? path : path.substring (0, slash);

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& entry = it.getItem();
        if (entry.text != first)
            continue;
        // The first entry with the matching text decides; a later one of the same name is not
        // tried.
        if (slash >= 0 && entry.subMenu != nullptr)
            return choose (*entry.subMenu, path.substring (slash + 1));
        ASSERT_TRUE (entry.action != nullptr) << path;
        ASSERT_TRUE (entry.isEnabled) << path;
        entry.action();
        return;
    }

    // After a recursion the path holds only the remaining part, so the message names "Kick", not
    // "Drums/Kick".
    FAIL() << "no menu entry " << path;
}

/** The real processor with its settings in a temporary folder, and the product's
    toolbar connected to it, its presets folder a second temporary folder and its
    desktop a fake. Nothing is shown. */
struct ToolbarFixture : ::testing::Test
{
    // The initialisers below read earlier members, so this order must stay: makeProcessor() needs
    // both folders, makeToolbar() the processor and the desktop.
    zov_test::TemporaryFolder settingsFolder { "quillon_toolbar_settings" };
    zov_test::TemporaryFolder presetsFolder { "quillon_toolbar_presets" };
    const juce::File presets = presetsFolder.get();
    std::unique_ptr<QuillonAudioProcessor> processor = makeProcessor();
    FakeDesktop desktop;
    std::unique_ptr<QbxToolbar> toolbar = makeToolbar();

    std::unique_ptr<QuillonAudioProcessor> makeProcessor()
    {
        auto p = std::make_unique<QuillonAudioProcessor> (settingsFolder.get());
        // Stored before a toolbar is built, so the presets folder is already in the settings when
        // the toolbar gets them.
        p->settings.getUserSettings()->setValue (zov::PresetFolder::settingsKey, presets.getFullPathName());
        return p;
    }

    std::unique_ptr<QbxToolbar> makeToolbar()
    {
        auto t = std::make_unique<QbxToolbar> (processor->parameters, processor->settings, "Quillon", juce::String(), true);
        // Set before connect(), so that requests made from then on reach the fake.
        t->setServices (desktop.services());
        t->zoomOffset = 0;
        QbxToolbarSetup::connect (*t, *processor);
        t->setSize (750, 70);
        return t;
    }

    // The toolbar goes first because it was built on the processor's parameters and settings.
    void TearDown() override
    {
        toolbar.reset();
        processor.reset();
    }

    juce::MemoryBlock state() const
    {
        juce::MemoryBlock data;
        processor->getStateInformation (data);
        return data;
    }

    float value (const juce::String& id) const { return processor->parameters.getRawParameterValue (id)->load(); }

    // Takes the value in the parameter's own units and normalises it, since the host notification
    // expects 0 to 1.
    void set (const juce::String& id, float plainValue)
    {
        auto* p = processor->parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    juce::File write (const juce::String& relativePath, const juce::MemoryBlock& data) const
    {
        const auto file = presets.getChildFile (relativePath);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        return file;
    }

    // A missing file gives an empty block, the same as an empty file.
    static juce::MemoryBlock contentOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    juce::String label() const { return toolbar->presetNameLabel.getText(); }
};
} // namespace toolbar_test
