#include "SharedCrossover.h"

#include <cstring>

#if defined(__SSE2__)
 #define QUILLON_SHARED_CROSSOVER 1
#else
 #define QUILLON_SHARED_CROSSOVER 0 // the bands filter on their own
#endif

namespace
{
#if QUILLON_SHARED_CROSSOVER
// Two SSE2 pairs: what every x86-64 processor runs.
namespace pairs
{
struct Quad
{
    __m128d first, second;

    static Quad load (const double* p) noexcept { return { _mm_load_pd (p), _mm_load_pd (p + 2) }; }

    static void store (Quad q, double* p) noexcept
    {
        _mm_store_pd (p, q.first);
        _mm_store_pd (p + 2, q.second);
    }

    static Quad multiply (Quad a, Quad b) noexcept { return { _mm_mul_pd (a.first, b.first), _mm_mul_pd (a.second, b.second) }; }

    static Quad multiplyAdd (Quad a, Quad b, Quad c) noexcept
    {
        return { _mm_add_pd (_mm_mul_pd (a.first, b.first), c.first), _mm_add_pd (_mm_mul_pd (a.second, b.second), c.second) };
    }

    // c - a * b
    static Quad multiplySubtract (Quad a, Quad b, Quad c) noexcept
    {
        return { _mm_sub_pd (c.first, _mm_mul_pd (a.first, b.first)), _mm_sub_pd (c.second, _mm_mul_pd (a.second, b.second)) };
    }

    static Quad fromPair (float left, float right) noexcept
    {
        const auto pair = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_set_ss (left), _mm_set_ss (right)));
        return { pair, pair };
    }

    static Quad firstTwice (Quad q) noexcept { return { q.first, q.first }; }
    static Quad secondsOf (Quad a, Quad b) noexcept { return { a.second, b.second }; }
    static Quad firstOfSecondOf (Quad a, Quad b) noexcept { return { a.first, b.second }; }

    template <bool Stereo>
    static void storePair (__m128d pair, float* left, float* right) noexcept
    {
        const auto f = _mm_cvtpd_ps (pair);
        _mm_store_ss (left, f);

        if constexpr (Stereo)
            _mm_store_ss (right, _mm_shuffle_ps (f, f, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    template <bool Stereo>
    static void storeFloats (Quad q, float* firstLeft, float* firstRight, float* secondLeft, float* secondRight) noexcept
    {
        storePair<Stereo> (q.first, firstLeft, firstRight);
        storePair<Stereo> (q.second, secondLeft, secondRight);
    }

    template <bool Stereo>
    static void storeSecondFloats (Quad q, float* left, float* right) noexcept
    {
        storePair<Stereo> (q.second, left, right);
    }

    static Quad snapToZero (Quad q) noexcept
    {
        return { zov::FilterSectionSet::snapToZero (q.first), zov::FilterSectionSet::snapToZero (q.second) };
    }
};

#include "SharedCrossoverNetwork.h"
} // namespace pairs
#endif

#if ZOV_WIDE_LANES
 #if defined(__clang__)
  #pragma clang attribute push (__attribute__ ((target ("avx2,fma"))), apply_to = function)
 #else
  #pragma GCC push_options
  #pragma GCC target ("avx2,fma")
 #endif

// One AVX2 register, with fused multiply-adds; chosen at run time.
namespace wide
{
struct Quad
{
    __m256d v;

    static Quad load (const double* p) noexcept { return { _mm256_load_pd (p) }; }
    static void store (Quad q, double* p) noexcept { _mm256_store_pd (p, q.v); }
    static Quad multiply (Quad a, Quad b) noexcept { return { _mm256_mul_pd (a.v, b.v) }; }
    static Quad multiplyAdd (Quad a, Quad b, Quad c) noexcept { return { _mm256_fmadd_pd (a.v, b.v, c.v) }; }
    static Quad multiplySubtract (Quad a, Quad b, Quad c) noexcept { return { _mm256_fnmadd_pd (a.v, b.v, c.v) }; }

    static Quad fromPair (float left, float right) noexcept
    {
        const auto pair = _mm_unpacklo_ps (_mm_set_ss (left), _mm_set_ss (right));
        return { _mm256_cvtps_pd (_mm_movelh_ps (pair, pair)) };
    }

    static Quad firstTwice (Quad q) noexcept { return { _mm256_permute2f128_pd (q.v, q.v, 0x00) }; }
    static Quad secondsOf (Quad a, Quad b) noexcept { return { _mm256_permute2f128_pd (a.v, b.v, 0x31) }; }
    static Quad firstOfSecondOf (Quad a, Quad b) noexcept { return { _mm256_blend_pd (a.v, b.v, 0xc) }; }

    template <int Lane>
    static void storeLane (__m128 f, float* destination) noexcept
    {
        const auto bits = _mm_extract_ps (f, Lane);
        std::memcpy (destination, &bits, sizeof (float));
    }

    template <bool Stereo>
    static void storeFloats (Quad q, float* firstLeft, float* firstRight, float* secondLeft, float* secondRight) noexcept
    {
        const auto f = _mm256_cvtpd_ps (q.v);
        _mm_store_ss (firstLeft, f);
        storeLane<2> (f, secondLeft);

        if constexpr (Stereo)
        {
            storeLane<1> (f, firstRight);
            storeLane<3> (f, secondRight);
        }
    }

    template <bool Stereo>
    static void storeSecondFloats (Quad q, float* left, float* right) noexcept
    {
        const auto f = _mm256_cvtpd_ps (q.v);
        storeLane<2> (f, left);

        if constexpr (Stereo)
            storeLane<3> (f, right);
    }

    static Quad snapToZero (Quad q) noexcept { return { zov::FilterSectionSet::snapToZero (q.v) }; }
};

 #include "SharedCrossoverNetwork.h"

void runStereo (const float* left, const float* right, float* const* outLeft, float* const* outRight, size_t numSamples,
                const SharedCrossover::PassCoefficients* c, SharedCrossover::PassMemory* memory) noexcept
{
    Network::run<true> (left, right, outLeft, outRight, numSamples, c, memory);
}

void runMono (const float* left, float* const* outLeft, size_t numSamples,
              const SharedCrossover::PassCoefficients* c, SharedCrossover::PassMemory* memory) noexcept
{
    Network::run<false> (left, left, outLeft, outLeft, numSamples, c, memory);
}
} // namespace wide

 #if defined(__clang__)
  #pragma clang attribute pop
 #else
  #pragma GCC pop_options
 #endif
#endif

using zov::MSFilterType;

// Where a pass's section comes from: section `section` of band filter `cutoff` of band `band`.
struct SectionSource
{
    int band, cutoff, section;
};

// A design at cutoff k is taken from a band that has it: every band's low-pass from
// band 0, the high-pass from the band above the cutoff, the all-passes from band 4.
constexpr SectionSource lowPass (int k, int section) { return { 0, k, section }; }
constexpr SectionSource highPass (int k, int section) { return { k + 1, k, section }; }
constexpr SectionSource allPass (int k) { return { 4, k, 0 }; }

// The pass table of SharedCrossoverNetwork.h.
constexpr std::array<std::pair<SectionSource, SectionSource>, SharedCrossover::numPasses> passSources { {
    { lowPass (3, 0), allPass (0) },
    { lowPass (3, 1), allPass (1) },
    { lowPass (2, 0), allPass (0) },
    { lowPass (2, 1), allPass (1) },
    { lowPass (1, 0), allPass (0) },
    { lowPass (1, 1), highPass (1, 0) },
    { lowPass (0, 0), highPass (0, 0) },
    { lowPass (0, 1), highPass (0, 1) },
    { allPass (2), highPass (2, 0) },
    { highPass (3, 0), highPass (2, 1) },
    { highPass (3, 1), highPass (1, 1) },
} };

static_assert (DynamicFilter::numBands == 5 && DynamicFilter::numCutoffs == 4, "the network is laid out for five bands");

int sectionsOf (MSFilterType type) noexcept
{
    return type == MSFilterType::AllPassButterworth ? 1 : 2;
}
} // namespace

SharedCrossover::SharedCrossover (juce::OwnedArray<DynamicFilter>& bandsToFeed) : bands (bandsToFeed)
{
}

void SharedCrossover::reset() noexcept
{
    clearMemories();
    ranLastBlock = false;
    structureChecked = false;
    coefficientsCurrent = false;
}

void SharedCrossover::clearMemories() noexcept
{
    for (auto& memory : memories)
    {
        std::fill (std::begin (memory.s1), std::end (memory.s1), 0.0);
        std::fill (std::begin (memory.s2), std::end (memory.s2), 0.0);
    }
}

bool SharedCrossover::fits (size_t numChannels, size_t numSamples) const noexcept
{
    if (! QUILLON_SHARED_CROSSOVER || bands.size() != DynamicFilter::numBands || numChannels < 1 || numChannels > 2 || numSamples == 0)
        return false;

    for (int b = 0; b < bands.size(); ++b)
    {
        auto* band = bands.getUnchecked (b);
        const auto& buffer = band->getBandBuffer();

        if ((size_t) buffer.getNumChannels() != numChannels || (size_t) buffer.getNumSamples() < numSamples)
            return false;

        for (int k = 0; k < DynamicFilter::numCutoffs; ++k)
        {
            auto& filter = band->getBandFilter (k);
            const auto type = DynamicFilter::crossoverType (b, k);
            const auto& live = filter.getLiveSections();

            if (filter.getType() != type || live.sections.size() != sectionsOf (type)
                || live.numChannels < numChannels || ! filter.isSettled())
                return false;
        }
    }

    return true;
}

void SharedCrossover::gatherCoefficients() noexcept
{
    auto biquad = [this] (const SectionSource& source)
    {
        return bands.getUnchecked (source.band)->getBandFilter (source.cutoff).getLiveSections().getBiquad (source.section);
    };

    for (size_t p = 0; p < passSources.size(); ++p)
    {
        const auto first = biquad (passSources[p].first), second = biquad (passSources[p].second);
        auto& c = coefficients[p];

        auto fill = [] (double* lanes, double a, double b)
        {
            lanes[0] = lanes[1] = a;
            lanes[2] = lanes[3] = b;
        };

        fill (c.b0, first.b0, second.b0);
        fill (c.b1, first.b1, second.b1);
        fill (c.b2, first.b2, second.b2);
        fill (c.a1, first.a1, second.a1);
        fill (c.a2, first.a2, second.a2);
    }
}

bool SharedCrossover::process (const juce::dsp::AudioBlock<float>& input) noexcept
{
    const auto numChannels = input.getNumChannels();
    const auto numSamples = input.getNumSamples();

    // The bands' filters learn of moved cutoffs here, whoever runs them.
    bool redesigned = false, settled = true;

    for (auto* band : bands)
        for (int k = 0; k < DynamicFilter::numCutoffs; ++k)
        {
            auto& filter = band->getBandFilter (k);
            redesigned = filter.updateLiveCoefficients() || redesigned;
            settled = settled && filter.isSettled();
        }

    // Types and sizes only change through a preparation or a change in flight (which
    // leaves a filter unsettled and is followed by a redesign), so they are looked at
    // again only then, or when the block's shape changes.
    if (! settled || redesigned || numChannels != checkedChannels || numSamples != checkedSamples)
    {
        structureChecked = false;
        structureFits = false;
    }

    if (settled && ! structureChecked)
    {
        structureFits = fits (numChannels, numSamples);
        structureChecked = true;
        checkedChannels = numChannels;
        checkedSamples = numSamples;
    }

    const auto usable = settled && structureFits;

    for (auto* band : bands)
        band->setCrossoverSupplied (usable);

    if (! usable)
    {
        ranLastBlock = false;
        return false;
    }

    // After the bands filtered on their own the memories are stale: start from silence.
    if (! std::exchange (ranLastBlock, true))
        clearMemories();

    if (redesigned || ! coefficientsCurrent)
    {
        gatherCoefficients();
        coefficientsCurrent = true;
    }

    std::array<float*, DynamicFilter::numBands> outLeft {}, outRight {};

    for (int b = 0; b < bands.size(); ++b)
    {
        auto& buffer = bands.getUnchecked (b)->getBandBuffer();
        outLeft[(size_t) b] = buffer.getWritePointer (0);
        outRight[(size_t) b] = buffer.getWritePointer ((int) numChannels - 1);
    }

    const auto* left = input.getChannelPointer (0);
    const auto* right = input.getChannelPointer (numChannels - 1);
    const auto stereo = numChannels == 2;

#if ZOV_WIDE_LANES
    if (zov::WideLanes::isEnabled())
    {
        if (stereo)
            wide::runStereo (left, right, outLeft.data(), outRight.data(), numSamples, coefficients.data(), memories.data());
        else
            wide::runMono (left, outLeft.data(), numSamples, coefficients.data(), memories.data());
        return true;
    }
#endif

#if QUILLON_SHARED_CROSSOVER
    if (stereo)
        pairs::Network::run<true> (left, right, outLeft.data(), outRight.data(), numSamples, coefficients.data(), memories.data());
    else
        pairs::Network::run<false> (left, left, outLeft.data(), outLeft.data(), numSamples, coefficients.data(), memories.data());
#endif

    return true;
}
