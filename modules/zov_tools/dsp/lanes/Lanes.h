#pragma once

// Which instruction sets the audio loops are compiled for: the one place that asks.
// SSE2 lanes need JUCE's SIMD switch and an SSE2 target; the AVX2 lanes are
// run-time clones beside them (GCC and Clang target attributes). Everything else,
// JUCE_USE_SIMD=0 builds included, runs the scalar lanes.
#if JUCE_USE_SIMD && defined(__SSE2__)
 #include <immintrin.h>
 #define ZOV_LANES_SSE2 1
#else
 #define ZOV_LANES_SSE2 0
#endif

#if ZOV_LANES_SSE2 && (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
 #define ZOV_LANES_AVX2 1
 /** Functions whose code may use the AVX2 lanes. */
 #define ZOV_AVX2_TARGET __attribute__ ((target ("avx2,fma")))
 /** An entry into a generic loop for the AVX2 lanes: everything it calls is inlined
     into it, so that the loop is compiled for the AVX2 target. */
 #define ZOV_AVX2_ENTRY __attribute__ ((target ("avx2,fma"), flatten))
 /** AVX2 without fused multiply-adds, for loops the compiler vectorises whose
     results must not depend on the instruction set (a contracted multiply and add
     rounds differently). */
 #define ZOV_AVX2_UNFUSED_TARGET __attribute__ ((target ("avx2")))
#else
 #define ZOV_LANES_AVX2 0
#endif

namespace zov::lanes
{
/** Filter memories within +-snapLimit are zeroed at the end of every block, so a
    decay into silence ends at zero instead of in denormals. Far below the float
    threshold of 1e-8: a low cutoff at a high rate keeps memories around 1e-9 of the
    signal level, and snapping those at the end of short blocks silenced the lowest
    band. */
inline constexpr double snapLimit = 1.0e-20;

inline double snapToZero (double value) noexcept
{
    return value < -snapLimit || value > snapLimit ? value : 0.0;
}

/** Lanes of doubles held as plain values: the form every processor runs. Lane c of
    a pair or single is channel c; a quad holds [first left, first right, second left,
    second right], two stereo sections side by side. */
template <int N>
struct Scalar
{
    double v[N];

    static Scalar broadcast (double value) noexcept
    {
        Scalar r;
        for (auto& x : r.v)
            x = value;
        return r;
    }

    static Scalar load (const double* p) noexcept
    {
        Scalar r;
        for (int i = 0; i < N; ++i)
            r.v[i] = p[i];
        return r;
    }

    static void store (const Scalar& q, double* p) noexcept
    {
        for (int i = 0; i < N; ++i)
            p[i] = q.v[i];
    }

    static Scalar multiply (const Scalar& a, const Scalar& b) noexcept
    {
        Scalar r;
        for (int i = 0; i < N; ++i)
            r.v[i] = a.v[i] * b.v[i];
        return r;
    }

    static Scalar multiplyAdd (const Scalar& a, const Scalar& b, const Scalar& c) noexcept
    {
        Scalar r;
        for (int i = 0; i < N; ++i)
            r.v[i] = a.v[i] * b.v[i] + c.v[i];
        return r;
    }

    // c - a * b
    static Scalar multiplySubtract (const Scalar& a, const Scalar& b, const Scalar& c) noexcept
    {
        Scalar r;
        for (int i = 0; i < N; ++i)
            r.v[i] = c.v[i] - a.v[i] * b.v[i];
        return r;
    }

    static Scalar snapToZero (const Scalar& q) noexcept
    {
        Scalar r;
        for (int i = 0; i < N; ++i)
            r.v[i] = lanes::snapToZero (q.v[i]);
        return r;
    }

    // Channels: lane c is sample i of channels[c]; memories of channel c at m[2c], m[2c + 1].
    static Scalar loadSamples (float* const* channels, size_t i) noexcept
    {
        Scalar r;
        for (int c = 0; c < N; ++c)
            r.v[c] = (double) channels[c][i];
        return r;
    }

    static void storeSamples (const Scalar& q, float* const* channels, size_t i) noexcept
    {
        for (int c = 0; c < N; ++c)
            channels[c][i] = (float) q.v[c];
    }

    static void loadMemories (const double* m, Scalar& s1, Scalar& s2) noexcept
    {
        for (int c = 0; c < N; ++c)
        {
            s1.v[c] = m[2 * c];
            s2.v[c] = m[2 * c + 1];
        }
    }

    static void storeMemories (const Scalar& s1, const Scalar& s2, double* m) noexcept
    {
        const auto first = snapToZero (s1), second = snapToZero (s2);

        for (int c = 0; c < N; ++c)
        {
            m[2 * c] = first.v[c];
            m[2 * c + 1] = second.v[c];
        }
    }

    // Quads.
    static Scalar fromLanes (double a, double b, double c, double d) noexcept { return { { a, b, c, d } }; }
    static Scalar fromPair (float left, float right) noexcept { return fromLanes (left, right, left, right); }

    /** [the given half of a, the given half of b] */
    template <int HalfOfA, int HalfOfB>
    static Scalar combine (const Scalar& a, const Scalar& b) noexcept
    {
        return fromLanes (a.v[2 * HalfOfA], a.v[2 * HalfOfA + 1], b.v[2 * HalfOfB], b.v[2 * HalfOfB + 1]);
    }

    /** [*left, *right, the first half of q] */
    static Scalar pairThenFirstOf (const float* left, const float* right, const Scalar& q) noexcept { return fromLanes (*left, *right, q.v[0], q.v[1]); }

    /** Rounds the halves that are asked for to float: lanes 0 and 1 to firstLeft and
        firstRight, lanes 2 and 3 to secondLeft and secondRight (right only when Stereo). */
    template <bool Stereo, bool First, bool Second>
    static void storeHalves (const Scalar& q, float* firstLeft, float* firstRight, float* secondLeft, float* secondRight) noexcept
    {
        if constexpr (First)
        {
            *firstLeft = (float) q.v[0];
            if constexpr (Stereo)
                *firstRight = (float) q.v[1];
        }

        if constexpr (Second)
        {
            *secondLeft = (float) q.v[2];
            if constexpr (Stereo)
                *secondRight = (float) q.v[3];
        }
    }
};

/** One section's coefficients on every lane of V, and the section's sample step. */
template <typename V>
struct BiquadLanes
{
    V b0, b1, b2, a1, a2;

    /** Transposed direct form II; s1 and s2 are the section's memories. */
    V process (const V& x, V& s1, V& s2) const noexcept
    {
        const auto y = V::multiplyAdd (x, b0, s1);
        s1 = V::multiplySubtract (y, a1, V::multiplyAdd (x, b1, s2));
        s2 = V::multiplySubtract (y, a2, V::multiply (x, b2));
        return y;
    }
};

#if ZOV_LANES_SSE2
struct Sse2Arithmetic
{
    static __m128d multiplyAdd (__m128d a, __m128d b, __m128d c) noexcept { return _mm_add_pd (_mm_mul_pd (a, b), c); }
    static __m128d multiplySubtract (__m128d a, __m128d b, __m128d c) noexcept { return _mm_sub_pd (c, _mm_mul_pd (a, b)); }
};

/** Two channels in one SSE2 register. With FusedArithmetic its multiply-adds are
    fused, and only AVX2 entries may run it. */
template <typename Arithmetic>
struct Pair
{
    __m128d v;

    static Pair broadcast (double value) noexcept { return { _mm_set1_pd (value) }; }
    static Pair multiply (Pair a, Pair b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
    static Pair multiplyAdd (Pair a, Pair b, Pair c) noexcept { return { Arithmetic::multiplyAdd (a.v, b.v, c.v) }; }
    static Pair multiplySubtract (Pair a, Pair b, Pair c) noexcept { return { Arithmetic::multiplySubtract (a.v, b.v, c.v) }; }

    // Without branches; a NaN does not survive.
    static Pair snapToZero (Pair p) noexcept;

    static Pair loadSamples (float* const* channels, size_t i) noexcept
    {
        return { _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (channels[0] + i), _mm_load_ss (channels[1] + i))) };
    }

    static void storeSamples (Pair p, float* const* channels, size_t i) noexcept { storePair<true> (p.v, channels[0] + i, channels[1] + i); }

    template <bool Stereo>
    static void storePair (__m128d pair, float* left, float* right) noexcept
    {
        const auto f = _mm_cvtpd_ps (pair);
        _mm_store_ss (left, f);

        if constexpr (Stereo)
            _mm_store_ss (right, _mm_shuffle_ps (f, f, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    static void loadMemories (const double* m, Pair& s1, Pair& s2) noexcept
    {
        s1 = { _mm_setr_pd (m[0], m[2]) };
        s2 = { _mm_setr_pd (m[1], m[3]) };
    }

    static void storeMemories (Pair s1, Pair s2, double* m) noexcept
    {
        const auto first = snapToZero (s1).v, second = snapToZero (s2).v;
        _mm_storeu_pd (m, _mm_unpacklo_pd (first, second));
        _mm_storeu_pd (m + 2, _mm_unpackhi_pd (first, second));
    }
};

template <typename Arithmetic>
Pair<Arithmetic> Pair<Arithmetic>::snapToZero (Pair p) noexcept
{
    const auto limit = _mm_set1_pd (snapLimit), negativeLimit = _mm_set1_pd (-snapLimit);
    return { _mm_and_pd (p.v, _mm_or_pd (_mm_cmplt_pd (p.v, negativeLimit), _mm_cmpgt_pd (p.v, limit))) };
}

/** A quad as two SSE2 pairs. */
struct Sse2Quad
{
    using Half = Pair<Sse2Arithmetic>;
    Half first, second;

    static Sse2Quad load (const double* p) noexcept { return { { _mm_load_pd (p) }, { _mm_load_pd (p + 2) } }; }

    static void store (Sse2Quad q, double* p) noexcept
    {
        _mm_store_pd (p, q.first.v);
        _mm_store_pd (p + 2, q.second.v);
    }

    static Sse2Quad multiply (Sse2Quad a, Sse2Quad b) noexcept { return { Half::multiply (a.first, b.first), Half::multiply (a.second, b.second) }; }
    static Sse2Quad multiplyAdd (Sse2Quad a, Sse2Quad b, Sse2Quad c) noexcept
    {
        return { Half::multiplyAdd (a.first, b.first, c.first), Half::multiplyAdd (a.second, b.second, c.second) };
    }
    static Sse2Quad multiplySubtract (Sse2Quad a, Sse2Quad b, Sse2Quad c) noexcept
    {
        return { Half::multiplySubtract (a.first, b.first, c.first), Half::multiplySubtract (a.second, b.second, c.second) };
    }

    static Sse2Quad snapToZero (Sse2Quad q) noexcept { return { Half::snapToZero (q.first), Half::snapToZero (q.second) }; }

    static Sse2Quad fromLanes (double a, double b, double c, double d) noexcept { return { { _mm_setr_pd (a, b) }, { _mm_setr_pd (c, d) } }; }

    static Sse2Quad fromPair (float left, float right) noexcept
    {
        const Half pair { _mm_cvtps_pd (_mm_unpacklo_ps (_mm_set_ss (left), _mm_set_ss (right))) };
        return { pair, pair };
    }

    template <int HalfOfA, int HalfOfB>
    static Sse2Quad combine (Sse2Quad a, Sse2Quad b) noexcept
    {
        return { HalfOfA == 0 ? a.first : a.second, HalfOfB == 0 ? b.first : b.second };
    }

    static Sse2Quad pairThenFirstOf (const float* left, const float* right, Sse2Quad q) noexcept
    {
        return { { _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (left), _mm_load_ss (right))) }, q.first };
    }

    template <bool Stereo, bool First, bool Second>
    static void storeHalves (Sse2Quad q, float* firstLeft, float* firstRight, float* secondLeft, float* secondRight) noexcept
    {
        if constexpr (First)
            Half::storePair<Stereo> (q.first.v, firstLeft, firstRight);

        if constexpr (Second)
            Half::storePair<Stereo> (q.second.v, secondLeft, secondRight);
    }
};
#endif

#if ZOV_LANES_AVX2
struct FusedArithmetic
{
    ZOV_AVX2_TARGET static __m128d multiplyAdd (__m128d a, __m128d b, __m128d c) noexcept { return _mm_fmadd_pd (a, b, c); }
    ZOV_AVX2_TARGET static __m128d multiplySubtract (__m128d a, __m128d b, __m128d c) noexcept { return _mm_fnmadd_pd (a, b, c); }
};

/** A quad in one AVX2 register, with fused multiply-adds. */
struct Avx2Quad
{
    __m256d v;

    ZOV_AVX2_TARGET static Avx2Quad load (const double* p) noexcept { return { _mm256_load_pd (p) }; }
    ZOV_AVX2_TARGET static void store (Avx2Quad q, double* p) noexcept { _mm256_store_pd (p, q.v); }
    ZOV_AVX2_TARGET static Avx2Quad multiply (Avx2Quad a, Avx2Quad b) noexcept { return { _mm256_mul_pd (a.v, b.v) }; }
    ZOV_AVX2_TARGET static Avx2Quad multiplyAdd (Avx2Quad a, Avx2Quad b, Avx2Quad c) noexcept { return { _mm256_fmadd_pd (a.v, b.v, c.v) }; }
    ZOV_AVX2_TARGET static Avx2Quad multiplySubtract (Avx2Quad a, Avx2Quad b, Avx2Quad c) noexcept { return { _mm256_fnmadd_pd (a.v, b.v, c.v) }; }

    ZOV_AVX2_TARGET static Avx2Quad snapToZero (Avx2Quad q) noexcept
    {
        const auto limit = _mm256_set1_pd (snapLimit), negativeLimit = _mm256_set1_pd (-snapLimit);
        return { _mm256_and_pd (q.v, _mm256_or_pd (_mm256_cmp_pd (q.v, negativeLimit, _CMP_LT_OQ), _mm256_cmp_pd (q.v, limit, _CMP_GT_OQ))) };
    }

    ZOV_AVX2_TARGET static Avx2Quad fromLanes (double a, double b, double c, double d) noexcept { return { _mm256_setr_pd (a, b, c, d) }; }

    ZOV_AVX2_TARGET static Avx2Quad fromPair (float left, float right) noexcept
    {
        const auto pair = _mm_unpacklo_ps (_mm_set_ss (left), _mm_set_ss (right));
        return { _mm256_cvtps_pd (_mm_movelh_ps (pair, pair)) };
    }

    template <int HalfOfA, int HalfOfB>
    ZOV_AVX2_TARGET static Avx2Quad combine (Avx2Quad a, Avx2Quad b) noexcept
    {
        if constexpr (HalfOfA == 0 && HalfOfB == 1)
            return { _mm256_blend_pd (a.v, b.v, 0xc) };
        else
            return { _mm256_permute2f128_pd (a.v, b.v, HalfOfA | ((2 + HalfOfB) << 4)) };
    }

    ZOV_AVX2_TARGET static Avx2Quad pairThenFirstOf (const float* left, const float* right, Avx2Quad q) noexcept
    {
        const auto pair = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (left), _mm_load_ss (right)));
        return { _mm256_insertf128_pd (_mm256_castpd128_pd256 (pair), _mm256_castpd256_pd128 (q.v), 1) };
    }

    template <bool Stereo, bool First, bool Second>
    ZOV_AVX2_TARGET static void storeHalves (Avx2Quad q, float* firstLeft, float* firstRight, float* secondLeft, float* secondRight) noexcept
    {
        const auto f = _mm256_cvtpd_ps (q.v);

        if constexpr (First)
        {
            _mm_store_ss (firstLeft, f);
            if constexpr (Stereo)
                storeLane<1> (f, firstRight);
        }

        if constexpr (Second)
        {
            storeLane<2> (f, secondLeft);
            if constexpr (Stereo)
                storeLane<3> (f, secondRight);
        }
    }

    template <int Lane>
    ZOV_AVX2_TARGET static void storeLane (__m128 f, float* destination) noexcept
    {
        const auto bits = _mm_extract_ps (f, Lane);
        std::memcpy (destination, &bits, sizeof (float));
    }
};
#endif

/** The lanes of one instruction set: Single for a lone channel, Pair for two, Quad
    for two stereo sections side by side. */
template <typename PairLanes, typename QuadLanes>
struct LaneSet
{
    using Single = Scalar<1>;
    using Pair = PairLanes;
    using Quad = QuadLanes;
};

using ScalarSet = LaneSet<Scalar<2>, Scalar<4>>;

#if ZOV_LANES_SSE2
using Sse2Set = LaneSet<Pair<Sse2Arithmetic>, Sse2Quad>;
#endif

#if ZOV_LANES_AVX2
using Avx2Set = LaneSet<Pair<FusedArithmetic>, Avx2Quad>;
#endif
} // namespace zov::lanes
