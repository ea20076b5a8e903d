// The crossover network's sample loop, written once over a four-double type Quad and
// compiled twice by SharedCrossover.cpp (SSE2 and AVX2 lanes): deliberately no include
// guard. Each pass runs two sections, its lanes holding [first L, first R, second L,
// second R]; the two sections of a pass belong to chains that do not feed each other.
//
//   pass  first section          second section
//    0    LP c3 (trunk)           AP c0 (band 4)
//    1    LP c3 -> a              AP c1 (band 4)
//    2    LP c2 on a              AP c0 on a (band 3)
//    3    LP c2 -> b              AP c1 (band 3)
//    4    LP c1 on b              AP c0 on b (band 2)
//    5    LP c1 -> c              HP c1 (band 2)
//    6    LP c0 on c (band 0)     HP c0 on c (band 1)
//    7    LP c0 -> band 0         HP c0 -> band 1
//    8    AP c2 (band 4)          HP c2 (band 3)
//    9    HP c3 (band 4)          HP c2 -> band 3
//   10    HP c3 -> band 4         HP c1 -> band 2

struct Network
{
    using Coefficients = SharedCrossover::PassCoefficients;
    using Memory = SharedCrossover::PassMemory;

    // Transposed direct form II, as the band filters run it.
    static inline Quad pass (const Coefficients& c, Quad& s1, Quad& s2, Quad x) noexcept
    {
        const auto y = Quad::multiplyAdd (x, Quad::load (c.b0), s1);
        s1 = Quad::multiplySubtract (y, Quad::load (c.a1), Quad::multiplyAdd (x, Quad::load (c.b1), s2));
        s2 = Quad::multiplySubtract (y, Quad::load (c.a2), Quad::multiply (x, Quad::load (c.b2)));
        return y;
    }

    template <bool Stereo>
    static void run (const float* left, const float* right, float* const* outLeft, float* const* outRight,
                     size_t numSamples, const Coefficients* c, Memory* memory) noexcept
    {
        constexpr int n = SharedCrossover::numPasses;
        Quad s1[n], s2[n];

        for (int p = 0; p < n; ++p)
        {
            s1[p] = Quad::load (memory[p].s1);
            s2[p] = Quad::load (memory[p].s2);
        }

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = Quad::fromPair (left[i], Stereo ? right[i] : left[i]);

            const auto p1 = pass (c[0], s1[0], s2[0], x);
            const auto p2 = pass (c[1], s1[1], s2[1], p1);
            const auto p3 = pass (c[2], s1[2], s2[2], Quad::firstTwice (p2));
            const auto p4 = pass (c[3], s1[3], s2[3], p3);
            const auto p5 = pass (c[4], s1[4], s2[4], Quad::firstTwice (p4));
            const auto p6 = pass (c[5], s1[5], s2[5], p5);
            const auto p7 = pass (c[6], s1[6], s2[6], Quad::firstTwice (p6));
            const auto p8 = pass (c[7], s1[7], s2[7], p7);
            const auto p9 = pass (c[8], s1[8], s2[8], Quad::secondsOf (p2, p4));
            const auto p10 = pass (c[9], s1[9], s2[9], p9);
            const auto p11 = pass (c[10], s1[10], s2[10], Quad::firstOfSecondOf (p10, p6));

            Quad::template storeFloats<Stereo> (p8, outLeft[0] + i, outRight[0] + i, outLeft[1] + i, outRight[1] + i);
            Quad::template storeFloats<Stereo> (p11, outLeft[4] + i, outRight[4] + i, outLeft[2] + i, outRight[2] + i);
            Quad::template storeSecondFloats<Stereo> (p10, outLeft[3] + i, outRight[3] + i);
        }

        for (int p = 0; p < n; ++p)
        {
            Quad::store (Quad::snapToZero (s1[p]), memory[p].s1);
            Quad::store (Quad::snapToZero (s2[p]), memory[p].s2);
        }
    }
};
