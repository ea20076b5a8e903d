#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The product's value sets: counts, stored values, display names and ranges. The
// state tree's defaults, the restore sanitiser, the parameter layout, the
// reactions and the editor's menus and panels all take them from here.

/** Frames of every film strip: the knobs and the meters. */
constexpr int filmStripFrames = 128;

/** A run of consecutive integer values, each with its display name. */
struct NamedValueSet
{
    int first;                          // the stored value of names[0]
    std::vector<juce::String> names;

    int count() const noexcept { return (int) names.size(); }
    int last() const noexcept { return first + count() - 1; }
    bool contains (int value) const noexcept { return value >= first && value <= last(); }

    /** The name of a stored value; empty for a value outside the set. */
    juce::String nameOf (int value) const { return contains (value) ? names[(size_t) (value - first)] : juce::String(); }
};

/** A closed range of a stored number. */
template <typename T>
struct ValueRange
{
    T minimum, maximum;

    T clamp (T value) const noexcept { return juce::jlimit (minimum, maximum, value); }
};

namespace Bands
{
constexpr int count = 5;
constexpr int numCutoffs = count - 1;

/** Band indices (CURRENT_BAND_INDEX, KEY_LISTEN_BAND, soloBand) count from 0. */
constexpr ValueRange<int> indices { 0, count - 1 };

/** KEY_LISTEN_BAND and soloBand: no band. */
constexpr int none = -1;

/** A stored band index limited to a real band, for readers that index arrays. */
inline int clampIndex (int index) noexcept { return indices.clamp (index); }
} // namespace Bands

/** The band parameter "_dynamicsMode". */
inline const NamedValueSet dynamicsModes { 1, { "COMPRESSOR", "UPWARD EXPANDER", "DOWNWARD EXPANDER" } };

/** The band tree's DETECTOR_SOURCE. */
inline const NamedValueSet detectorSources { 1, { "BAND", "INPUT", "SIDECHAIN" } };

/** STEREO_MODE of the detectors. */
inline const NamedValueSet stereoModes { 0, { "Stereo (default)", "Left", "Right", "Mid-Side", "Mid", "Side" } };

/** LIMITER_STATE; the mode is the value minus 1, and the default 0 leaves the limiter off. */
inline const NamedValueSet limiterStates { 1, { "Off", "Soft", "Hard" } };
constexpr int limiterStateDefault = 0;

/** GAIN_ORIGIN (display only). */
inline const NamedValueSet gainOrigins { 0, { "From Unity", "From Band Gain" } };

/** EXPANDER_MAX_GAIN in dB: the values the menu offers and the range a restore keeps. */
inline const std::vector<double> expanderMaxGainChoices { 6.0, 12.0, 24.0 };
constexpr ValueRange<double> expanderMaxGainRange { 0.0, 24.0 };

namespace Cutoffs
{
/** The cutoff parameters' range in Hz. */
constexpr ValueRange<float> parameterRange { 20.0f, 20000.0f };

/** A cutoff must lie strictly between its neighbours; these stand in for the
    neighbours of the lowest and the highest cutoff. */
constexpr float lowestLimit = 20.0f;
constexpr float highestLimit = 22000.0f;

/** SOURCE_HP_CUTOFF and SOURCE_LP_CUTOFF in Hz. */
constexpr ValueRange<double> sourceRange { 20.0, 20000.0 };
} // namespace Cutoffs

/** RMS_WINDOW in ms. */
constexpr ValueRange<int> rmsWindowRange { 0, 1000 };

/** The "lookahead" parameter in ms. */
constexpr ValueRange<float> lookaheadRange { 0.0f, 30.0f };
