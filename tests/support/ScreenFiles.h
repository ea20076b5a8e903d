#pragma once

#include "BuildFolder.h"

#include <juce_graphics/juce_graphics.h>

namespace zov_test
{
/** What the X server shows in a screen rectangle (through imagemagick's import), or
    an invalid image. */
inline juce::Image grabScreenArea (juce::Rectangle<int> area)
{
    const juce::TemporaryFile file (".png");
    juce::ChildProcess p;

    if (! juce::File ("/usr/bin/import").existsAsFile()
        || ! p.start (juce::StringArray { "import", "-window", "root", "-crop",
                                          juce::String (area.getWidth()) + "x" + juce::String (area.getHeight())
                                              + "+" + juce::String (area.getX()) + "+" + juce::String (area.getY()),
                                          file.getFile().getFullPathName() }))
        return {};

    p.waitForProcessToFinish (15000);
    return juce::ImageFileFormat::loadFrom (file.getFile());
}

/** Saves image as <build folder>/screenshots/name for a person to look at; returns the
    file, which does not exist when the image is invalid. */
inline juce::File saveScreenshot (const juce::String& name, const juce::Image& image)
{
    const auto folder = buildFolder().getChildFile ("screenshots");
    folder.createDirectory();
    auto file = folder.getChildFile (name);
    file.deleteFile();

    if (image.isValid())
    {
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    return file;
}
} // namespace zov_test
