#include "ArtworkSheet.h"

#include <gtest/gtest.h>

#include "../support/BuildFolder.h"

// Saves what the artwork looks like in the editor at 100 % and 150 % zoom (the
// editor's content is the design grid times 0.8, times the zoom), for a person to judge.
TEST (ArtworkScreenshot, SavesTheSheetAtOneAndOneAndAHalfTimesZoom)
{
    const auto folder = zov_test::buildFolder();
    ASSERT_TRUE (folder.exists());
    const auto screenshots = folder.getChildFile ("screenshots");
    ASSERT_TRUE (screenshots.createDirectory());

    zov_test::ArtworkSheet sheet;

    for (const auto& [zoom, name] : { std::pair { 1.0f, "artwork.png" }, std::pair { 1.5f, "artwork-150.png" } })
    {
        const auto scale = 0.8f * zoom;
        const auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), false, scale);
        ASSERT_EQ (image.getWidth(), juce::roundToInt ((float) sheet.getWidth() * scale));

        // The picture is not blank: the background's charcoal shows in the middle of the editor.
        const auto middle = image.getPixelAt (juce::roundToInt (1100.0f * scale), juce::roundToInt (400.0f * scale));
        EXPECT_GT (middle.getBrightness(), 0.05f);

        const auto file = screenshots.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}
