#pragma once

namespace zov
{
/** The editor's zoom: the percentages the zoom menu offers and the stored choice,
    "SCALE" in the user settings (percent, without any zoom offset). */
struct ZoomLevels
{
    static constexpr const char* settingsKey = "SCALE";
    static constexpr int defaultPercent = 100;

    /** 50 to 100 in steps of 5, then 110 to 180 in steps of 10. */
    static const std::vector<int>& percentages();

    /** The stored percentage when it lies within the menu's range, else 100: a damaged
        or hand-edited settings file must not open a tiny or huge window. */
    static double storedPercent (juce::ApplicationProperties& properties);

    static void storePercent (juce::ApplicationProperties& properties, int percent);
};
} // namespace zov
