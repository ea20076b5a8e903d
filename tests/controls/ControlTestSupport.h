#pragma once

#include <zov_tools/include_zov_tools.h>

namespace zov_test
{
/** A mouse event on c at (x, y), as the desktop would deliver it. */
inline juce::MouseEvent mouseEventAt (juce::Component& c, float x, float y,
                                      juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                      juce::Point<float> downAt = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, downAt, now, 1, true);
}

/** A vertical strip of numFrames frames of w x h; frame k is filled with colours[k]. */
inline juce::Image makeStrip (const std::vector<juce::Colour>& colours, int w, int h)
{
    juce::Image strip (juce::Image::ARGB, w, h * (int) colours.size(), true);

    for (size_t k = 0; k < colours.size(); ++k)
        strip.clear ({ 0, (int) k * h, w, h }, colours[k]);

    return strip;
}

inline juce::Image solidImage (juce::Colour c, int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), c);
    return image;
}

/** What c paints at its own size, in software. */
inline juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f);
}
} // namespace zov_test
