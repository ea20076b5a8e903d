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
// Lane 0 is the left channel, lane 1 the right one: the same register width as a float
// pair pass, with every lane in use.
template <int NumSections>
void FilterSectionSet::processPairPass (float* left, float* right, size_t numSamples, const Biquad* biquads,
                                        double* memory, size_t memoryStride) noexcept
{
    __m128d b0[NumSections], b1[NumSections], b2[NumSections], a1[NumSections], a2[NumSections];
    __m128d s1[NumSections], s2[NumSections];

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

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)));

        for (int s = 0; s < NumSections; ++s)
        {
            const auto y = _mm_add_pd (_mm_mul_pd (x, b0[s]), s1[s]);
            s1[s] = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (x, b1[s]), _mm_mul_pd (y, a1[s])), s2[s]);
            s2[s] = _mm_sub_pd (_mm_mul_pd (x, b2[s]), _mm_mul_pd (y, a2[s]));
            x = y;
        }

        const auto out = _mm_cvtpd_ps (x);
        _mm_store_ss (left + i, out);
        _mm_store_ss (right + i, _mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    // snapToZero on both lanes at once: a memory survives only while it lies outside
    // +-snapLimit (a NaN does not), so a block ends without branches per value.
    const auto limit = _mm_set1_pd (snapLimit), negativeLimit = _mm_set1_pd (-snapLimit);
    auto snap = [&] (__m128d v)
    {
        return _mm_and_pd (v, _mm_or_pd (_mm_cmplt_pd (v, negativeLimit), _mm_cmpgt_pd (v, limit)));
    };

    for (int s = 0; s < NumSections; ++s)
    {
        auto* m = memory + (size_t) s * memoryStride;
        // Lane 0 holds the left channel's pair (m[0], m[1]), lane 1 the right one's (m[2], m[3]).
        const auto first = snap (s1[s]), second = snap (s2[s]);
        _mm_storeu_pd (m, _mm_unpacklo_pd (first, second));
        _mm_storeu_pd (m + 2, _mm_unpackhi_pd (first, second));
    }
}
#endif

#if ZOV_WIDE_LANES
// The SSE2 pass with fused multiply-adds and three-operand instructions.
template <int NumSections>
ZOV_WIDE_LANES_TARGET void FilterSectionSet::processPairPassWide (float* left, float* right, size_t numSamples, const Biquad* biquads,
                                                                  double* memory, size_t memoryStride) noexcept
{
    __m128d b0[NumSections], b1[NumSections], b2[NumSections], a1[NumSections], a2[NumSections];
    __m128d s1[NumSections], s2[NumSections];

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

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)));

        for (int s = 0; s < NumSections; ++s)
        {
            const auto y = _mm_fmadd_pd (x, b0[s], s1[s]);
            s1[s] = _mm_fnmadd_pd (y, a1[s], _mm_fmadd_pd (x, b1[s], s2[s]));
            s2[s] = _mm_fnmadd_pd (y, a2[s], _mm_mul_pd (x, b2[s]));
            x = y;
        }

        const auto out = _mm_cvtpd_ps (x);
        _mm_store_ss (left + i, out);
        _mm_store_ss (right + i, _mm_movehdup_ps (out));
    }

    const auto limit = _mm_set1_pd (snapLimit), negativeLimit = _mm_set1_pd (-snapLimit);
    auto snap = [&] (__m128d v)
    {
        return _mm_and_pd (v, _mm_or_pd (_mm_cmplt_pd (v, negativeLimit), _mm_cmpgt_pd (v, limit)));
    };

    for (int s = 0; s < NumSections; ++s)
    {
        auto* m = memory + (size_t) s * memoryStride;
        const auto first = snap (s1[s]), second = snap (s2[s]);
        _mm_storeu_pd (m, _mm_unpacklo_pd (first, second));
        _mm_storeu_pd (m + 2, _mm_unpackhi_pd (first, second));
    }
}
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
