/*
 * Checks the naming rules for preset files: the extension built from a plugin name, the
 * recognition of the current and the old format, and the file names and chooser patterns derived
 * from them. These tests work on paths only, so /presets does not have to exist.
 */
#include "PresetTestSupport.h"

using preset_test::extension;

TEST (PresetNaming, ExtensionIsTheTrimmedLowerCaseNameWithoutBlanksAndPatch)
{
    // "  Big Comp 2 " is trimmed, put in lower case and stripped of its inner blanks, giving
    // bigcomp2, and then patch is appended.
    struct Case { const char* pluginName; const char* extension; };
    for (const auto& c : { Case { "Quillon", "quillonpatch" }, Case { "  Big Comp 2 ", "bigcomp2patch" },
                           Case { "QUILLON", "quillonpatch" } })
        EXPECT_EQ (zov::PresetNaming::extensionFor (c.pluginName), c.extension) << c.pluginName;
}

TEST (PresetNaming, RecognisesBothFormatsIgnoringCase)
{
    const zov::PresetNaming naming (extension);
    const auto folder = juce::File ("/presets");

    // The dot counts: "notxml" and a bare "quillonpatch" have none and match neither format. A
    // name that ends in .saving-1f is not a preset either, although .quillonpatch occurs inside
    // it.
    struct Case { const char* name; bool current, old; };
    for (const auto& c : { Case { "A.quillonpatch", true, false }, Case { "A.QuillonPatch", true, false },
                           Case { "B.xml", false, true }, Case { "B.XML", false, true },
                           Case { "notxml", false, false }, Case { "A.quillonpatch.saving-1f", false, false },
                           Case { "A.patch", false, false }, Case { "quillonpatch", false, false } })
    {
        const auto file = folder.getChildFile (c.name);
        EXPECT_EQ (naming.isCurrentFormat (file), c.current) << c.name;
        EXPECT_EQ (naming.isOldFormat (file), c.old) << c.name;
        EXPECT_EQ (naming.isPresetFile (file), c.current || c.old) << c.name;
    }
}

TEST (PresetNaming, NamesFilesAndChooserPatterns)
{
    const zov::PresetNaming naming (extension);
    const auto folder = juce::File ("/presets");

    // "Lead.v2" must keep its .v2, so the extension is appended and not exchanged. One that is
    // already there in another case stays as typed.
    struct Case { const char* chosen; const char* saved; };
    for (const auto& c : { Case { "Lead", "Lead.quillonpatch" }, Case { "Lead.quillonpatch", "Lead.quillonpatch" },
                           Case { "Lead.QUILLONPATCH", "Lead.QUILLONPATCH" }, Case { "Lead.v2", "Lead.v2.quillonpatch" } })
        EXPECT_EQ (naming.withPresetExtension (folder.getChildFile (c.chosen)), folder.getChildFile (c.saved)) << c.chosen;

    EXPECT_EQ (naming.convertedFileFor (folder.getChildFile ("Old.xml")), folder.getChildFile ("Old.quillonpatch"));
    EXPECT_EQ (zov::PresetNaming::presetNameOf (folder.getChildFile ("Kick 2.quillonpatch")), "Kick 2");
    EXPECT_EQ (naming.chooserPatterns (true), "*.xml,*.quillonpatch");
    EXPECT_EQ (naming.chooserPatterns (false), "*.quillonpatch");
}
