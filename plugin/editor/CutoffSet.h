#pragma once

#include "../SharedConstants.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

/** The four cutoff parameters as the editor sees them. The processor ignores a
    cutoff that does not lie strictly between its neighbours, so every value the
    editor writes is first brought strictly inside them here, on the parameters'
    own grid of legal values (1 Hz, then 10 Hz above 1 kHz, 100 Hz above 3 kHz). */
class CutoffSet
{
public:
    static constexpr int count = Bands::numCutoffs;
    using Frequencies = std::array<float, (size_t) count>;

    explicit CutoffSet (juce::AudioProcessorValueTreeState& parameters);

    juce::RangedAudioParameter& parameter (int k) const { return *parameters[(size_t) k]; }

    /** Cutoff k's current value in Hz. */
    float frequency (int k) const;
    Frequencies frequencies() const;

    /** What the processor compares cutoff k with: its neighbours' values, and the
        outer limits for the lowest and highest cutoff. */
    float lowerNeighbour (int k) const;
    float upperNeighbour (int k) const;

    /** The legal value nearest to wanted that lies strictly between cutoff k's
        neighbours; none when no legal value fits (neighbours out of order or too
        close together), in which case nothing may be written. */
    std::optional<float> clampBetweenNeighbours (int k, float wantedHz) const;

    /** The order in which to write the cutoffs that change from `from` to `to`, so
        each write lies strictly between its neighbours' values at that moment: the
        ones moving down in ascending order, then the ones moving up in descending
        order. Both sets must be strictly ascending. */
    static std::vector<int> writeOrder (const Frequencies& from, const Frequencies& to);

private:
    float nextLegalAbove (int k, float hz) const;
    float nextLegalBelow (int k, float hz) const;

    std::array<juce::RangedAudioParameter*, (size_t) count> parameters {};
};
