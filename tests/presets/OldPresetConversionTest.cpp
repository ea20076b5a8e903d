/*
 * Converts old .xml presets to .quillonpatch inside a temporary folder and checks both the
 * returned result and what is left on disk. The tests go through convert, which builds a fresh
 * conversion for one file, confirms the path it plans to write and then runs it with a single
 * accepted root tag. The cases cover a clean conversion, foreign content, an occupied target with
 * and without permission to replace, and a write that cannot succeed.
 */
#include "PresetTestSupport.h"

namespace
{
using preset_test::bytesOf;
using preset_test::contentOf;
using Result = zov::OldPresetConversion::Result;

struct OldPresetConversionTest : preset_test::PresetFolderFixture
{
    // This root tag has to equal the accepted tag below, or the conversions would end in
    // notAccepted.
    const juce::String state { "<QuillonState><P v=\"1\"/></QuillonState>" };
    const juce::String tags { "QuillonState" };

    Result convert (const juce::File& oldFile, bool mayReplace)
    {
        zov::OldPresetConversion conversion (oldFile, naming);
        EXPECT_EQ (conversion.getNewFile(), oldFile.withFileExtension ("quillonpatch"));
        return conversion.run (tags, mayReplace);
    }
};
} // namespace

TEST_F (OldPresetConversionTest, ResavesTheBytesUnderTheNewExtensionThenRemovesTheOldFile)
{
    const auto old = write ("B.xml", state);
    EXPECT_EQ (convert (old, false), Result::converted);
    EXPECT_EQ (allFiles(), std::set<juce::String> { "B.quillonpatch" });
    EXPECT_EQ (contentOf (at ("B.quillonpatch")), bytesOf (state));
}

TEST_F (OldPresetConversionTest, AFileWithAForeignRootTagChangesNothing)
{
    write ("B.xml", "<Foreign/>");
    write ("C.xml", "not xml at all");
    EXPECT_EQ (convert (at ("B.xml"), true), Result::notAccepted);
    EXPECT_EQ (convert (at ("C.xml"), true), Result::notAccepted);
    EXPECT_EQ (allFiles(), (std::set<juce::String> { "B.xml", "C.xml" }));
}

TEST_F (OldPresetConversionTest, AnExistingDifferentPresetIsReplacedOnlyWhenAllowed)
{
    write ("B.xml", state);
    const auto existing = write ("B.quillonpatch", "<QuillonState/>");

    EXPECT_EQ (convert (at ("B.xml"), false), Result::targetExists);
    EXPECT_EQ (contentOf (existing), bytesOf ("<QuillonState/>"));
    EXPECT_TRUE (at ("B.xml").existsAsFile());

    EXPECT_EQ (convert (at ("B.xml"), true), Result::converted);
    EXPECT_EQ (contentOf (existing), bytesOf (state));
    EXPECT_FALSE (at ("B.xml").exists());
}

TEST_F (OldPresetConversionTest, AnExistingIdenticalPresetNeedsNoQuestion)
{
    // Both files hold the same bytes, so the run reports converted although mayReplace is false.
    write ("B.xml", state);
    write ("B.quillonpatch", state);
    EXPECT_EQ (convert (at ("B.xml"), false), Result::converted);
    EXPECT_EQ (allFiles(), std::set<juce::String> { "B.quillonpatch" });
}

TEST_F (OldPresetConversionTest, AFailedWriteKeepsTheOldFile)
{
    write ("B.xml", state);
    // A folder at the target path makes the write fail even though replacing is allowed.
    makeFolder ("B.quillonpatch");
    EXPECT_EQ (convert (at ("B.xml"), true), Result::writeFailed);
    EXPECT_EQ (contentOf (at ("B.xml")), bytesOf (state));
}
