namespace zov
{
FilterSectionSet::Biquad FilterSectionSet::readCoefficients (const FilterSection& section) noexcept
{
    const auto& values = section.state->coefficients;
    const auto* c = values.begin();

    if (values.size() == 5)
        return { c[0], c[1], c[2], c[3], c[4] };

    if (values.size() == 3)
        return { c[0], c[1], 0.0, c[2], 0.0 };

    jassertfalse; // only first- and second-order sections are designed
    return { 1.0, 0.0, 0.0, 0.0, 0.0 };
}

namespace
{
using Biquad = FilterSectionSet::Biquad;

// The sample loops over the lanes of one instruction set.
template <typename Set>
struct SectionPasses
{
    // Up to four sections over one channel (V = Set::Single) or a pair (Set::Pair).
    // memory points at the first section's memories of the first channel; sections
    // are memoryStride apart, a channel's two memories are adjacent. The coefficients
    // are copied to locals: the compiler then knows that writing samples cannot
    // change them and keeps them out of the per-sample loads.
    template <typename V, int NumSections>
    static void run (float* const* channels, size_t numSamples, const Biquad* biquads, double* memory, size_t memoryStride) noexcept
    {
        lanes::BiquadLanes<V> b[NumSections];
        V s1[NumSections], s2[NumSections];

        for (int s = 0; s < NumSections; ++s)
        {
            const auto& q = biquads[s];
            b[s] = { V::broadcast (q.b0), V::broadcast (q.b1), V::broadcast (q.b2), V::broadcast (q.a1), V::broadcast (q.a2) };
            V::loadMemories (memory + (size_t) s * memoryStride, s1[s], s2[s]);
        }

        for (size_t i = 0; i < numSamples; ++i)
        {
            auto x = V::loadSamples (channels, i);

            for (int s = 0; s < NumSections; ++s)
                x = b[s].process (x, s1[s], s2[s]);

            V::storeSamples (x, channels, i);
        }

        for (int s = 0; s < NumSections; ++s)
            V::storeMemories (s1[s], s2[s], memory + (size_t) s * memoryStride);
    }

    template <typename V>
    static void run (int numSections, float* const* channels, size_t numSamples, const Biquad* biquads, double* memory, size_t memoryStride) noexcept
    {
        switch (numSections)
        {
            case 1: run<V, 1> (channels, numSamples, biquads, memory, memoryStride); break;
            case 2: run<V, 2> (channels, numSamples, biquads, memory, memoryStride); break;
            case 3: run<V, 3> (channels, numSamples, biquads, memory, memoryStride); break;
            default: run<V, 4> (channels, numSamples, biquads, memory, memoryStride); break;
        }
    }

    static void sections (int numSections, float* const* channels, int numChannels, size_t numSamples,
                          const Biquad* biquads, double* memory, size_t memoryStride) noexcept
    {
        if (numChannels == 2)
            run<typename Set::Pair> (numSections, channels, numSamples, biquads, memory, memoryStride);
        else
            run<typename Set::Single> (numSections, channels, numSamples, biquads, memory, memoryStride);
    }

    // Two chains of two sections over a stereo block: the first chain's sections run in
    // the first half of a quad on sample i while the second chain's run in the second
    // half on sample i - 1, so every lane is busy. Memories hold a channel's pair side
    // by side.
    static void pipelined (float* left, float* right, size_t numSamples, const Biquad* first, const Biquad* second,
                           double* const* firstMemory, double* const* secondMemory) noexcept
    {
        using Quad = typename Set::Quad;
        lanes::BiquadLanes<Quad> b[2];
        Quad s1[2], s2[2];

        for (int k = 0; k < 2; ++k)
        {
            const auto& f = first[k];
            const auto& g = second[k];
            const auto* fm = firstMemory[k];
            const auto* gm = secondMemory[k];
            b[k] = { Quad::fromLanes (f.b0, f.b0, g.b0, g.b0), Quad::fromLanes (f.b1, f.b1, g.b1, g.b1),
                     Quad::fromLanes (f.b2, f.b2, g.b2, g.b2), Quad::fromLanes (f.a1, f.a1, g.a1, g.a1),
                     Quad::fromLanes (f.a2, f.a2, g.a2, g.a2) };
            s1[k] = Quad::fromLanes (fm[0], fm[2], gm[0], gm[2]);
            s2[k] = Quad::fromLanes (fm[1], fm[3], gm[1], gm[3]);
        }

        // The pipeline's fill and drain run only one half: the other half keeps its memories.
        auto runHalf = [&] (int k, const Quad& x, bool firstHalf)
        {
            const auto old1 = s1[k], old2 = s2[k];
            const auto y = b[k].process (x, s1[k], s2[k]);
            s1[k] = firstHalf ? Quad::template combine<0, 1> (s1[k], old1) : Quad::template combine<0, 1> (old1, s1[k]);
            s2[k] = firstHalf ? Quad::template combine<0, 1> (s2[k], old2) : Quad::template combine<0, 1> (old2, s2[k]);
            return y;
        };

        // Fill: the first sample through the first chain only.
        auto carried = runHalf (1, runHalf (0, Quad::pairThenFirstOf (left, right, Quad::fromLanes (0, 0, 0, 0)), true), true);

        for (size_t i = 1; i < numSamples; ++i)
        {
            const auto out = b[1].process (b[0].process (Quad::pairThenFirstOf (left + i, right + i, carried), s1[0], s2[0]), s1[1], s2[1]);
            Quad::template storeHalves<true, false, true> (out, nullptr, nullptr, left + i - 1, right + i - 1);
            carried = out;
        }

        // Drain: the last sample through the second chain only.
        const auto last = runHalf (1, runHalf (0, Quad::template combine<0, 0> (carried, carried), false), false);
        Quad::template storeHalves<true, false, true> (last, nullptr, nullptr, left + numSamples - 1, right + numSamples - 1);

        for (int k = 0; k < 2; ++k)
        {
            alignas (32) double m1[4], m2[4];
            Quad::store (Quad::snapToZero (s1[k]), m1);
            Quad::store (Quad::snapToZero (s2[k]), m2);

            auto* fm = firstMemory[k];
            auto* gm = secondMemory[k];
            fm[0] = m1[0], fm[1] = m2[0], fm[2] = m1[1], fm[3] = m2[1];
            gm[0] = m1[2], gm[1] = m2[2], gm[2] = m1[3], gm[3] = m2[3];
        }
    }
};

// The entries of each instruction set. An AVX2 entry compiles everything it calls
// for AVX2; the others are ordinary functions.
void scalarSections (int n, float* const* ch, int c, size_t s, const Biquad* b, double* m, size_t st) noexcept { SectionPasses<lanes::ScalarSet>::sections (n, ch, c, s, b, m, st); }

#if ZOV_LANES_SSE2
void sse2Sections (int n, float* const* ch, int c, size_t s, const Biquad* b, double* m, size_t st) noexcept { SectionPasses<lanes::Sse2Set>::sections (n, ch, c, s, b, m, st); }
#endif

#if ZOV_LANES_AVX2
ZOV_AVX2_ENTRY void avx2Sections (int n, float* const* ch, int c, size_t s, const Biquad* b, double* m, size_t st) noexcept { SectionPasses<lanes::Avx2Set>::sections (n, ch, c, s, b, m, st); }

ZOV_AVX2_ENTRY void avx2Pipelined (float* l, float* r, size_t n, const Biquad* f, const Biquad* g, double* const* fm, double* const* gm) noexcept
{
    SectionPasses<lanes::Avx2Set>::pipelined (l, r, n, f, g, fm, gm);
}
#endif
} // namespace

const FilterSectionSet::Passes& FilterSectionSet::passesFor (InstructionSet set) noexcept
{
    static constexpr Passes scalar { scalarSections, nullptr };

    switch (set)
    {
       #if ZOV_LANES_AVX2
        case InstructionSet::avx2: { static constexpr Passes avx2 { avx2Sections, avx2Pipelined }; return avx2; }
       #endif
       #if ZOV_LANES_SSE2
        case InstructionSet::sse2: { static constexpr Passes sse2 { sse2Sections, nullptr }; return sse2; }
       #endif
        default: return scalar;
    }
}

void FilterSectionSet::processInSeries (FilterSectionSet& first, FilterSectionSet& second,
                                        const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto stereo = block.getNumChannels() == 2 && numSamples > 0 && first.numChannels >= 2 && second.numChannels >= 2;
    float* const channels[] { stereo ? block.getChannelPointer (0) : nullptr, stereo ? block.getChannelPointer (1) : nullptr };

    if (stereo && first.passes->pipelined != nullptr && first.sections.size() == 2 && second.sections.size() == 2)
    {
        const Biquad firstBiquads[] { first.getBiquad (0), first.getBiquad (1) };
        const Biquad secondBiquads[] { second.getBiquad (0), second.getBiquad (1) };
        const auto firstStride = (size_t) first.numChannels * 2, secondStride = (size_t) second.numChannels * 2;
        double* const firstMemory[] { first.memories.data(), first.memories.data() + firstStride };
        double* const secondMemory[] { second.memories.data(), second.memories.data() + secondStride };

        first.passes->pipelined (channels[0], channels[1], numSamples, firstBiquads, secondBiquads, firstMemory, secondMemory);
        return;
    }

    // One pair pass of all the sections over a stereo block, on a copy of their
    // memories laid out as one set's.
    const auto total = first.sections.size() + second.sections.size();

    if (stereo && total <= sectionsPerPass)
    {
        Biquad biquads[sectionsPerPass];
        double memory[sectionsPerPass * 4];
        int k = 0;

        for (auto* set : { &first, &second })
            for (int s = 0; s < set->sections.size(); ++s, ++k)
            {
                biquads[k] = set->getBiquad (s);
                std::copy_n (set->memories.data() + (size_t) s * set->numChannels * 2, 4, memory + k * 4);
            }

        first.passes->sections (total, channels, 2, numSamples, biquads, memory, 4);

        k = 0;
        for (auto* set : { &first, &second })
            for (int s = 0; s < set->sections.size(); ++s, ++k)
                std::copy_n (memory + k * 4, 4, set->memories.data() + (size_t) s * set->numChannels * 2);

        return;
    }

    first.process (block);
    second.process (block);
}

void FilterSectionSet::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto channels = std::min ((size_t) block.getNumChannels(), (size_t) numChannels);
    const auto numSamples = block.getNumSamples();
    const auto numSections = sections.size();

    if (channels == 0 || numSamples == 0 || numSections == 0)
        return;

    jassert (memories.size() == (size_t) numSections * numChannels * 2);
    const auto stride = (size_t) numChannels * 2;

    for (int first = 0; first < numSections; first += sectionsPerPass)
    {
        const auto count = std::min (sectionsPerPass, numSections - first);
        Biquad biquads[sectionsPerPass];
        for (int k = 0; k < count; ++k)
            biquads[k] = readCoefficients (*sections.getUnchecked (first + k));

        for (size_t ch = 0; ch < channels; ch += 2)
        {
            float* const pair[] { block.getChannelPointer (ch), ch + 1 < channels ? block.getChannelPointer (ch + 1) : nullptr };
            passes->sections (count, pair, ch + 1 < channels ? 2 : 1, numSamples, biquads,
                              memories.data() + (size_t) first * stride + ch * 2, stride);
        }
    }
}
} // namespace zov
