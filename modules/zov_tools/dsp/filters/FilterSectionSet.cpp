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

// In both passes, memory points at the first section's memories of the first channel
// processed; sections are memoryStride apart, a channel's two memories are adjacent.
// The coefficients are copied to locals: the compiler then knows that writing samples
// cannot change them and keeps them out of the per-sample loads.
template <int NumSections>
void FilterSectionSet::processPass (float* channel, size_t numSamples, const Biquad* biquads,
                                    double* memory, size_t memoryStride) noexcept
{
    Biquad b[NumSections];
    double s1[NumSections], s2[NumSections];

    for (int s = 0; s < NumSections; ++s)
    {
        b[s] = biquads[s];
        s1[s] = memory[(size_t) s * memoryStride];
        s2[s] = memory[(size_t) s * memoryStride + 1];
    }

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = (double) channel[i];

        for (int s = 0; s < NumSections; ++s)
        {
            const auto y = (x * b[s].b0) + s1[s];
            s1[s] = (x * b[s].b1) - (y * b[s].a1) + s2[s];
            s2[s] = (x * b[s].b2) - (y * b[s].a2);
            x = y;
        }

        channel[i] = (float) x;
    }

    for (int s = 0; s < NumSections; ++s)
    {
        memory[(size_t) s * memoryStride] = snapToZero (s1[s]);
        memory[(size_t) s * memoryStride + 1] = snapToZero (s2[s]);
    }
}

#if JUCE_USE_SIMD && defined(__SSE2__)
namespace
{
// The sections of a pair pass in registers: lane 0 is the left channel, lane 1 the
// right one, the same register width as a float pair pass with every lane in use.
// memory points at the first section's memories of the left channel; sections are
// memoryStride apart, and each channel's two memories sit side by side.
template <int NumSections>
struct PairSections
{
    PairSections (const FilterSectionSet::Biquad* biquads, const double* memory, size_t memoryStride) noexcept
    {
        for (int s = 0; s < NumSections; ++s)
        {
            b0[s] = _mm_set1_pd (biquads[s].b0);
            b1[s] = _mm_set1_pd (biquads[s].b1);
            b2[s] = _mm_set1_pd (biquads[s].b2);
            a1[s] = _mm_set1_pd (biquads[s].a1);
            a2[s] = _mm_set1_pd (biquads[s].a2);

            const auto* m = memory + (size_t) s * memoryStride;
            s1[s] = _mm_setr_pd (m[0], m[2]);
            s2[s] = _mm_setr_pd (m[1], m[3]);
        }
    }

    void save (double* memory, size_t memoryStride) const noexcept
    {
        for (int s = 0; s < NumSections; ++s)
        {
            auto* m = memory + (size_t) s * memoryStride;
            const auto first = FilterSectionSet::snapToZero (s1[s]), second = FilterSectionSet::snapToZero (s2[s]);
            _mm_storeu_pd (m, _mm_unpacklo_pd (first, second));
            _mm_storeu_pd (m + 2, _mm_unpackhi_pd (first, second));
        }
    }

    __m128d b0[NumSections], b1[NumSections], b2[NumSections], a1[NumSections], a2[NumSections];
    __m128d s1[NumSections], s2[NumSections];
};
} // namespace

template <int NumSections>
void FilterSectionSet::processPairPass (float* left, float* right, size_t numSamples, const Biquad* biquads,
                                        double* memory, size_t memoryStride) noexcept
{
    PairSections<NumSections> p (biquads, memory, memoryStride);

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)));

        for (int s = 0; s < NumSections; ++s)
        {
            const auto y = _mm_add_pd (_mm_mul_pd (x, p.b0[s]), p.s1[s]);
            p.s1[s] = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (x, p.b1[s]), _mm_mul_pd (y, p.a1[s])), p.s2[s]);
            p.s2[s] = _mm_sub_pd (_mm_mul_pd (x, p.b2[s]), _mm_mul_pd (y, p.a2[s]));
            x = y;
        }

        const auto out = _mm_cvtpd_ps (x);
        _mm_store_ss (left + i, out);
        _mm_store_ss (right + i, _mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    p.save (memory, memoryStride);
}

 #if ZOV_WIDE_LANES
// The SSE2 pass with fused multiply-adds and three-operand instructions.
template <int NumSections>
ZOV_WIDE_LANES_TARGET void FilterSectionSet::processPairPassWide (float* left, float* right, size_t numSamples, const Biquad* biquads,
                                                                  double* memory, size_t memoryStride) noexcept
{
    PairSections<NumSections> p (biquads, memory, memoryStride);

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)));

        for (int s = 0; s < NumSections; ++s)
        {
            const auto y = _mm_fmadd_pd (x, p.b0[s], p.s1[s]);
            p.s1[s] = _mm_fnmadd_pd (y, p.a1[s], _mm_fmadd_pd (x, p.b1[s], p.s2[s]));
            p.s2[s] = _mm_fnmadd_pd (y, p.a2[s], _mm_mul_pd (x, p.b2[s]));
            x = y;
        }

        const auto out = _mm_cvtpd_ps (x);
        _mm_store_ss (left + i, out);
        _mm_store_ss (right + i, _mm_movehdup_ps (out));
    }

    p.save (memory, memoryStride);
}
 #endif
#endif

#if ! (JUCE_USE_SIMD && defined(__SSE2__))
template <int NumSections>
void FilterSectionSet::processPairPass (float* left, float* right, size_t numSamples, const Biquad* biquads,
                                        double* memory, size_t memoryStride) noexcept
{
    processPass<NumSections> (left, numSamples, biquads, memory, memoryStride);
    processPass<NumSections> (right, numSamples, biquads, memory + 2, memoryStride);
}
#endif

#if ZOV_WIDE_LANES
namespace
{
// One section per half of a register: lanes 0 and 1 the left and right channel of one
// section, lanes 2 and 3 those of another.
struct SectionPair
{
    __m256d b0, b1, b2, a1, a2, s1, s2;
};

ZOV_WIDE_LANES_TARGET inline __m256d runPair (SectionPair& p, __m256d x) noexcept
{
    const auto y = _mm256_fmadd_pd (x, p.b0, p.s1);
    p.s1 = _mm256_fnmadd_pd (y, p.a1, _mm256_fmadd_pd (x, p.b1, p.s2));
    p.s2 = _mm256_fnmadd_pd (y, p.a2, _mm256_mul_pd (x, p.b2));
    return y;
}

// Runs only one half: the lanes in KeepMask keep their memories (the pipeline's fill
// and drain, where that half has no sample).
template <int KeepMask>
ZOV_WIDE_LANES_TARGET inline __m256d runHalf (SectionPair& p, __m256d x) noexcept
{
    const auto s1 = p.s1, s2 = p.s2;
    const auto y = runPair (p, x);
    p.s1 = _mm256_blend_pd (p.s1, s1, KeepMask);
    p.s2 = _mm256_blend_pd (p.s2, s2, KeepMask);
    return y;
}

ZOV_WIDE_LANES_TARGET inline __m256d loadPair (const float* left, const float* right) noexcept
{
    return _mm256_castpd128_pd256 (_mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (left), _mm_load_ss (right))));
}

ZOV_WIDE_LANES_TARGET inline void storeUpperPair (__m256d v, float* left, float* right) noexcept
{
    const auto out = _mm_cvtpd_ps (_mm256_extractf128_pd (v, 1));
    _mm_store_ss (left, out);
    _mm_store_ss (right, _mm_movehdup_ps (out));
}

// [low half of a | low half of b]
ZOV_WIDE_LANES_TARGET inline __m256d lowHalves (__m256d a, __m256d b) noexcept
{
    return _mm256_insertf128_pd (a, _mm256_castpd256_pd128 (b), 1);
}

// Sections first[0..1] run in the low half on sample i while second[0..1] run in the
// high half on sample i - 1; memories hold a channel's pair side by side.
ZOV_WIDE_LANES_TARGET void runPipelined (float* left, float* right, size_t numSamples,
                                         const FilterSectionSet::Biquad* first, const FilterSectionSet::Biquad* second,
                                         double* const* firstMemory, double* const* secondMemory) noexcept
{
    SectionPair pairs[2];

    for (int k = 0; k < 2; ++k)
    {
        const auto& f = first[k];
        const auto& g = second[k];
        const auto* fm = firstMemory[k];
        const auto* gm = secondMemory[k];
        pairs[k] = { _mm256_setr_pd (f.b0, f.b0, g.b0, g.b0), _mm256_setr_pd (f.b1, f.b1, g.b1, g.b1),
                     _mm256_setr_pd (f.b2, f.b2, g.b2, g.b2), _mm256_setr_pd (f.a1, f.a1, g.a1, g.a1),
                     _mm256_setr_pd (f.a2, f.a2, g.a2, g.a2),
                     _mm256_setr_pd (fm[0], fm[2], gm[0], gm[2]), _mm256_setr_pd (fm[1], fm[3], gm[1], gm[3]) };
    }

    // Fill: the first sample through the first set only.
    auto carried = runHalf<0xc> (pairs[1], runHalf<0xc> (pairs[0], loadPair (left, right)));

    for (size_t i = 1; i < numSamples; ++i)
    {
        const auto out = runPair (pairs[1], runPair (pairs[0], lowHalves (loadPair (left + i, right + i), carried)));
        storeUpperPair (out, left + i - 1, right + i - 1);
        carried = out;
    }

    // Drain: the last sample through the second set only.
    const auto last = runHalf<0x3> (pairs[1], runHalf<0x3> (pairs[0], lowHalves (carried, carried)));
    storeUpperPair (last, left + numSamples - 1, right + numSamples - 1);

    for (int k = 0; k < 2; ++k)
    {
        alignas (32) double s1[4], s2[4];
        _mm256_store_pd (s1, FilterSectionSet::snapToZero (pairs[k].s1));
        _mm256_store_pd (s2, FilterSectionSet::snapToZero (pairs[k].s2));

        auto* fm = firstMemory[k];
        auto* gm = secondMemory[k];
        fm[0] = s1[0], fm[1] = s2[0], fm[2] = s1[1], fm[3] = s2[1];
        gm[0] = s1[2], gm[1] = s2[2], gm[2] = s1[3], gm[3] = s2[3];
    }
}
} // namespace
#endif

void FilterSectionSet::processInSeries (FilterSectionSet& first, FilterSectionSet& second,
                                        const juce::dsp::AudioBlock<float>& block) noexcept
{
#if ZOV_WIDE_LANES
    const auto numSamples = block.getNumSamples();

    if (WideLanes::isEnabled() && block.getNumChannels() == 2 && numSamples > 0
        && first.sections.size() == 2 && second.sections.size() == 2
        && first.numChannels >= 2 && second.numChannels >= 2)
    {
        const Biquad firstBiquads[] { first.getBiquad (0), first.getBiquad (1) };
        const Biquad secondBiquads[] { second.getBiquad (0), second.getBiquad (1) };
        const auto firstStride = (size_t) first.numChannels * 2, secondStride = (size_t) second.numChannels * 2;
        double* const firstMemory[] { first.memories.data(), first.memories.data() + firstStride };
        double* const secondMemory[] { second.memories.data(), second.memories.data() + secondStride };

        runPipelined (block.getChannelPointer (0), block.getChannelPointer (1), numSamples,
                      firstBiquads, secondBiquads, firstMemory, secondMemory);
        return;
    }
#endif

#if JUCE_USE_SIMD && defined(__SSE2__)
    // One pair pass of all the sections over a stereo block, on a copy of their
    // memories laid out as one set's.
    const auto total = first.sections.size() + second.sections.size();

    if (block.getNumChannels() == 2 && block.getNumSamples() > 0 && total <= sectionsPerPass
        && first.numChannels >= 2 && second.numChannels >= 2)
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

        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);

        switch (total)
        {
            case 1: processPairPass<1> (left, right, block.getNumSamples(), biquads, memory, 4); break;
            case 2: processPairPass<2> (left, right, block.getNumSamples(), biquads, memory, 4); break;
            case 3: processPairPass<3> (left, right, block.getNumSamples(), biquads, memory, 4); break;
            default: processPairPass<4> (left, right, block.getNumSamples(), biquads, memory, 4); break;
        }

        k = 0;
        for (auto* set : { &first, &second })
            for (int s = 0; s < set->sections.size(); ++s, ++k)
                std::copy_n (memory + k * 4, 4, set->memories.data() + (size_t) s * set->numChannels * 2);

        return;
    }
#endif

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
    [[maybe_unused]] const auto wide = WideLanes::isEnabled();

    for (int first = 0; first < numSections; first += sectionsPerPass)
    {
        const auto count = std::min (sectionsPerPass, numSections - first);
        Biquad biquads[sectionsPerPass];
        for (int k = 0; k < count; ++k)
            biquads[k] = readCoefficients (*sections.getUnchecked (first + k));

        for (size_t ch = 0; ch < channels; ch += 2)
        {
            auto* memory = memories.data() + (size_t) first * stride + ch * 2;
            auto* channel = block.getChannelPointer (ch);

            if (ch + 1 < channels)
            {
                auto* next = block.getChannelPointer (ch + 1);
#if ZOV_WIDE_LANES
                if (wide)
                {
                    switch (count)
                    {
                        case 1: processPairPassWide<1> (channel, next, numSamples, biquads, memory, stride); break;
                        case 2: processPairPassWide<2> (channel, next, numSamples, biquads, memory, stride); break;
                        case 3: processPairPassWide<3> (channel, next, numSamples, biquads, memory, stride); break;
                        default: processPairPassWide<4> (channel, next, numSamples, biquads, memory, stride); break;
                    }
                    continue;
                }
#endif
                switch (count)
                {
                    case 1: processPairPass<1> (channel, next, numSamples, biquads, memory, stride); break;
                    case 2: processPairPass<2> (channel, next, numSamples, biquads, memory, stride); break;
                    case 3: processPairPass<3> (channel, next, numSamples, biquads, memory, stride); break;
                    default: processPairPass<4> (channel, next, numSamples, biquads, memory, stride); break;
                }
            }
            else
            {
                switch (count)
                {
                    case 1: processPass<1> (channel, numSamples, biquads, memory, stride); break;
                    case 2: processPass<2> (channel, numSamples, biquads, memory, stride); break;
                    case 3: processPass<3> (channel, numSamples, biquads, memory, stride); break;
                    default: processPass<4> (channel, numSamples, biquads, memory, stride); break;
                }
            }
        }
    }
}
} // namespace zov
