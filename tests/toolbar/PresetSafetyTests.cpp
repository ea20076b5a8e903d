/*
 * Drives the toolbar's preset loading and saving through awkward files: missing folders, damaged
 * documents, pipes, links, read-only files and folders with too many entries. A test puts files in
 * the presets folder, calls the toolbar directly, then compares the processor's serialised state,
 * the preset label and the messages collected by the fake desktop. State is compared whole, so
 * even a partly applied document shows up as a difference. The small helpers ahead of the tests
 * turn text into bytes, redirect the home folder and count notifications for as long as they are
 * in scope.
 */
#include "ToolbarTestSupport.h"

#include "../support/ChangeCounters.h"
#include "../support/MessageLoop.h"
#include "../support/SpecialFiles.h"

#include <cstdlib>

namespace
{
using namespace toolbar_test;
using PresetSafety = ToolbarFixture;

// The size is counted in UTF-8 bytes rather than characters and leaves out the terminating zero,
// so a file written from this block holds the text alone.
juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

// Writes the element back out as a whole document, so an edited tree can be fed to the processor
// as text again.
juce::String textOf (const juce::XmlElement& xml)
{
    juce::MemoryOutputStream out;
    xml.writeTo (out);
    return out.toString();
}

/** The desktop showed exactly one message, with this title and this part in its text. */
void expectOneMessage (const FakeDesktop& desktop, const char* title, const char* part)
{
    // A fatal check here leaves only this helper, not the calling test, but it does keep the next
    // lines from reading messages[0] in an empty list.
    ASSERT_EQ (desktop.messages.size(), 1u);
    EXPECT_EQ (desktop.messages[0].title, title);
    EXPECT_TRUE (desktop.messages[0].text.contains (part)) << desktop.messages[0].text;
}

/** Points HOME at another folder while it lives. */
struct ScopedHome
{
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the environment changes.
    explicit ScopedHome (const juce::File& home) : previous (std::getenv ("HOME"))
    {
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome() { ::setenv ("HOME", previous.toRawUTF8(), 1); }

    juce::String previous;
};

/** Every notification a restore can send: tree properties, the preset, parameters
    and the host. */
struct Notifications : juce::AudioProcessorListener
{
    explicit Notifications (QuillonAudioProcessor& p)
        : processor (p), tree (p.rootTree), preset (p.getPresetTree()), parameters (p.parameters)
    {
        // From here until the destructor the processor holds a pointer to this object, so an
        // instance must not outlive the processor it listens to.
        processor.addListener (this);
    }

    ~Notifications() override { processor.removeListener (this); }

    // Both host callbacks add to the same counter, since the tests ask only whether the host heard
    // anything at all.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++host; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++host; }

    // Zero means that none of the four sources sent anything. The sum does not tell which one did.
    int total() const { return tree.count + preset.count + parameters.count + host; }

    QuillonAudioProcessor& processor;
    zov_test::TreeChangeCount tree, preset;
    zov_test::ParameterChangeCount parameters;
    int host = 0;
};
} // namespace

TEST_F (PresetSafety, TheFirstSaveAsInAnEmptyHomeCreatesTheDefaultFolderAndTheMenuLoadsThePresetBack)
{
    zov_test::TemporaryFolder emptyHome ("quillon_empty_home");
    const ScopedHome home (emptyHome.get());
    // Without a stored folder the toolbar has to fall back to the default one below HOME. HOME is
    // redirected first and the toolbar built last, so that it starts out under both conditions.
    processor->settings.getUserSettings()->removeValue (zov::PresetFolder::settingsKey);
    toolbar = makeToolbar();

    const auto folder = emptyHome.get().getChildFile ("Documents/corvane/Quillon");
    set ("2_ratio", 7.0f);

    toolbar->savePresetAs();
    ASSERT_EQ (desktop.choosers.size(), 1u);
    EXPECT_EQ (desktop.choosers[0].request.initialLocation, folder) << "the chooser opens in the folder itself";
    EXPECT_TRUE (folder.isDirectory());
    // The chosen name has no extension. The save adds it, which is why the file read back below is
    // "My First.quillonpatch".
    desktop.choose (folder.getChildFile ("My First"));

    // The text after << is evaluated only when the check fails, so messages[0] is not read while
    // the list is empty.
    EXPECT_TRUE (desktop.messages.empty()) << desktop.messages[0].text;
    EXPECT_EQ (contentOf (folder.getChildFile ("My First.quillonpatch")), state());

    // Moves the ratio away from the saved 7 to 2, so that reading 7 after the menu choice can only
    // come from the file.
    set ("2_ratio", 2.0f);
    const auto menu = toolbar->buildPresetMenu();
    EXPECT_EQ (rowsOf (menu), (std::vector<MenuRow> { item ("My First") }));
    choose (menu, "My First");
    EXPECT_FLOAT_EQ (value ("2_ratio"), 7.0f);
    EXPECT_EQ (label(), "My First");
}

TEST_F (PresetSafety, AFolderThatCannotBeMadeIsReportedWithTheReason)
{
    // With a regular file named "plain" in place, no folder "plain/inner" can be created beneath
    // it, whatever the permissions are.
    write ("plain", bytesOf ("a file, not a folder"));
    toolbar->savePresetAs();
    desktop.choose (presets.getChildFile ("plain/inner/New"));

    expectOneMessage (desktop, "Save Failed", "folder could not be created");
}

//==============================================================================
// A document that would move the band selection, switch the limiter, turn a band's
// punch off, make its source INPUT and change a release: refused versions of it must
// change none of that, from the host's side or as a preset.
TEST_F (PresetSafety, ARefusedDocumentChangesNothingAndNotifiesNobodyFromTheHostOrAsAPreset)
{
    const auto previous = write ("Previous.quillonpatch", state());
    toolbar->loadPresetFile (previous);
    // Set after the load, so the live state differs from Previous.quillonpatch. A refused load
    // that fell back to the last preset would therefore be noticed too.
    set ("4_release", 300.0f);

    // Starts from the current state, so the document is complete and valid except for what is
    // edited on purpose.
    auto document = juce::parseXML (state().toString());
    auto* tree = document->getChildByName ("ROOT_TREE");
    tree->setAttribute ("CURRENT_BAND_INDEX", 3);
    tree->setAttribute ("LIMITER_STATE", 3);
    auto* band2 = tree->getChildByName ("BANDS")->getChildByName ("BAND_2");
    band2->setAttribute ("PUNCH_ENABLED", 0);
    band2->setAttribute ("DETECTOR_SOURCE", 2);
    const auto text = textOf (*document);
    // A text replacement that finds no match changes nothing and reports nothing. This check makes
    // sure that the replacement below, from 300 to 20, really happens.
    ASSERT_TRUE (text.contains ("id=\"4_release\" value=\"300.0\""));
    const auto changed = text.replace ("id=\"4_release\" value=\"300.0\"", "id=\"4_release\" value=\"20.0\"");

    // Parses a fresh copy for each call, so a case carries its own defect and none from the cases
    // before it.
    const auto edited = [&changed] (const std::function<void (juce::XmlElement&)>& edit)
    {
        auto xml = juce::parseXML (changed);
        edit (*xml);
        return textOf (*xml);
    };

    struct Case { const char* name; juce::String text; };

    // Each entry adds one defect to the changed document and otherwise keeps its valid edits. If
    // the reader applied values as it went and gave up at the defect, some would already be in
    // place, for example 4_release at 20 instead of 300. The truncated entry keeps the first two
    // thirds of the text, which leaves its elements unclosed.
    const std::vector<Case> refused {
        { "no parameter list", edited ([] (auto& x) { x.deleteAllChildElementsWithTagName ("Parameters"); }) },
        { "no tree", edited ([] (auto& x) { x.deleteAllChildElementsWithTagName ("ROOT_TREE"); }) },
        { "wrong root", edited ([] (auto& x) { x.setTagName ("OtherState"); }) },
        { "truncated", changed.substring (0, changed.length() * 2 / 3) },
        { "a parameter value that is text", changed.replace ("id=\"4_release\" value=\"20.0\"", "id=\"4_release\" value=\"slow\"") },
        { "a band index that is text", edited ([] (auto& x) { x.getChildByName ("ROOT_TREE")->setAttribute ("CURRENT_BAND_INDEX", "third"); }) },
        { "a switch that is text", edited ([] (auto& x)
          {
              x.getChildByName ("ROOT_TREE")->getChildByName ("BANDS")->getChildByName ("BAND_2")->setAttribute ("PUNCH_ENABLED", "sort of");
          }) },
    };

    // Taken once for all cases and never restored between them, so a change let through by one
    // case would also fail those that follow.
    const auto before = state();

    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);

        {
            // Listening starts just before the call and ends with the block, so the host attempt
            // and the preset attempt are counted separately.
            const Notifications heard (*processor);
            processor->setStateInformation (c.text.toRawUTF8(), (int) c.text.getNumBytesAsUTF8());
            EXPECT_EQ (state(), before) << "host";
            EXPECT_EQ (heard.total(), 0) << "host";
        }

        {
            // The helper below expects exactly one message, so the one left by the case before has
            // to go first.
            desktop.messages.clear();
            const auto file = write (juce::String (c.name) + ".quillonpatch", bytesOf (c.text));
            const Notifications heard (*processor);
            toolbar->loadPresetFile (file);
            EXPECT_EQ (state(), before) << "preset";
            EXPECT_EQ (heard.total(), 0) << "preset";
            expectOneMessage (desktop, "Invalid Save Data", "Save data could not be read!");
            // A refused file must not become the current preset either, so the label still names
            // the one loaded at the start.
            EXPECT_EQ (label(), "Previous");
        }
    }

    // The same document whole is taken, so the cases above did test something.
    processor->setStateInformation (changed.toRawUTF8(), (int) changed.getNumBytesAsUTF8());
    EXPECT_EQ ((int) processor->rootTree[currentBandIndexIdt], 3);
    EXPECT_FLOAT_EQ (value ("4_release"), 20.0f);
}

//==============================================================================
TEST_F (PresetSafety, SpecialFilesAreNeverListedAndOpeningOneNeverWaits)
{
    write ("Real.quillonpatch", state());
    const auto pipe = presets.getChildFile ("Pipe.quillonpatch");
    // Opening a pipe for reading normally waits until something opens it for writing, and nothing
    // here does. A loader that simply opened the file would hang.
    ASSERT_TRUE (zov_test::makeFifo (pipe));
    ASSERT_TRUE (zov_test::makeFifo (presets.getChildFile ("Old.xml")));
    ASSERT_TRUE (zov_test::makeSocketFile (presets.getChildFile ("Socket.quillonpatch")));
    // The link has a preset's extension but leads to a device that delivers zeros without end, so
    // reading it to the end would never finish.
    ASSERT_TRUE (zov_test::makeLink (juce::File ("/dev/zero"), presets.getChildFile ("Device.quillonpatch")));

    EXPECT_EQ (rowsOf (toolbar->buildPresetMenu()), (std::vector<MenuRow> { item ("Real") }));

    const auto before = state();

    for (const auto* name : { "Pipe.quillonpatch", "Old.xml", "Socket.quillonpatch", "Device.quillonpatch" })
    {
        SCOPED_TRACE (name);
        // Messages are cleared for each name, because one message per attempt is expected.
        desktop.messages.clear();
        const zov_test::PipeWatchdog watchdog (pipe, std::chrono::seconds (5));

        toolbar->loadPresetFile (presets.getChildFile (name));

        EXPECT_FALSE (watchdog.fired()) << "the message thread blocked";
        EXPECT_TRUE (desktop.questions.empty());
        expectOneMessage (desktop, "Preset Not Opened", "not a regular file");
        EXPECT_EQ (state(), before);
    }

    // Save over a pipe that is the current preset: refused at once, the pipe stays.
    desktop.messages.clear();
    // Assigned directly, because loading the pipe is refused, as the loop above has shown, and so
    // could not make it the current preset.
    toolbar->currentPresetFile = pipe;
    {
        const zov_test::PipeWatchdog watchdog (pipe, std::chrono::seconds (5));
        toolbar->savePreset();
        EXPECT_FALSE (watchdog.fired());
    }

    expectOneMessage (desktop, "Save Failed", "not a regular file");
    struct stat info {};
    // The file type is checked as well as the name, since a save that put a regular file in the
    // pipe's place would leave something of the same name there.
    ASSERT_EQ (::stat (pipe.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));
}

TEST_F (PresetSafety, SaveThroughAChainOfLinksWritesTheRealPresetAndKeepsTheLinks)
{
    // Begins as a bare root element, so it can equal the full state later only if the save has
    // reached this file.
    const auto real = write ("store/Real.quillonpatch", bytesOf ("<QuillonState/>"));
    ASSERT_TRUE (zov_test::makeLink (real, presets.getChildFile ("b")));
    // The chain runs from a.quillonpatch to b and from there to store/Real.quillonpatch, so
    // following a single link would end at another link.
    ASSERT_TRUE (zov_test::makeLink (presets.getChildFile ("b"), presets.getChildFile ("a.quillonpatch")));
    // This link names itself as its target, so following it never arrives at a file.
    ASSERT_TRUE (zov_test::makeLink (presets.getChildFile ("loop.quillonpatch"), presets.getChildFile ("loop.quillonpatch")));

    toolbar->currentPresetFile = presets.getChildFile ("a.quillonpatch");
    set ("3_gain", 4.0f);
    toolbar->savePreset();

    EXPECT_TRUE (desktop.messages.empty());
    EXPECT_EQ (contentOf (real), state());
    // Writing a new file over either name would turn that link into a regular file and cut it off
    // from the real preset.
    EXPECT_TRUE (presets.getChildFile ("b").isSymbolicLink());
    EXPECT_TRUE (presets.getChildFile ("a.quillonpatch").isSymbolicLink());

    toolbar->loadPresetFile (presets.getChildFile ("loop.quillonpatch"));
    expectOneMessage (desktop, "Preset Not Opened", "leads back to itself");
}

TEST_F (PresetSafety, AReadOnlyPresetIsRefusedWithAMessageAndLeftAsItWas)
{
    const auto file = write ("Factory.quillonpatch", state());
    toolbar->loadPresetFile (file);
    const auto old = contentOf (file);
    // Takes write permission away from everyone, the owner included.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);

    // Makes the live state differ from the file. Otherwise a save that went through would write
    // the same content and pass the comparison below.
    set ("1_threshold", -33.0f);
    toolbar->savePreset();

    expectOneMessage (desktop, "Save Failed", "read-only");
    EXPECT_EQ (contentOf (file), old);

    struct stat info {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // The mode is checked too, because a save could lift the protection or swap in a new file with
    // other permissions.
    EXPECT_EQ (info.st_mode & 0777, (mode_t) 0444);
}

//==============================================================================
TEST_F (PresetSafety, TheMenuIsSortedNaturallyWithFoldersFirst)
{
    // Written out of order and with mixed case. Plain text order would put "Preset 10" before
    // "preset 2", and capitals before small letters; the expected rows compare 2 with 10 as
    // numbers and ignore case.
    for (const auto* name : { "Preset 10", "preset 2", "Preset 1", "b/x", "A/y" })
        write (juce::String (name) + ".quillonpatch", state());

    EXPECT_EQ (rowsOf (toolbar->buildPresetMenu()),
               (std::vector<MenuRow> { submenu ("A"), item ("A/y"), submenu ("b"), item ("b/x"),
                                       item ("Preset 1"), item ("preset 2"), item ("Preset 10") }));
}

TEST_F (PresetSafety, AScanStoppedAtItsCapSaysSoInTheMenu)
{
    write ("A.quillonpatch", state());

    // These files have no extension and so are not presets, yet they count as entries. Together
    // with A.quillonpatch there is one more than the cap allows.
    for (int i = 0; i < zov::PresetScanner::maxEntries; ++i)
        ASSERT_TRUE (presets.getChildFile ("f" + juce::String (i)).create());

    const auto rows = rowsOf (toolbar->buildPresetMenu());
    // Calling back() on an empty vector is undefined, so the test stops here if there are no rows.
    ASSERT_FALSE (rows.empty());
    EXPECT_EQ (rows.back(), disabledItem (zov::PresetMenu::truncatedText().toRawUTF8()));
}

//==============================================================================
TEST_F (PresetSafety, TheCurrentPresetSurvivesReopeningTheEditorAndAHostSaveAndReload)
{
    set ("5_ratio", 3.0f);
    const auto file = write ("Lead.quillonpatch", state());
    toolbar->loadPresetFile (file);

    // Closing and reopening the editor builds a new toolbar on the same processor.
    toolbar = makeToolbar();
    EXPECT_EQ (label(), "Lead");
    EXPECT_EQ (toolbar->currentPresetFile, file);

    set ("5_ratio", 5.0f);
    toolbar->savePreset();
    EXPECT_TRUE (desktop.choosers.empty());
    EXPECT_EQ (contentOf (file), state());

    // The host saves the project and loads it into a new instance.
    const auto project = state();
    // The toolbar goes before the processor is replaced, because it was built on the old
    // processor's parameters and settings.
    toolbar.reset();
    processor = makeProcessor();
    processor->setStateInformation (project.getData(), (int) project.getSize());
    toolbar = makeToolbar();
    EXPECT_EQ (label(), "Lead");
    EXPECT_EQ (toolbar->currentPresetFile, file);
    // The path and name of the preset travel inside the state, and restoring them must give back
    // the same bytes that went in.
    EXPECT_EQ (state(), project);

    // A preset that has gone keeps its name shown; Save then asks for a file.
    ASSERT_TRUE (file.deleteFile());
    toolbar = makeToolbar();
    EXPECT_EQ (label(), "Lead");
    toolbar->savePreset();
    // The chooser need not be open when savePreset returns, so messages are pumped for up to two
    // seconds. Stopping on failure also protects the access to choosers[0] below.
    ASSERT_TRUE (zov_test::pumpMessagesUntil ([this] { return ! desktop.choosers.empty(); }, 2000));
    EXPECT_EQ (desktop.choosers[0].request.title, "Save Preset As");
    // Asking for a new place must not bring the deleted file back.
    EXPECT_FALSE (file.exists());
}
