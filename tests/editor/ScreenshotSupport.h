#pragma once

#include "../support/ScreenFiles.h"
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

inline juce::Image grabArea (juce::Rectangle<int> area) { return zov_test::grabScreenArea (area); }
using zov_test::saveScreenshot;
} // namespace quillon_test
