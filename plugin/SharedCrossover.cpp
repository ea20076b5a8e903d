#include "SharedCrossover.h"

namespace
{
using zov::MSFilterType;

static_assert (DynamicFilter::numBands == 5 && DynamicFilter::numCutoffs == 4, "the network is laid out for five bands");

// Where a section comes from: section `section` of band filter `cutoff` of band `band`.
struct SectionSource
{
    int band, cutoff, section;
};

// A design at cutoff k is taken from a band that has it: every band's low-pass from
// band 0, the high-pass from the band above the cutoff, the all-passes from band 4.
constexpr SectionSource lowPass (int k, int section) { return { 0, k, section }; }
constexpr SectionSource highPass (int k, int section) { return { k + 1, k, section }; }
constexpr SectionSource allPass (int k) { return { 4, k, 0 }; }

// One half of a pass: its section, where its samples come from (a half of an earlier
// pass, or the input) and the band it finishes, if any.
struct Half
{
    SectionSource section;
    int fromPass, fromHalf;
    int band = -1;
};

constexpr int input = -1;

// The network. Each pass runs two sections, its lanes holding [first L, first R,
// second L, second R]; the two sections of a pass belong to chains that do not feed
// each other. The low-passes at the upper cutoffs form a trunk that the lower bands
// branch off; the all-passes of the upper bands run on the trunk's taps.
constexpr std::array<std::array<Half, 2>, SharedCrossover::numPasses> network { {
    { { { lowPass (3, 0), input, 0 },     { allPass (0), input, 0 } } },
    { { { lowPass (3, 1), 0, 0 },         { allPass (1), 0, 1 } } },
    { { { lowPass (2, 0), 1, 0 },         { allPass (0), 1, 0 } } },
    { { { lowPass (2, 1), 2, 0 },         { allPass (1), 2, 1 } } },
    { { { lowPass (1, 0), 3, 0 },         { allPass (0), 3, 0 } } },
    { { { lowPass (1, 1), 4, 0 },         { highPass (1, 0), 4, 1 } } },
    { { { lowPass (0, 0), 5, 0 },         { highPass (0, 0), 5, 0 } } },
    { { { lowPass (0, 1), 6, 0, 0 },      { highPass (0, 1), 6, 1, 1 } } },
    { { { allPass (2), 1, 1 },            { highPass (2, 0), 3, 1 } } },
    { { { highPass (3, 0), 8, 0 },        { highPass (2, 1), 8, 1, 3 } } },
    { { { highPass (3, 1), 9, 0, 4 },     { highPass (1, 1), 5, 1, 2 } } },
} };

int sectionsOf (MSFilterType type) noexcept
{
    return type == MSFilterType::AllPassButterworth ? 1 : 2;
}

// The network's sample loop over the quads of one instruction set.
template <typename Quad>
struct Network
{
    static constexpr int numPasses = SharedCrossover::numPasses;

    // A pass's input: the network's input, the earlier pass it continues, or a quad
    // put together from halves of earlier passes.
    template <int P>
    static Quad inputOf (const Quad* out, const Quad& x) noexcept
    {
        constexpr auto& first = network[P][0];
        constexpr auto& second = network[P][1];
        static_assert ((first.fromPass == input) == (second.fromPass == input));

        if constexpr (first.fromPass == input)
            return x;
        else if constexpr (first.fromPass == second.fromPass && first.fromHalf == 0 && second.fromHalf == 1)
            return out[first.fromPass];
        else
            return Quad::template combine<first.fromHalf, second.fromHalf> (out[first.fromPass], out[second.fromPass]);
    }

    template <bool Stereo, int P>
    static void storeBands (const Quad* out, float* const* outLeft, float* const* outRight, size_t i) noexcept
    {
        constexpr auto a = network[P][0].band, b = network[P][1].band;

        if constexpr (a >= 0 || b >= 0)
            Quad::template storeHalves<Stereo, (a >= 0), (b >= 0)> (out[P],
                                                                   a >= 0 ? outLeft[a] + i : nullptr, a >= 0 ? outRight[a] + i : nullptr,
                                                                   b >= 0 ? outLeft[b] + i : nullptr, b >= 0 ? outRight[b] + i : nullptr);
    }

    template <bool Stereo, int... P>
    static void run (const float* left, const float* right, float* const* outLeft, float* const* outRight, size_t numSamples,
                     const SharedCrossover::PassCoefficients* c, SharedCrossover::PassMemory* memory,
                     std::integer_sequence<int, P...>) noexcept
    {
        Quad s1[numPasses], s2[numPasses], out[numPasses];

        for (int p = 0; p < numPasses; ++p)
        {
            s1[p] = Quad::load (memory[p].s1);
            s2[p] = Quad::load (memory[p].s2);
        }

        auto pass = [&] (int p, const Quad& x)
        {
            const zov::lanes::BiquadLanes<Quad> b { Quad::load (c[p].b0), Quad::load (c[p].b1), Quad::load (c[p].b2),
                                                    Quad::load (c[p].a1), Quad::load (c[p].a2) };
            out[p] = b.process (x, s1[p], s2[p]);
        };

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = Quad::fromPair (left[i], Stereo ? right[i] : left[i]);
            (pass (P, inputOf<P> (out, x)), ...);
            (storeBands<Stereo, P> (out, outLeft, outRight, i), ...);
        }

        for (int p = 0; p < numPasses; ++p)
        {
            Quad::store (Quad::snapToZero (s1[p]), memory[p].s1);
            Quad::store (Quad::snapToZero (s2[p]), memory[p].s2);
        }
    }

    static void stereo (const float* left, const float* right, float* const* outLeft, float* const* outRight, size_t numSamples,
                        const SharedCrossover::PassCoefficients* c, SharedCrossover::PassMemory* memory) noexcept
    {
        run<true> (left, right, outLeft, outRight, numSamples, c, memory, std::make_integer_sequence<int, numPasses> {});
    }

    static void mono (const float* left, float* const* outLeft, size_t numSamples,
                      const SharedCrossover::PassCoefficients* c, SharedCrossover::PassMemory* memory) noexcept
    {
        run<false> (left, left, outLeft, outLeft, numSamples, c, memory, std::make_integer_sequence<int, numPasses> {});
    }
};

// The entries of each instruction set; an AVX2 entry compiles everything it calls for AVX2.
using Coefficients = SharedCrossover::PassCoefficients;
using Memory = SharedCrossover::PassMemory;

void scalarStereo (const float* l, const float* r, float* const* ol, float* const* orr, size_t n, const Coefficients* c, Memory* m) noexcept
{
    Network<zov::lanes::ScalarSet::Quad>::stereo (l, r, ol, orr, n, c, m);
}

void scalarMono (const float* l, float* const* ol, size_t n, const Coefficients* c, Memory* m) noexcept
{
    Network<zov::lanes::ScalarSet::Quad>::mono (l, ol, n, c, m);
}

#if ZOV_LANES_SSE2
void sse2Stereo (const float* l, const float* r, float* const* ol, float* const* orr, size_t n, const Coefficients* c, Memory* m) noexcept
{
    Network<zov::lanes::Sse2Set::Quad>::stereo (l, r, ol, orr, n, c, m);
}

void sse2Mono (const float* l, float* const* ol, size_t n, const Coefficients* c, Memory* m) noexcept
{
    Network<zov::lanes::Sse2Set::Quad>::mono (l, ol, n, c, m);
}
#endif

#if ZOV_LANES_AVX2
ZOV_AVX2_ENTRY void avx2Stereo (const float* l, const float* r, float* const* ol, float* const* orr, size_t n, const Coefficients* c, Memory* m) noexcept
{
    Network<zov::lanes::Avx2Set::Quad>::stereo (l, r, ol, orr, n, c, m);
}

ZOV_AVX2_ENTRY void avx2Mono (const float* l, float* const* ol, size_t n, const Coefficients* c, Memory* m) noexcept
{
    Network<zov::lanes::Avx2Set::Quad>::mono (l, ol, n, c, m);
}
#endif
} // namespace

const SharedCrossover::Loops& SharedCrossover::loopsFor (zov::InstructionSet set) noexcept
{
    static constexpr Loops scalar { scalarStereo, scalarMono };

    switch (set)
    {
       #if ZOV_LANES_AVX2
        case zov::InstructionSet::avx2: { static constexpr Loops avx2 { avx2Stereo, avx2Mono }; return avx2; }
       #endif
       #if ZOV_LANES_SSE2
        case zov::InstructionSet::sse2: { static constexpr Loops sse2 { sse2Stereo, sse2Mono }; return sse2; }
       #endif
        default: return scalar;
    }
}

SharedCrossover::SharedCrossover (juce::OwnedArray<DynamicFilter>& bandsToFeed) : bands (bandsToFeed)
{
}

void SharedCrossover::reset() noexcept
{
    loops = &loopsFor (zov::InstructionSets::chosen());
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
    if (bands.size() != DynamicFilter::numBands || numChannels < 1 || numChannels > 2 || numSamples == 0)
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

    for (size_t p = 0; p < network.size(); ++p)
    {
        const auto first = biquad (network[p][0].section), second = biquad (network[p][1].section);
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

    if (numChannels == 2)
        loops->stereo (left, right, outLeft.data(), outRight.data(), numSamples, coefficients.data(), memories.data());
    else
        loops->mono (left, outLeft.data(), numSamples, coefficients.data(), memories.data());

    return true;
}
