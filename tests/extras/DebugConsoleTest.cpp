/*
 * Tests the debug console from the posting call to the visible log, with real settings files in a
 * temporary folder. Data::post() queues a flag and a text; drainEntries() moves what waits into a
 * bounded history and sends the texts whose flags are on to textSink; resendHistory() filters that
 * history afresh. DebugDataTest holds the reference that keeps the shared Data instance alive, so
 * dropping it ends the instance and saves its flags. DebugInterfaceTest adds a console, whose
 * menus, buttons and layout are driven by direct calls.
 */
#include <zov_tools/include_zov_tools.h>
#include <gtest/gtest.h>

#include "../rendering/StandInWindow.h"
#include "../support/TemporaryFolder.h"

#include <thread>

using zov::Debug::Data;

namespace
{
// Both ends are included, so numberedLines (0, 2) gives "m0\nm1\nm2\n". A first above last gives
// an empty text.
juce::String numberedLines (int first, int last)
{
    juce::String text;

    for (int i = first; i <= last; ++i)
        text << "m" << i << "\n";

    return text;
}

// Saved flags as the settings object reads them back: decoded name -> value.
std::map<juce::String, juce::String> savedFlags (const juce::File& folder, const juce::String& section)
{
    // A second settings object on the same folder reads what is on disk, so flags that Data holds
    // but has not saved do not show up here.
    zov::ZOVApplicationProperties reader (Data::settingsName, folder);
    std::map<juce::String, juce::String> result;

    if (auto xml = reader.getUserSettings()->getXmlValue (section))
    {
        EXPECT_EQ (xml->getTagName(), zov::Debug::encodeXmlName (section));

        for (int i = 0; i < xml->getNumAttributes(); ++i)
            result[zov::Debug::decodeXmlName (xml->getAttributeName (i))] = xml->getAttributeValue (i);
    }

    return result;
}

// The one instance, made on a temporary settings folder, with its text sink recorded.
struct DebugDataTest : ::testing::Test
{
    void SetUp() override
    {
        data = Data::getInstance (folder.get());
        ASSERT_NE (data, nullptr);
        // Stops the test before it can touch settings outside the temporary folder.
        ASSERT_TRUE (data->getProperties().getUserSettings()->getFile().isAChildOf (folder.get()));
        data->textSink = [this] (const juce::String& text) { sent.add (text); };
    }

    void post (const juce::String& flag, const juce::String& text)
    {
        ASSERT_TRUE (Data::post (flag, text));
    }

    juce::File settingsFile() const { return data->getProperties().getUserSettings()->getFile(); }

    // Declared before data so that it is destroyed after it: the destructor of Data may still
    // write its settings into this folder.
    zov_test::TemporaryFolder folder { "quillon_debug" };
    Data::Ptr data;
    juce::StringArray sent;
};
} // namespace

//==============================================================================
TEST_F (DebugDataTest, OneInstanceUntilTheLastReferenceGoes)
{
    // The temporary pointer made here is gone at the end of the statement, which leaves data as
    // the last reference.
    EXPECT_EQ (Data::getInstance().get(), data.get());
    EXPECT_TRUE (data->getDrainTimer().isTimerRunning());
    EXPECT_EQ (data->getDrainTimer().getTimerInterval(), Data::drainIntervalMilliseconds);

    data = nullptr;
    EXPECT_FALSE (Data::post ("Audio", "nobody listens"));
}

TEST_F (DebugDataTest, NewFlagIsShownAtOnceAndSwitchedOn)
{
    // No setFlag() call comes first: an unknown flag gets its entry, switched on, through the
    // message itself.
    post ("Audio", "first");
    data->drainEntries();

    EXPECT_EQ (sent.joinIntoString ("|"), "first\n");
    EXPECT_TRUE (data->isFlagOn ("Audio"));
}

TEST_F (DebugDataTest, DrainShowsOnlyFlagsThatAreOnButKeepsEveryEntry)
{
    // A flag set before its first message keeps that state; the automatic switching on is for
    // unknown names.
    data->setFlag ("Off", false);
    post ("Off", "hidden");
    post ("On", "shown");
    data->drainEntries();
    data->drainEntries(); // nothing waits: the sink still hears an empty text

    EXPECT_EQ (sent, juce::StringArray ({ "shown\n", "" }));

    data->setFlag ("Off", true);
    // Applies the flags as they are now to entries drained earlier. This is the third sink call,
    // hence sent[2], and the hidden text returns in its posted place.
    data->resendHistory();
    EXPECT_EQ (sent[2], "hidden\nshown\n");
}

TEST_F (DebugDataTest, HistoryKeepsTheLast1024OldestFirst)
{
    for (int i = 0; i < 1030; ++i)
        post ("Flag", "m" + juce::String (i));

    // A single drain passes on all 1030 texts, more than the history holds. With a capacity of
    // 1024 the history then starts at m6, since 1030 - 1024 = 6.
    data->drainEntries();
    data->resendHistory();

    EXPECT_EQ (sent[0], numberedLines (0, 1029));
    EXPECT_EQ (sent[1], numberedLines (1030 - Data::capacity, 1029));
}

TEST_F (DebugDataTest, FullQueueRefusesUntilDrained)
{
    // The queue takes one entry less than twice the capacity, 2047 for a capacity of 1024. That
    // bounds what can be posted between two drains.
    const auto waiting = 2 * Data::capacity - 1;

    for (int i = 0; i < waiting; ++i)
        post ("Flag", "m" + juce::String (i));

    EXPECT_FALSE (Data::post ("Flag", "one too many"));

    data->drainEntries();
    EXPECT_TRUE (Data::post ("Flag", "room again"));
}

TEST_F (DebugDataTest, MessagesFromAnotherThreadArriveInOrder)
{
    constexpr int count = 5000;

    std::thread producer ([]
    {
        // The counter moves on after a successful post alone. A refused message is tried again
        // with the same number, so a full queue causes neither a gap nor a change of order.
        for (int i = 0; i < count;)
        {
            if (Data::post ("Thread", "m" + juce::String (i)))
                ++i;
            else
                std::this_thread::yield();
        }
    });

    juce::String received;

    // How many drains are needed depends on thread timing, so the loop goes by the length
    // received. The sink runs inside drainEntries() on this thread, so sent needs no lock.
    while (received.length() < numberedLines (0, count - 1).length())
    {
        data->drainEntries();
        received << sent.joinIntoString ({});
        sent.clear();
        std::this_thread::yield();
    }

    producer.join();
    EXPECT_EQ (received, numberedLines (0, count - 1));
}

//==============================================================================
TEST_F (DebugDataTest, NothingIsWrittenWithoutASectionName)
{
    // sectionName is still empty here. saveFlags() answers false, and neither it nor the
    // destructor creates a file.
    data->setFlag ("Audio", true);

    EXPECT_FALSE (data->saveFlags());
    data = nullptr; // the destructor saves too
    EXPECT_EQ (folder.get().findChildFiles (juce::File::findFiles, true).size(), 0);
}

TEST_F (DebugDataTest, FlagsGoThroughTheSettingsObjectBesideItsOtherValues)
{
    // This goes into the same settings object that saveFlags() uses, so saving the flags must not
    // drop it.
    data->getProperties().getUserSettings()->setValue ("unrelated", 42);
    data->sectionName = "MyPlugin";
    data->setFlag ("Audio", true);
    data->setFlag ("GUI", false);

    ASSERT_TRUE (data->saveFlags());

    // On disk at once, in the settings file's own format, with the other value kept.
    zov::ZOVApplicationProperties reader (Data::settingsName, folder.get());
    EXPECT_EQ (reader.getUserSettings()->getIntValue ("unrelated"), 42);
    EXPECT_EQ (savedFlags (folder.get(), "MyPlugin"), (std::map<juce::String, juce::String> { { "Audio", "1" }, { "GUI", "0" } }));
}

TEST_F (DebugDataTest, DestructionSavesTheFlags)
{
    data->sectionName = "MyPlugin";
    post ("Late", "text");
    data->drainEntries();

    data = nullptr;
    EXPECT_EQ (savedFlags (folder.get(), "MyPlugin"), (std::map<juce::String, juce::String> { { "Late", "1" } }));
}

TEST_F (DebugDataTest, FlagNamesThatXmlRefusesAreStoredEncodedAndComeBackExactly)
{
    // The names cover a space, a leading digit, markup and quotes, a letter outside ASCII, text
    // that already looks like an escape, a control character and a leading dash. The last one
    // needs no encoding.
    const juce::StringArray names { "Audio Thread", "1st", "a<b>&\"c\"", "Größe", "_x0041_", "tab\there", "-dash", "ok_name.v2" };
    data->sectionName = "My Plug-in 2";

    for (int i = 0; i < names.size(); ++i)
        data->setFlag (names[i], i % 2 == 0);

    ASSERT_TRUE (data->saveFlags());

    // The file stays a readable document whatever the names were.
    const auto doc = juce::parseXML (settingsFile());
    ASSERT_NE (doc, nullptr);
    // The entry carries the section name unencoded in an attribute value, where XML allows spaces.
    // The flags sit one level deeper, in a child element whose tag is the encoded name.
    const auto* section = doc->getChildByAttribute ("name", "My Plug-in 2");
    ASSERT_NE (section, nullptr);
    ASSERT_NE (section->getFirstChildElement(), nullptr);

    for (int i = 0; i < section->getFirstChildElement()->getNumAttributes(); ++i)
        EXPECT_TRUE (juce::XmlElement::isValidXmlName (section->getFirstChildElement()->getAttributeName (i)));

    const auto saved = savedFlags (folder.get(), "My Plug-in 2");
    // Two names encoded to the same attribute would leave fewer entries than names, so the count
    // is checked before the values.
    ASSERT_EQ ((int) saved.size(), names.size());

    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ (saved.at (names[i]), i % 2 == 0 ? "1" : "0") << names[i];
}

TEST (DebugXmlNameCodec, EncodesOnlyWhatXmlCannotTakeAndDecodesExactly)
{
    struct Case { const char* text; const char* name; };

    // An escape is _x, four hex digits and a closing underscore. A digit or dot is fine inside a
    // name but not at its start, so the 1 of "1st" becomes _x0031_ while the 2 of "v2" stays. In
    // "_x002 _" the space breaks the pattern, so the first underscore is kept and just the space
    // turns into _x0020_.
    const Case cases[] = {
        { "Audio", "Audio" },
        { "ok_name.v2-b", "ok_name.v2-b" },
        { "Audio Thread", "Audio_x0020_Thread" },
        { "1st", "_x0031_st" },
        { ".hidden", "_x002E_hidden" },
        { "a:b", "a_x003A_b" },
        { "_x0041_", "_x005F_x0041_" },  // looks like an escape: its underscore is encoded
        { "a_xAB_", "a_xAB_" },          // too short to look like one
        { "_x002 _", "_x002_x0020__" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        const auto text = juce::String::fromUTF8 (c.text);
        EXPECT_EQ (zov::Debug::encodeXmlName (text), c.name) << c.text;
        EXPECT_EQ (zov::Debug::decodeXmlName (c.name), text) << c.text;
    }

    // The second text starts with a four-byte UTF-8 character, whose code point needs more than
    // four hex digits. These texts are checked by the form of the name and the way back, not by an
    // exact spelling.
    for (const auto* utf8 : { "Größe", "\xf0\x9f\x8e\x9b knob", "x\xc2\xb7y" })
    {
        const auto text = juce::String::fromUTF8 (utf8);
        const auto name = zov::Debug::encodeXmlName (text);
        EXPECT_TRUE (juce::XmlElement::isValidXmlName (name)) << name;
        EXPECT_TRUE (name.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.")) << name;
        EXPECT_EQ (zov::Debug::decodeXmlName (name), text);
    }
}

TEST_F (DebugDataTest, AnUnreadableSettingsFileIsReplacedByAGoodOne)
{
    data->sectionName = "MyPlugin";
    // The path is taken before closeFiles(), because settingsFile() asks the settings object for
    // it. Once that is closed, the next access has to deal with the broken text on disk.
    const auto file = settingsFile();
    data->getProperties().closeFiles();

    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<not xml"));

    data->setFlag ("Audio", false);
    ASSERT_TRUE (data->saveFlags());
    EXPECT_EQ (savedFlags (folder.get(), "MyPlugin"), (std::map<juce::String, juce::String> { { "Audio", "0" } }));
}

//==============================================================================
namespace
{
struct DebugInterfaceTest : DebugDataTest
{
    void SetUp() override
    {
        DebugDataTest::SetUp();
        // Without a section name saveFlags() writes nothing, and the checks for flags saved by
        // menu choices would fail.
        data->sectionName = "Console";
        console = std::make_unique<zov::Debug::Interface> (&host);
    }

    // The console was given a pointer to host and works on Data, so it goes while both are still
    // there.
    void TearDown() override { console.reset(); }

    // The menu's entries as text: "[x] name" for ticked items, "---" for separators.
    juce::StringArray menuEntries (const juce::PopupMenu& menu) const
    {
        juce::StringArray entries;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            entries.add (item.isSeparator ? "---" : (item.isTicked ? "[x] " : "[ ] ") + item.text);
        }

        return entries;
    }

    // Runs an item's action directly, without showing the menu, and stops at the first item with
    // that text. A missing item fails the test.
    void choose (const juce::PopupMenu& menu, const juce::String& text) const
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            if (it.getItem().text == text)
            {
                ASSERT_NE (it.getItem().action, nullptr);
                it.getItem().action();
                return;
            }
        }

        FAIL() << "no item " << text;
    }

    void postAndDrain (std::initializer_list<std::pair<const char*, const char*>> messages)
    {
        for (const auto& [flag, text] : messages)
            post (flag, text);

        data->drainEntries();
    }

    juce::Component host;
    std::unique_ptr<zov::Debug::Interface> console;
};
} // namespace

TEST_F (DebugInterfaceTest, ShowsTheHistoryWhenBuiltAndNewMessagesAfter)
{
    // The message has to arrive while no console exists; data keeps the history alive until the
    // next one is built.
    console.reset();
    postAndDrain ({ { "A", "before" } });

    console = std::make_unique<zov::Debug::Interface> (&host);
    EXPECT_EQ (console->log.getText(), "before\n");

    // Moves the caret off the end, so text inserted at the caret instead of appended would fail
    // the check.
    console->log.setCaretPosition (0);
    postAndDrain ({ { "A", "after" } });
    EXPECT_EQ (console->log.getText(), "before\nafter\n");

    console->clearButton.onClick();
    EXPECT_TRUE (console->log.isEmpty());
}

TEST_F (DebugInterfaceTest, FlagsMenuListsFlagsInNameOrderTickedWhenOn)
{
    // Posted as B then A but listed by name. C has had no message and appears because setFlag()
    // alone creates it.
    postAndDrain ({ { "B", "b1" }, { "A", "a1" } });
    data->setFlag ("C", false);

    EXPECT_EQ (menuEntries (console->buildFlagsMenu()),
               juce::StringArray ({ "[x] A", "[x] B", "[ ] C", "---", "[ ] Clear all flags", "[ ] Enable all flags" }));
}

TEST_F (DebugInterfaceTest, TogglingAFlagRefiltersTheLogAndSavesIt)
{
    // A's messages surround B's, so switching A on again shows that the log is rebuilt in posted
    // order, not grouped by flag.
    postAndDrain ({ { "A", "a1" }, { "B", "b1" }, { "A", "a2" } });

    choose (console->buildFlagsMenu(), "A");

    EXPECT_EQ (console->log.getText(), "b1\n");
    EXPECT_EQ (savedFlags (folder.get(), "Console"), (std::map<juce::String, juce::String> { { "A", "0" }, { "B", "1" } }));

    choose (console->buildFlagsMenu(), "A");
    EXPECT_EQ (console->log.getText(), "a1\nb1\na2\n");
}

TEST_F (DebugInterfaceTest, ClearAllAndEnableAllFlags)
{
    postAndDrain ({ { "A", "a1" }, { "B", "b1" } });

    // This empties the view, not the history, which is why enabling the flags brings both lines
    // back.
    choose (console->buildFlagsMenu(), "Clear all flags");
    EXPECT_TRUE (console->log.isEmpty());
    EXPECT_EQ (savedFlags (folder.get(), "Console"), (std::map<juce::String, juce::String> { { "A", "0" }, { "B", "0" } }));

    choose (console->buildFlagsMenu(), "Enable all flags");
    EXPECT_EQ (console->log.getText(), "a1\nb1\n");
    EXPECT_EQ (savedFlags (folder.get(), "Console"), (std::map<juce::String, juce::String> { { "A", "1" }, { "B", "1" } }));
}

TEST_F (DebugInterfaceTest, MenuActionsOutliveTheConsole)
{
    postAndDrain ({ { "A", "a1" } });
    const auto menu = console->buildFlagsMenu();
    console.reset();

    // A starts on, so the false at the end shows two things: the first action still reached Data,
    // while the second changed nothing once the console was gone.
    choose (menu, "A");
    choose (menu, "Enable all flags");
    EXPECT_FALSE (data->isFlagOn ("A"));
}

TEST_F (DebugInterfaceTest, Layout)
{
    struct Case
    {
        int w, h, controls;
        juce::Rectangle<int> flags, hold, clear, onTop, panel, logArea;
    };

    const juce::Rectangle<int> untouched;
    // Three buttons take 50, 65 and 65 pixels from the left, each cut to what is left: at width
    // 150 the clear button gets 150 - 50 - 65 = 35. The right button is measured against the whole
    // width, so it overlaps them in a narrow window. Five controls make a panel of 225 pixels
    // below the first 150; at height 300 just 150 remain, and the log gets none.
    const Case cases[] = {
        { 400, 600, 0, { 0, 0, 50, 25 }, { 50, 0, 65, 25 }, { 115, 0, 65, 25 }, { 325, 0, 75, 25 }, untouched, { 0, 150, 400, 450 } },
        { 40, 300, 0, { 0, 0, 40, 25 }, { 40, 0, 0, 25 }, { 40, 0, 0, 25 }, { 0, 0, 40, 25 }, untouched, { 0, 150, 40, 150 } },
        { 150, 20, 0, { 0, 0, 50, 20 }, { 50, 0, 65, 20 }, { 115, 0, 35, 20 }, { 75, 0, 75, 20 }, untouched, { 0, 150, 150, 0 } },
        { 400, 600, 5, { 0, 0, 50, 25 }, { 50, 0, 65, 25 }, { 115, 0, 65, 25 }, { 325, 0, 75, 25 }, { 0, 150, 400, 225 }, { 0, 375, 400, 225 } },
        { 400, 300, 5, { 0, 0, 50, 25 }, { 50, 0, 65, 25 }, { 115, 0, 65, 25 }, { 325, 0, 75, 25 }, { 0, 150, 400, 150 }, { 0, 300, 400, 0 } },
    };

    for (const auto& c : cases)
    {
        // Fixture and console both let go before a new instance is made, so the controls of one
        // case do not carry over into the next.
        data = nullptr;
        console.reset();
        data = Data::getInstance (folder.get());

        for (int i = 0; i < c.controls; ++i)
            data->getControls().add (std::make_unique<juce::Component>());

        console = std::make_unique<zov::Debug::Interface> (&host);
        console->setSize (c.w, c.h);

        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h) + ", controls " + juce::String (c.controls));
        EXPECT_EQ (console->flagsButton.getBounds(), c.flags);
        EXPECT_EQ (console->holdButton.getBounds(), c.hold);
        EXPECT_EQ (console->clearButton.getBounds(), c.clear);
        EXPECT_EQ (console->alwaysOnTopButton.getBounds(), c.onTop);
        EXPECT_EQ (console->topPanel->getBounds(), juce::Rectangle<int> (0, 25, c.w, 125));
        EXPECT_EQ (console->controlsPanel->getBounds(), c.panel);
        EXPECT_EQ (console->log.getBounds(), c.logArea);
    }
}

TEST_F (DebugInterfaceTest, ControlsAddedLaterJoinThePanelInRows)
{
    console->setSize (400, 600);

    for (int i = 0; i < 6; ++i)
        data->getControls().add (std::make_unique<juce::Component>());

    // The list tells its listeners asynchronously, so the pending message is delivered by hand
    // before the panel is looked at.
    data->getControls().dispatchPendingMessages();

    EXPECT_EQ (console->controlsPanel->getNumRows(), 2);
    EXPECT_EQ (console->controlsPanel->getNumChildComponents(), 6);
    // With four controls of 100 pixels to a row, index 5 is second in the second row: x is 100 and
    // y is 25 + 100. Two rows make the panel 25 + 2 * 100 = 225 high, which moves the log to 375.
    EXPECT_EQ (console->controlsPanel->getChildComponent (5)->getBounds(), juce::Rectangle<int> (100, 125, 100, 100));
    EXPECT_EQ (console->log.getY(), 150 + 225);
}

TEST_F (DebugInterfaceTest, ButtonsHoldTheScrollAndKeepTheHostOnTop)
{
    console->setSize (300, 300);
    const auto manyLines = numberedLines (0, 200);
    // The caret sits at the end of appended text, so a caret below the editor's height means the
    // log did not scroll along.
    const auto caretBelowTheLog = [this] { return console->log.getCaretRectangle().getY() > console->log.getHeight(); };

    console->appendToLog (manyLines);
    EXPECT_FALSE (caretBelowTheLog());

    // The toggle is set without a notification and the handler called by hand, so it runs once,
    // with the new state in place.
    console->holdButton.setToggleState (true, juce::dontSendNotification);
    console->holdButton.onClick();
    // Emptying the log brings the view back to the top; the lines added while held then run past
    // its 150 pixels.
    console->clearLog();
    console->appendToLog (manyLines);
    EXPECT_TRUE (caretBelowTheLog());

    console->alwaysOnTopButton.setToggleState (true, juce::dontSendNotification);
    console->alwaysOnTopButton.onClick();
    EXPECT_TRUE (host.isAlwaysOnTop());
}

TEST_F (DebugInterfaceTest, WindowHostsTheConsoleAndOnlyHidesWhenClosed)
{
    if (! zov_test::haveDisplay())
        GTEST_SKIP() << "needs an X display";

    console.reset();
    zov::Debug::ConsoleWindow window (false);

    EXPECT_EQ (window.getName(), "zov Debug");
    EXPECT_EQ (window.getContentComponent(), &window.getInterface());

    window.getInterface().alwaysOnTopButton.setToggleState (true, juce::dontSendNotification);
    // The window is the host of its own console, so it is the window that must come out on top.
    window.getInterface().updateAlwaysOnTop();
    EXPECT_TRUE (window.isAlwaysOnTop());

    window.setVisible (true);
    // Closing hides the window but keeps its console alive, so later messages still reach the log.
    window.closeButtonPressed();
    EXPECT_FALSE (window.isVisible());

    postAndDrain ({ { "A", "to the window" } });
    EXPECT_EQ (window.getInterface().log.getText(), "to the window\n");
}
