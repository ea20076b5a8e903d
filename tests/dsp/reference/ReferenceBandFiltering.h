#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <vector>

/** A plain, slow copy of the band filtering as it stood before the filters were
    optimised: every band runs its own crossover chain (one filter per cutoff) and its
    two detector filters, each filter works in double and rounds its output to float,
    and filter memories within +-snapLimit are snapped to zero at the end of every block.
    Faster versions must stay within -120 dB of it.

    The filters used to snap at 1e-8 (formerSnapLimit), JUCE's float threshold. Memories
    of a low cutoff at a high rate stay that small, so short blocks silenced the lowest
    band; the chains now snap at 1e-20 (snapLimit), which changes nothing audible
    where the old threshold did no harm. */
namespace reference
{
constexpr double pi = 3.14159265358979323846;
constexpr double formerSnapLimit = 1.0e-8;
constexpr double snapLimit = 1.0e-20;

struct Biquad
{
    double b0, b1, b2, a1, a2;
};

enum class Design
{
    lowPass,
    highPass,
    allPass
};

inline double designFrequency (double requested, double fs)
{
    return requested < 10.0 ? 10.0 : std::min (requested, 0.5 * 0.99 * fs);
}

/** One second-order section: a Butterworth low- or high-pass (Q = 1/sqrt 2) or the
    Butterworth all-pass. */
inline Biquad design (Design kind, double frequency, double fs)
{
    const auto f = designFrequency (frequency, fs);
    const auto q = 1.0 / (2.0 * std::cos (pi / 4.0));

    if (kind == Design::lowPass)
    {
        const auto n = 1.0 / std::tan (pi * f / fs);
        const auto c = 1.0 / (1.0 + n / q + n * n);
        return { c, 2.0 * c, c, 2.0 * c * (1.0 - n * n), c * (1.0 - n / q + n * n) };
    }

    if (kind == Design::highPass)
    {
        const auto n = std::tan (pi * f / fs);
        const auto c = 1.0 / (1.0 + n / q + n * n);
        return { c, -2.0 * c, c, 2.0 * c * (n * n - 1.0), c * (1.0 - n / q + n * n) };
    }

    const auto inverseQ = std::sqrt (2.0);
    const auto n = 1.0 / std::tan (pi * f / fs);
    const auto c = 1.0 / (1.0 + inverseQ * n + n * n);
    const auto a2 = c * (1.0 - inverseQ * n + n * n);
    return { a2, 2.0 * c * (1.0 - n * n), 1.0, 2.0 * c * (1.0 - n * n), a2 };
}

/** Sections in series over up to two channels; its output is rounded to float. */
struct Filter
{
    Filter (Design designKind, double frequency, double fs, int numSections, double snapBelow)
        : kind (designKind),
          sections ((size_t) numSections, design (kind, frequency, fs)),
          memories ((size_t) numSections),
          limit (snapBelow)
    {
    }

    /** A frequency change: new coefficients, the memories kept. */
    void moveTo (double frequency, double fs)
    {
        std::fill (sections.begin(), sections.end(), design (kind, frequency, fs));
    }

    void process (float* const* channels, int numChannels, int numSamples)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                auto x = (double) channels[c][i];

                for (size_t s = 0; s < sections.size(); ++s)
                {
                    const auto& b = sections[s];
                    auto& m = memories[s][(size_t) c];
                    const auto y = x * b.b0 + m[0];
                    m[0] = x * b.b1 - y * b.a1 + m[1];
                    m[1] = x * b.b2 - y * b.a2;
                    x = y;
                }

                channels[c][i] = (float) x;
            }
        }

        for (auto& section : memories)
            for (auto& channel : section)
                for (auto& value : channel)
                    if (! (value < -limit || value > limit))
                        value = 0.0;
    }

    Design kind;
    std::vector<Biquad> sections;
    std::vector<std::array<std::array<double, 2>, 2>> memories;
    double limit;
};

/** Filters run one after the other, each over the whole block. */
struct Chain
{
    void process (float* const* channels, int numChannels, int numSamples)
    {
        for (auto& filter : filters)
            filter.process (channels, numChannels, numSamples);
    }

    std::vector<Filter> filters;
};

/** Band b's crossover: a fourth-order Linkwitz-Riley high-pass at cutoff b - 1, one
    all-pass section at every cutoff below that, fourth-order low-passes at cutoff b
    and above. */
inline Chain crossover (int band, const std::array<double, 4>& cutoffs, double fs, double snapBelow = snapLimit)
{
    Chain chain;

    for (int k = 0; k < 4; ++k)
    {
        if (k == band - 1)
            chain.filters.emplace_back (Design::highPass, cutoffs[(size_t) k], fs, 2, snapBelow);
        else if (k < band - 1)
            chain.filters.emplace_back (Design::allPass, cutoffs[(size_t) k], fs, 1, snapBelow);
        else
            chain.filters.emplace_back (Design::lowPass, cutoffs[(size_t) k], fs, 2, snapBelow);
    }

    return chain;
}

/** The detector's two edges, two sections each; an edge the band does not have
    (allPassLower / allPassUpper) is the all-pass at its frequency. */
inline Chain detector (double highPass, double lowPass, double fs, bool allPassLower, bool allPassUpper)
{
    Chain chain;
    chain.filters.emplace_back (allPassLower ? Design::allPass : Design::highPass, highPass, fs, 2, snapLimit);
    chain.filters.emplace_back (allPassUpper ? Design::allPass : Design::lowPass, lowPass, fs, 2, snapLimit);
    return chain;
}
} // namespace reference
