#pragma once

#include <zov_tools/include_zov_tools.h>
#include "../support/MessageLoop.h"

#include <gtest/gtest.h>

// Window tests need a display and a way to read back what it shows.
#define REQUIRE_DISPLAY()                                              \
    if (! zov_test::haveDisplay() || ! zov_test::canGrabScreen())      \
        GTEST_SKIP() << "needs an X display and imagemagick's import";

// A window test whose window must lie wholly on the screen to be read back.
#define REQUIRE_SCREEN_AREA(area)                                                                   \
    if (const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea; \
        ! screen.contains (area))                                                                  \
        GTEST_SKIP() << "the screen " << screen.toString() << " is too small for the window at " << (area).toString();

namespace zov_test
{
/** A desktop window that plays the editor's part for the OpenGL side: its
    content component carries the zoom as a transform, a 60 Hz pulse asks for
    frames, and a black pane covers it while a rescale runs. */
struct StandInWindow : juce::Component,
                       zov::OpenGLMasterRenderer,
                       zov::MasterRendererEditor,
                       private juce::Timer
{
    struct BlackPane : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    StandInWindow (int width, int height) : baseWidth (width), baseHeight (height)
    {
        windowContext.attachedComponent = this;
        addAndMakeVisible (content);
        content.setBounds (0, 0, width, height);
        setSize (width, height);
    }

    ~StandInWindow() override
    {
        close();
        owned.clear();
    }

    /** Adds a cached component to the content (or to parent), owned by the window. */
    template <typename T>
    T& add (std::unique_ptr<T> c, juce::Rectangle<int> bounds, juce::Component* parent = nullptr, bool visible = true)
    {
        auto& ref = *c;
        ref.setBounds (bounds);
        ref.addCachedAndMakeVisible (parent != nullptr ? parent : &content, this, visible);
        owned.push_back (std::move (c));
        return ref;
    }

    void remove (juce::Component& c)
    {
        owned.erase (std::remove_if (owned.begin(), owned.end(), [&c] (auto& p) { return p.get() == &c; }), owned.end());
    }

    void open (juce::Point<int> position = { 40, 40 })
    {
        setTopLeftPosition (position);
        addToDesktop (0);
        setVisible (true);
        windowContext.attachTo (*this);

        if (! resizeBlocked)
            signalAsyncResize();

        startTimerHz (60);
    }

    /** Stops asking for frames; JUCE then takes the message-manager lock only for
        frames that something else asks for. */
    void stopFramePulse() { stopTimer(); }

    void close()
    {
        stopTimer();
        windowContext.active = false;
        windowContext.detach();
    }

    /** The editor's zoom: black pane and blank frames, content transform, new size. */
    void setScaleFactor (float factor)
    {
        if (zov::approximatelyEqualJuce8 (factor, windowContext.scaleFactor.load()))
            return;

        if (! resizeBlocked)
        {
            pane.setBounds (0, 0, juce::jmax (pane.getWidth(), getWidth()), juce::jmax (pane.getHeight(), getHeight()));
            pane.setVisible (true);
            addChildComponent (pane);
            pane.toFront (false);
            windowContext.blank = true;
        }

        windowContext.scaleFactor = factor;
        content.setTransform (juce::AffineTransform::scale (factor));

        if (! resizeBlocked)
        {
            setSize (juce::roundToInt ((float) baseWidth * factor), juce::roundToInt ((float) baseHeight * factor));
            masterRendererResized();
        }
    }

    juce::Rectangle<int> getMasterBounds() override { return content.getBounds(); }

    void resized() override
    {
        if (resizeBlocked)
            return;

        content.setBounds (content.getX(), content.getY(), baseWidth, baseHeight);
        masterRendererResized();
    }

    void renderOpenGL() override { ++frames; }

    bool isResizeBlocked() const override { return resizeBlocked; }
    void runEditorResizeStep() override { resized(); }
    void hideBlackPane() override { pane.setVisible (false); }

    /** Waits until the context is announced and `ready` holds, the window is not
        blank, and a few frames were drawn. */
    void settle (const std::function<bool()>& ready)
    {
        ASSERT_TRUE (pumpMessagesUntil ([&] { return windowContext.isContextAnnounced() && ready(); }, 10000));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! windowContext.blank.load(); }, 5000));
        ASSERT_TRUE (waitForFrames (6));
    }

    /** Pumps messages until n more non-blank frames were drawn. */
    bool waitForFrames (int n, int timeoutMs = 5000)
    {
        const auto target = frames.load() + n;
        return pumpMessagesUntil ([&] { return frames.load() >= target; }, timeoutMs);
    }

    juce::Component content;
    BlackPane pane;
    std::vector<std::unique_ptr<juce::Component>> owned;
    int baseWidth, baseHeight;
    bool resizeBlocked = false;
    std::atomic<int> frames { 0 };

private:
    void timerCallback() override { windowContext.context.triggerRepaint(); }
};

/** Waits until no change waits for a window's frame and none comes for quietMs. A
    busy machine can take longer than quietMs to begin a frame asked for, so quiet alone
    is no rest. False when frames keep coming for timeoutMs. */
inline bool waitForQuiet (zov::WindowOpenGLContext& wc, int quietMs = 300, int timeoutMs = 10000)
{
    return pumpMessagesUntil ([&]
    {
        const auto before = wc.getFramesRendered();
        pumpMessages (quietMs);
        return wc.getFramesRendered() == before && ! wc.wantsFrame (0);
    }, timeoutMs);
}

/** waitForQuiet after an opening: first one frame asked for now draws whatever JUCE
    still holds to paint, which a busy machine may begin long after the window's own
    changes were drawn. */
inline bool waitForRest (zov::WindowOpenGLContext& wc, int quietMs = 300, int timeoutMs = 10000)
{
    const auto flushed = wc.getFramesRendered() + 1;
    wc.context.triggerRepaint();

    return pumpMessagesUntil ([&] { return wc.getFramesRendered() >= flushed; }, timeoutMs)
        && waitForQuiet (wc, quietMs, timeoutMs);
}

/** True when a display to open windows on is there. */
inline bool haveDisplay()
{
    const auto* d = std::getenv ("DISPLAY");
    return d != nullptr && *d != 0 && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** What the X server shows (OpenGL output included), or an invalid image. */
inline juce::Image grabScreen()
{
    const juce::TemporaryFile file (".png");
    juce::ChildProcess p;

    if (! p.start (juce::StringArray { "import", "-window", "root", file.getFile().getFullPathName() }))
        return {};

    p.waitForProcessToFinish (15000);
    return juce::ImageFileFormat::loadFrom (file.getFile());
}

inline bool canGrabScreen()
{
    return juce::File ("/usr/bin/import").existsAsFile();
}

inline bool looksLike (juce::Colour actual, juce::Colour expected, int tolerance = 12)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
        && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
        && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}
} // namespace zov_test
