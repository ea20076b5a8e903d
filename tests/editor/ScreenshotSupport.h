#pragma once

#include "../support/BuildFolder.h"
#include "../support/MessageLoop.h"

#include <SharedConstants.h>
#include <zov_tools/include_zov_tools.h>
#include <gtest/gtest.h>

// On-screen tests need an X display (scripts/xvfb.sh) and imagemagick's import.
#define REQUIRE_EDITOR_DISPLAY()                                                  \
    if (! quillon_test::haveDisplay())                                            \
        GTEST_SKIP() << "needs an X display: DISPLAY=$(scripts/xvfb.sh)";

namespace quillon_test
{
inline bool haveDisplay()
{
    const auto* d = std::getenv ("DISPLAY");
    return d != nullptr && *d != 0 && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** The editor's look-and-feel as JUCE's default while it lives, as the editor has it. */
struct EditorLook
{
    EditorLook() { juce::LookAndFeel::setDefaultLookAndFeel (&look); }
    ~EditorLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    zov::ZOVLook_V2 look { myriadRegularFont.get().getTypefacePtr() };
};

/** A bare desktop window showing one component at the given screen rectangle. */
struct TestWindow
{
    TestWindow (juce::Component& c, juce::Rectangle<int> screenBounds) : content (c)
    {
        content.setBounds (screenBounds);
        content.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        content.setVisible (true);
        zov_test::pumpMessagesUntil ([this] { return content.isShowing(); }, 2000);

        focus();

        zov_test::pumpMessages (150);
    }

    /** Without a window manager nobody gives the window focus, and a pop-up menu
        closes itself at once in an application that has none. */
    void focus()
    {
        if (auto* peer = content.getPeer())
            peer->grabFocus();

        zov_test::pumpMessages (30);
    }

    ~TestWindow()
    {
        content.removeFromDesktop();
    }

    juce::Component& content;
};

/** What the X server shows in a screen rectangle, or an invalid image. */
inline juce::Image grabArea (juce::Rectangle<int> area)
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

inline juce::File saveScreenshot (const juce::String& name, const juce::Image& image)
{
    const auto folder = zov_test::buildFolder().getChildFile ("screenshots");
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
} // namespace quillon_test
