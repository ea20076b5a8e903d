#pragma once

#include <zov_tools/include_zov_tools.h>
#include <SharedConstants.h>

#include <gtest/gtest.h>

#include "../support/BuildFolder.h"

#define REQUIRE_DISPLAY()              \
    if (! zov_test::haveDisplay())     \
        GTEST_SKIP() << "needs an X display";

namespace zov_test
{
/** The typeface the plug-in hands the editor's look. */
inline juce::Typeface::Ptr productTypeface()
{
    return myriadRegularFont.get().getTypefacePtr();
}

/** Plays the editor's shared holder: the look is JUCE's default while it lives,
    and the default is put back before the look goes. */
struct DefaultLook
{
    DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (&look); }
    ~DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    zov::ZOVLook_V2 look { productTypeface() };
};

/** A transparent image and a context on it, for calling drawing operations directly. */
struct Canvas
{
    Canvas (int w, int h)
        : image (juce::Image::ARGB, w, h, true), context (std::make_unique<juce::Graphics> (image)), g (*context)
    {
    }

    juce::Colour at (int x, int y) const { return image.getPixelAt (x, y); }

    juce::Image image;
    std::unique_ptr<juce::Graphics> context;
    juce::Graphics& g;
};

inline juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f);
}

inline ::testing::AssertionResult isColour (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

    if (close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
        && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "0x" << actual.toString() << " is not 0x" << expected.toString()
                                         << " (tolerance " << tolerance << ")";
}

inline bool isClear (juce::Colour c) { return c.getAlpha() == 0; }

/** The first child of c of type T, or nullptr. */
template <typename T>
T* findChild (juce::Component& c)
{
    for (auto* child : c.getChildren())
        if (auto* t = dynamic_cast<T*> (child))
            return t;

    return nullptr;
}

/** True when a display is there: keyboard focus needs a window, and JUCE lays
    alert windows out against the screen. */
inline bool haveDisplay()
{
    const auto* d = std::getenv ("DISPLAY");
    return d != nullptr && *d != 0 && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace zov_test
