#pragma once

#include <zov_tools/include_zov_tools.h>

/** A font made from TrueType data compiled into the binary. The typeface is built
    on first use, not when the binary is loaded, because JUCE's font machinery is
    not ready during static initialisation; it is released at JUCE's shutdown. */
class EmbeddedFont
{
public:
    constexpr EmbeddedFont (const char* fontData, int fontDataSize) noexcept
        : data (fontData), dataSize (fontDataSize)
    {
    }

    /** Any thread. */
    juce::Font get() const;
    operator juce::Font() const { return get(); }

    /** The font at another height, for the common "font X at height h". */
    juce::Font withHeight (float height) const { return get().withHeight (height); }

private:
    const char* data;
    int dataSize;
};
