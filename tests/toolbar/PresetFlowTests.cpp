/*
 * Runs the toolbar's preset saving and loading against real files in a presets folder, with the
 * desktop's dialogs replaced by recorded requests. A test starts an action, looks at the chooser,
 * question or message it led to, then plays the user through desktop.choose or desktop.answer,
 * which lets the action go on. The result is judged by the bytes on disk, the processor's state,
 * the name label and the current preset file. Many tests save a value, move the parameter away and
 * then load, because a load that did nothing would otherwise pass.
 */
#include "ToolbarTestSupport.h"

#include "../support/FileSizeLimit.h"
#include "../support/MessageLoop.h"

namespace
{
using namespace toolbar_test;
using PresetFlow = ToolbarFixture;

constexpr auto invalidTitle = "Invalid Save Data";
constexpr auto invalidText = "Save data could not be read!";
constexpr auto oldFormatTitle = "Old File Format";
constexpr auto oldFormatText = "This file type is an old format and possibly invalid. Would you like to resave the file "
                               "with the appropriate extension and attempt to load it?";

// Takes the text's bytes without a terminating zero, so that file contents can be compared
// exactly.
juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

// Turns XML text into the form JUCE's processors use for binary state, which puts a short header
// before the text. The input has to parse as XML, since the parsed result is used directly.
juce::MemoryBlock binaryFormOf (const juce::MemoryBlock& xmlState)
{
    const auto xml = juce::parseXML (xmlState.toString());
    juce::MemoryBlock data;
    juce::AudioProcessor::copyXmlToBinary (*xml, data);
    return data;
}
} // namespace

TEST_F (PresetFlow, SaveAsWritesExactlyTheStateBytesAndLoadingThemRestoresTheState)
{
    // Changes one parameter and one root tree property, so both kinds of state have to survive the
    // round trip.
    set ("2_ratio", 7.0f);
    processor->rootTree.setProperty (FUGModeIdt, true, nullptr);

    toolbar->savePresetAs();
    ASSERT_EQ (desktop.choosers.size(), 1u);
    EXPECT_EQ (desktop.choosers[0].request.title, "Save Preset As");
    EXPECT_EQ (desktop.choosers[0].request.patterns, "*.quillonpatch");
    EXPECT_EQ (desktop.choosers[0].request.initialLocation, presets);
    // Typed without an extension: Lead has to become Lead.quillonpatch.
    desktop.choose (presets.getChildFile ("Lead"));

    // The file holds the state as saved, which names the preset it was saved as.
    const auto file = presets.getChildFile ("Lead.quillonpatch");
    EXPECT_EQ (contentOf (file), state());
    EXPECT_EQ (label(), "Lead");
    EXPECT_EQ (toolbar->currentPresetFile, file);
    // Taken after the save, because saving puts the preset's name into the state.
    const auto asSaved = state();

    // Moves the parameter, the property and the label away from what was saved, so that each has
    // to be restored by the load.
    set ("2_ratio", 2.0f);
    processor->rootTree.setProperty (FUGModeIdt, false, nullptr);
    toolbar->presetNameLabel.setText ("Other", juce::dontSendNotification);

    toolbar->loadPresetFile (file);
    EXPECT_FLOAT_EQ (value ("2_ratio"), 7.0f);
    EXPECT_TRUE ((bool) processor->rootTree[FUGModeIdt]);
    EXPECT_EQ (state(), asSaved);
    EXPECT_EQ (label(), "Lead");
    EXPECT_TRUE (desktop.messages.empty());
}

TEST_F (PresetFlow, SaveRewritesTheCurrentPresetAndWithoutOneOpensSaveAs)
{
    toolbar->savePreset();
    EXPECT_TRUE (desktop.choosers.empty());   // posted like a click on Save As
    // The chooser opens from a posted message, so the loop has to run; the time limit makes a
    // missing chooser fail instead of hang.
    ASSERT_TRUE (zov_test::pumpMessagesUntil ([this] { return ! desktop.choosers.empty(); }, 2000));
    EXPECT_EQ (desktop.choosers[0].request.title, "Save Preset As");
    // This makes A the current preset, which is why the next save needs no chooser.
    desktop.choose (presets.getChildFile ("A.quillonpatch"));

    set ("1_threshold", -30.0f);
    toolbar->savePreset();
    EXPECT_TRUE (desktop.choosers.empty());
    EXPECT_EQ (contentOf (presets.getChildFile ("A.quillonpatch")), state());
}

TEST_F (PresetFlow, JucesBinaryXmlFormLoads)
{
    set ("3_attack", 40.0f);
    const auto file = write ("Binary.quillonpatch", binaryFormOf (state()));
    set ("3_attack", 10.0f);

    toolbar->loadPresetFile (file);
    EXPECT_FLOAT_EQ (value ("3_attack"), 40.0f);
    EXPECT_EQ (label(), "Binary");
    EXPECT_TRUE (desktop.messages.empty());
}

TEST_F (PresetFlow, DataTheProcessorDoesNotAcceptIsReportedAndChangesNothing)
{
    // Lists Foreign among the save data tags, so that the Foreign case below does not hinge on its
    // tag alone.
    processor->settings.getCommonSettings (true)->setValue (zov::saveDataTagIdt.toString(), "QuillonState,Foreign");

    juce::MemoryBlock noise (3000);
    // The fixed seed gives the same bytes in every run.
    juce::Random (3).fillBitsRandomly (noise.getData(), noise.getSize());
    const juce::File sparse = presets.getChildFile ("Huge.quillonpatch");
    ASSERT_TRUE (sparse.create());
    // Extends the file to one byte over the size limit without writing any content.
    std::filesystem::resize_file (zov::toStdPath (sparse), (std::uintmax_t) zov::PresetFileIO::maxPresetBytes + 1);

    const auto previous = write ("Previous.quillonpatch", state());
    toolbar->loadPresetFile (previous);
    // Changed after the load, so the state differs from Previous too. A reload of Previous would
    // show, and so would a partly applied case, whose release is 20 and not 300.
    set ("4_release", 300.0f);
    const auto before = state();

    struct Case { const char* name; juce::MemoryBlock data; };
    // Bare has the right root with nothing inside, and Broken leaves Parameters unclosed. Empty
    // and Huge carry no data here because their content is the file itself.
    for (const auto& c : { Case { "Noise", noise }, Case { "Empty", {} },
                           Case { "Foreign", bytesOf ("<Foreign><PARAM id=\"4_release\" value=\"20\"/></Foreign>") },
                           Case { "Bare", bytesOf ("<QuillonState></QuillonState>") },
                           Case { "Broken", bytesOf ("<QuillonState><Parameters><PARAM id=\"4_release\" value=\"20\"/></QuillonState>") },
                           Case { "Huge", {} } })
    {
        desktop.messages.clear();
        // Huge finds the oversized file made above and leaves it alone; Empty has no file yet, so
        // one of zero bytes is created.
        const auto file = c.data.isEmpty() ? presets.getChildFile (juce::String (c.name) + ".quillonpatch")
                                           : write (juce::String (c.name) + ".quillonpatch", c.data);
        if (! file.exists())
        {
            ASSERT_TRUE (file.create());
        }

        toolbar->loadPresetFile (file);

        ASSERT_EQ (desktop.messages.size(), 1u) << c.name;
        EXPECT_EQ (desktop.messages[0].title, invalidTitle) << c.name;
        EXPECT_EQ (desktop.messages[0].text, invalidText) << c.name;
        // A refused file must leave the state, the label and the current file as they were, not
        // just show the message.
        EXPECT_EQ (state(), before) << c.name;
        EXPECT_EQ (label(), "Previous") << c.name;
        EXPECT_EQ (toolbar->currentPresetFile, previous) << c.name;
    }
}

TEST_F (PresetFlow, OtherFilesAreIgnoredWithoutAMessage)
{
    const auto before = state();
    // Holds a valid state, so only its extension can be the reason to ignore it.
    const auto text = write ("notes.txt", state());
    const auto folder = presets.getChildFile ("Folder.quillonpatch");
    ASSERT_TRUE (folder.createDirectory());

    // Beside the text file: a folder with the preset extension, a path where nothing exists, and a
    // File without a path.
    for (const auto& file : { text, folder, presets.getChildFile ("missing.quillonpatch"), juce::File() })
        toolbar->loadPresetFile (file);

    EXPECT_TRUE (desktop.messages.empty());
    EXPECT_TRUE (desktop.questions.empty());
    EXPECT_EQ (state(), before);
    EXPECT_EQ (label(), "No Preset");
}

TEST_F (PresetFlow, ExtensionsInCapitalsLoad)
{
    set ("5_hold", 50.0f);
    const auto file = write ("Loud.QUILLONPATCH", state());
    set ("5_hold", 0.0f);

    toolbar->loadPresetFile (file);
    EXPECT_FLOAT_EQ (value ("5_hold"), 50.0f);
    EXPECT_EQ (label(), "Loud");
}

// A failed save must not cost the user the preset that was already on disk.
TEST_F (PresetFlow, ASaveThatFailsPartWayLeavesThePresetByteIdenticalAndIsReported)
{
    const auto file = write ("Keep.quillonpatch", state());
    toolbar->loadPresetFile (file);
    const auto old = contentOf (file);
    // Differs from the file's name Keep, so a failed save that still updated the label would be
    // noticed.
    toolbar->presetNameLabel.setText ("Shown", juce::dontSendNotification);

    // Sets the five thresholds to -39 up to -35, so the state to be written differs from the file.
    for (int i = 1; i <= 5; ++i)
        set (juce::String (i) + "_threshold", -40.0f + (float) i);

    {
        // Half the old size lets the write begin but not finish. The limit ends with this block,
        // before the checks.
        const zov_test::FileSizeLimit limit ((rlim_t) old.getSize() / 2);
        toolbar->savePreset();
    }

    EXPECT_EQ (contentOf (file), old);
    // The search includes subfolders, so a partly written temporary file left behind would count
    // as a second one.
    EXPECT_EQ (presets.findChildFiles (juce::File::findFiles, true, "*").size(), 1);
    ASSERT_EQ (desktop.messages.size(), 1u);
    EXPECT_EQ (desktop.messages[0].title, "Save Failed");
    EXPECT_TRUE (desktop.messages[0].text.contains (file.getFullPathName()));
    EXPECT_EQ (label(), "Shown");
}

TEST_F (PresetFlow, AFailedSaveAsChangesNeitherNameNorCurrentFile)
{
    const auto current = write ("Current.quillonpatch", state());
    toolbar->loadPresetFile (current);
    // A regular file stands where plain/New needs a folder, so the save cannot succeed whatever
    // the user's permissions are.
    write ("plain", bytesOf ("a file, not a folder"));

    toolbar->savePresetAs();
    desktop.choose (presets.getChildFile ("plain/New"));

    ASSERT_EQ (desktop.messages.size(), 1u);
    EXPECT_EQ (desktop.messages[0].title, "Save Failed");
    EXPECT_EQ (label(), "Current");
    EXPECT_EQ (toolbar->currentPresetFile, current);
}

TEST_F (PresetFlow, SaveWithoutStateToWriteKeepsThePreset)
{
    const auto file = write ("Keep.quillonpatch", state());
    toolbar->loadPresetFile (file);
    // Leaves the toolbar with no source of state to save. It has to report that rather than empty
    // the existing file.
    toolbar->getStateCallback = nullptr;
    const auto before = contentOf (file);

    toolbar->savePreset();
    EXPECT_EQ (contentOf (file), before);
    ASSERT_EQ (desktop.messages.size(), 1u);
    EXPECT_EQ (desktop.messages[0].title, "Save Failed");
}

TEST_F (PresetFlow, SaveAsAsksBeforeReplacingAnExistingPreset)
{
    const auto existing = write ("Taken.quillonpatch", bytesOf ("<QuillonState/>"));
    set ("1_gain", 6.0f);

    // Both spellings lead to the same file, so the question must come whether or not the extension
    // was typed.
    for (const auto& typed : { "Taken", "Taken.quillonpatch" })
    {
        toolbar->savePresetAs();
        desktop.choose (presets.getChildFile (typed));
        // One question in the second round too: the answer to the first has taken it off the list.
        ASSERT_EQ (desktop.questions.size(), 1u) << typed;
        EXPECT_EQ (desktop.questions[0].title, "Replace Preset");
        EXPECT_TRUE (desktop.questions[0].text.contains ("\"Taken\""));
        desktop.answer (false);
        EXPECT_EQ (contentOf (existing), bytesOf ("<QuillonState/>")) << typed;
        EXPECT_EQ (label(), "No Preset") << typed;
    }

    // The same choice a third time, now answered with yes, so the file, label and current preset
    // all change.
    toolbar->savePresetAs();
    desktop.choose (presets.getChildFile ("Taken"));
    desktop.answer (true);
    EXPECT_EQ (contentOf (existing), state());
    EXPECT_EQ (label(), "Taken");
    EXPECT_EQ (toolbar->currentPresetFile, existing);
}

TEST_F (PresetFlow, ACancelledChooserChangesNothing)
{
    toolbar->savePresetAs();
    // An empty choice stands for a chooser closed without picking a file.
    desktop.choose ({});
    toolbar->openLoadDialog();
    desktop.choose ({});

    // Looks for folders as well as files, so nothing at all may have been created.
    EXPECT_TRUE (presets.findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());
    EXPECT_TRUE (desktop.messages.empty());
    EXPECT_EQ (label(), "No Preset");
}

TEST_F (PresetFlow, LoadDialogOffersBothFormatsFromThePresetsFolderAndLoadsTheChoice)
{
    set ("2_punch", 20.0f);
    const auto file = write ("Chosen.quillonpatch", state());
    // Moves the value from 20 to 0, so the 20 expected below can only come from the chosen file.
    set ("2_punch", 0.0f);

    toolbar->openLoadDialog();
    ASSERT_EQ (desktop.choosers.size(), 1u);
    EXPECT_EQ (desktop.choosers[0].request.title, "Load Preset");
    EXPECT_EQ (desktop.choosers[0].request.patterns, "*.xml,*.quillonpatch");
    EXPECT_EQ (desktop.choosers[0].request.initialLocation, presets);
    desktop.choose (file);

    EXPECT_FLOAT_EQ (value ("2_punch"), 20.0f);
    EXPECT_EQ (label(), "Chosen");
}

//==============================================================================
TEST_F (PresetFlow, OldFormatOkayConvertsTheFileAndLoadsIt)
{
    set ("1_ratio", 4.0f);
    const auto saved = state();
    const auto old = write ("Vintage.xml", saved);
    set ("1_ratio", 1.0f);

    toolbar->loadPresetFile (old);
    ASSERT_EQ (desktop.questions.size(), 1u);
    EXPECT_EQ (desktop.questions[0].title, oldFormatTitle);
    EXPECT_EQ (desktop.questions[0].text, oldFormatText);
    desktop.answer (true);

    const auto converted = presets.getChildFile ("Vintage.quillonpatch");
    // Compared with the bytes taken before the conversion: the content goes over unchanged, only
    // under the new extension.
    EXPECT_EQ (contentOf (converted), saved);
    EXPECT_FALSE (old.exists());
    EXPECT_FLOAT_EQ (value ("1_ratio"), 4.0f);
    EXPECT_EQ (label(), "Vintage");
    EXPECT_EQ (toolbar->currentPresetFile, converted);
}

TEST_F (PresetFlow, OldFormatCancelChangesNothing)
{
    const auto before = state();
    set ("1_ratio", 4.0f);
    const auto oldBytes = state();
    const auto old = write ("Vintage.xml", oldBytes);
    // Puts the processor back to its first state while the old file holds a ratio of 4, so loading
    // it in spite of the cancel would show.
    processor->setStateInformation (before.getData(), (int) before.getSize());

    toolbar->loadPresetFile (old);
    desktop.answer (false);

    EXPECT_EQ (contentOf (old), oldBytes);
    EXPECT_FALSE (presets.getChildFile ("Vintage.quillonpatch").exists());
    EXPECT_EQ (state(), before);
    EXPECT_EQ (label(), "No Preset");
}

TEST_F (PresetFlow, OldFormatWithAForeignTagIsReportedBeforeAnythingIsRenamed)
{
    const auto old = write ("Foreign.xml", bytesOf ("<Foreign/>"));

    toolbar->loadPresetFile (old);
    // Agrees to the conversion, so it is the foreign tag that stops it. The old file has to keep
    // its name and bytes.
    desktop.answer (true);

    ASSERT_EQ (desktop.messages.size(), 1u);
    EXPECT_EQ (desktop.messages[0].title, invalidTitle);
    EXPECT_EQ (contentOf (old), bytesOf ("<Foreign/>"));
    EXPECT_FALSE (presets.getChildFile ("Foreign.quillonpatch").exists());
}

TEST_F (PresetFlow, OldFormatNeverReplacesAnExistingPresetSilently)
{
    const auto oldBytes = state();
    const auto old = write ("Vintage.xml", oldBytes);
    const auto existing = write ("Vintage.quillonpatch", bytesOf ("<QuillonState/>"));

    toolbar->loadPresetFile (old);
    desktop.answer (true);
    // Agreeing to the conversion leads to a second question, because the target name is taken. The
    // first is already off the list.
    ASSERT_EQ (desktop.questions.size(), 1u);
    EXPECT_EQ (desktop.questions[0].title, "Replace Preset");
    desktop.answer (false);

    EXPECT_EQ (contentOf (existing), bytesOf ("<QuillonState/>"));
    // Refusing the replacement ends the whole conversion, so the old file stays as well.
    EXPECT_TRUE (old.existsAsFile());

    toolbar->loadPresetFile (old);
    // The first yes accepts the conversion, the second the replacement; only then do the old bytes
    // take over the existing file.
    desktop.answer (true);
    desktop.answer (true);
    EXPECT_EQ (contentOf (existing), oldBytes);
    EXPECT_FALSE (old.exists());
}

TEST_F (PresetFlow, AnAnswerAfterTheToolbarIsGoneDoesNothing)
{
    const auto old = write ("Vintage.xml", state());
    toolbar->loadPresetFile (old);
    ASSERT_EQ (desktop.questions.size(), 1u);

    // Destroys the toolbar while its question is still open. The answer must find it gone and
    // touch neither the toolbar nor the files.
    toolbar.reset();
    desktop.answer (true);

    EXPECT_TRUE (old.existsAsFile());
    EXPECT_FALSE (presets.getChildFile ("Vintage.quillonpatch").exists());
}

//==============================================================================
TEST_F (PresetFlow, WithoutASetStateCallbackAPresetOfTheParameterStoresOwnStateLoads)
{
    // The parameter store's own XML has Parameters as its root, so that has to be the accepted tag
    // here.
    processor->settings.getCommonSettings (true)->setValue (zov::saveDataTagIdt.toString(), "Parameters");
    // With no callback to take the state, the toolbar has to hand it to the parameter store
    // itself.
    toolbar->setStateCallback = nullptr;

    set ("3_ratio", 9.0f);
    // Taken from the store directly, so the file lacks the outer root that the processor's full
    // state has.
    const auto xml = processor->parameters.copyState().createXml();
    const auto file = write ("Params.quillonpatch", bytesOf (xml->toString()));
    set ("3_ratio", 1.0f);

    toolbar->loadPresetFile (file);
    EXPECT_FLOAT_EQ (value ("3_ratio"), 9.0f);
    EXPECT_EQ (label(), "Params");
}

TEST_F (PresetFlow, APresetTreeReceivesTheNameAndFileAndTheLabelFollowsIt)
{
    juce::ValueTree tree ("PRESET");
    tree.setProperty (zov::currentPresetNameIdt, "Kept", nullptr);
    // The tree already has a name, which the label has to take over at once, without waiting for a
    // change.
    toolbar->setPresetTree (tree);
    EXPECT_EQ (label(), "Kept");

    const auto file = write ("Tree.quillonpatch", state());
    toolbar->loadPresetFile (file);
    // Value trees share their data, so what the toolbar writes can be read through the test's own
    // handle.
    EXPECT_EQ (tree[zov::currentPresetNameIdt].toString(), "Tree");
    EXPECT_EQ (tree[zov::currentPresetFileLocationIdt].toString(), file.getFullPathName());
    EXPECT_EQ (label(), "Tree");
    EXPECT_EQ (toolbar->currentPresetFile, file);

    // Changed from outside the toolbar: the label has to follow the tree, and without a name it
    // falls back to its placeholder.
    tree.setProperty (zov::currentPresetNameIdt, juce::String(), nullptr);
    EXPECT_EQ (label(), "No Preset");
}
