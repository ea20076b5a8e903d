/*
 * Puts the same small filter networks through the lane types of each instruction set and holds the
 * results against the scalar run. runSet bundles one four-lane and one two-lane network into a
 * Results value, and a plain function per set makes them callable from a table. The networks keep
 * both output samples and final filter memories, so differences in state show up too. Two further
 * tests cover the snapping of tiny memories and the choice of an instruction set.
 */
#include <zov_tools/include_zov_tools.h>

#include <gtest/gtest.h>

// Each instruction set's lanes against the scalar ones: the same section steps,
// shuffles, stores and memory snapping give the same samples (to the rounding of
// fused multiply-adds), so a filter sounds the same whichever set runs it.

namespace
{
using zov::lanes::BiquadLanes;

constexpr int numSamples = 64;
using Output = std::array<float, 4 * numSamples>;

// Holds four output values per input sample, one from each lane, and four memories aligned to 32
// bytes, the size of four doubles.
struct QuadResult
{
    Output samples {};
    alignas (32) double memories[4] {};
};

// A small two-chain network over a stereo input: both halves of a pass, then the
// halves recombined every way the crossover and the pipeline use them.
template <typename Quad>
QuadResult runQuads (const float* left, const float* right)
{
    // Lanes 0 and 1 share one set of coefficients and lanes 2 and 3 another, so the two halves
    // filter the same stereo pair differently.
    alignas (32) const double b0[] { 0.2, 0.2, 0.7, 0.7 }, b1[] { 0.4, 0.4, -0.3, -0.3 }, b2[] { 0.2, 0.2, 0.1, 0.1 };
    alignas (32) const double a1[] { -0.5, -0.5, 0.25, 0.25 }, a2[] { 0.3, 0.3, -0.1, -0.1 };
    const BiquadLanes<Quad> section { Quad::load (b0), Quad::load (b1), Quad::load (b2), Quad::load (a1), Quad::load (a2) };
    // The memories start unequal so that swapped lanes would change the output.
    auto s1 = Quad::fromLanes (0.01, -0.02, 1.0e-21, 0.5), s2 = Quad::fromLanes (0, 0, 0, 0);
    auto t1 = s2, t2 = s2;

    QuadResult result;
    auto* out = result.samples.data();

    for (int i = 0; i < numSamples; ++i)
    {
        // The section carries its state from sample to sample in s1 and s2; the second section
        // below has its own in t1 and t2. The combine calls in this loop use all four pairs of
        // half selectors.
        const auto p = section.process (Quad::fromPair (left[i], right[i]), s1, s2);
        const auto q = section.process (Quad::template combine<0, 0> (p, p), t1, t2);
        const auto r = Quad::template combine<1, 1> (p, q);
        const auto u = Quad::template combine<0, 1> (Quad::pairThenFirstOf (left + i, right + i, q), r);
        const auto v = Quad::multiplySubtract (u, Quad::template combine<1, 0> (q, p), Quad::multiply (r, u));
        // Writes the four lanes to four neighbouring floats, which is why out advances by four per
        // sample.
        Quad::template storeHalves<true, true, true> (v, out + 4 * i, out + 4 * i + 1, out + 4 * i + 2, out + 4 * i + 3);
    }

    // Lane 0 is scaled by 1e-30 and gets nothing added, so it falls below the snap limit and must
    // be stored as zero. The other lanes hold s1 + t2 and must survive.
    Quad::store (Quad::snapToZero (Quad::multiplyAdd (s1, Quad::fromLanes (1.0e-30, 1, 1, 1), Quad::multiply (t2, Quad::fromLanes (0, 1, 1, 1)))), result.memories);
    return result;
}

struct PairResult
{
    std::array<float, 2 * numSamples> samples {};
    double memories[4] {};
};

// Two sections over a channel pair, memories in the filters' layout.
template <typename Pair>
PairResult runPairs (const float* left, const float* right)
{
    // Processing writes back over its input, so it works on copies and the caller's samples stay
    // intact for the next instruction set.
    std::array<float, numSamples> l, r;
    std::copy_n (left, numSamples, l.begin());
    std::copy_n (right, numSamples, r.begin());
    float* const channels[] { l.data(), r.data() };

    const BiquadLanes<Pair> section { Pair::broadcast (0.3), Pair::broadcast (-0.2), Pair::broadcast (0.1),
                                      Pair::broadcast (-0.6), Pair::broadcast (0.2) };
    // The two memories of a channel lie side by side, so s1 takes slots 0 and 2 and s2 takes slots
    // 1 and 3.
    const double start[] { 0.1, -0.1, 2.0e-21, 0.3 };
    Pair s1, s2;
    Pair::loadMemories (start, s1, s2);

    for (size_t i = 0; i < numSamples; ++i)
        Pair::storeSamples (section.process (Pair::loadSamples (channels, i), s1, s2), channels, i);

    PairResult result;
    // Scaling s1 by 1e-30 pushes slots 0 and 2 under the snap limit while s2 is stored as it is.
    // The test checks both outcomes.
    Pair::storeMemories (Pair::multiply (s1, Pair::broadcast (1.0e-30)), s2, result.memories);

    for (int i = 0; i < numSamples; ++i)
    {
        result.samples[(size_t) (2 * i)] = l[(size_t) i];
        result.samples[(size_t) (2 * i + 1)] = r[(size_t) i];
    }

    return result;
}

struct Results
{
    QuadResult quads;
    PairResult pairs;
};

template <typename Set>
Results runSet (const float* left, const float* right)
{
    return { runQuads<typename Set::Quad> (left, right), runPairs<typename Set::Pair> (left, right) };
}

// These wrappers share one signature, so the test can keep them in a table of function pointers.
Results runScalar (const float* l, const float* r) { return runSet<zov::lanes::ScalarSet> (l, r); }
#if ZOV_LANES_SSE2
Results runSse2 (const float* l, const float* r) { return runSet<zov::lanes::Sse2Set> (l, r); }
#endif
#if ZOV_LANES_AVX2
// Must only be called once the processor is known to support AVX2; elsewhere its instructions
// would fault.
ZOV_AVX2_ENTRY Results runAvx2 (const float* l, const float* r) { return runSet<zov::lanes::Avx2Set> (l, r); }
#endif

template <typename Samples>
void expectSameSamples (const Samples& actual, const Samples& expected)
{
    // The tolerance is absolute near zero and relative for large values: an expected 3.0 allows a
    // difference of 4e-6. The assertion stops at the first bad sample, as later ones would follow
    // from it through the filter state.
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR (actual[i], expected[i], 1.0e-6f * (1.0f + std::abs (expected[i]))) << "sample " << i;
}

void expectSameMemories (const double* actual, const double* expected, int count)
{
    // The memories are doubles, so the bound is far tighter than for the float samples. All of
    // them are reported, not just the first that differs.
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-12 * (1.0 + std::abs (expected[i]))) << "memory " << i;
}
} // namespace

TEST (Lanes, EveryInstructionSetComputesWhatTheScalarLanesDo)
{
    std::array<float, numSamples> left, right;
    // The fixed seed gives each run the same input, and sample 9 of the right channel is an exact
    // zero.
    juce::Random random (7);
    for (int i = 0; i < numSamples; ++i)
    {
        left[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
        right[(size_t) i] = i == 9 ? 0.0f : random.nextFloat() * 2.0f - 1.0f;
    }

    const auto expected = runScalar (left.data(), right.data());

    // The runs end with some memories below the snap limit: those are zero, the others kept.
    EXPECT_EQ (expected.quads.memories[0], 0.0);
    // Checked on the scalar run because comparing sets alone would also pass if no set snapped, or
    // if each zeroed everything.
    EXPECT_NE (expected.quads.memories[1], 0.0);
    EXPECT_EQ (expected.pairs.memories[0], 0.0);
    EXPECT_EQ (expected.pairs.memories[2], 0.0);
    EXPECT_NE (expected.pairs.memories[1], 0.0);

    std::vector<std::pair<const char*, Results (*) (const float*, const float*)>> sets;
   #if ZOV_LANES_SSE2
    sets.push_back ({ "SSE2", runSse2 });
   #endif
   #if ZOV_LANES_AVX2
    // Being compiled in is not enough for AVX2; the processor running the test has to support it
    // as well.
    if (zov::InstructionSets::isAvailable (zov::InstructionSet::avx2))
        sets.push_back ({ "AVX2", runAvx2 });
   #endif

    for (const auto& [name, run] : sets)
    {
        SCOPED_TRACE (name);
        const auto actual = run (left.data(), right.data());
        expectSameSamples (actual.quads.samples, expected.quads.samples);
        expectSameSamples (actual.pairs.samples, expected.pairs.samples);
        expectSameMemories (actual.quads.memories, expected.quads.memories, 4);
        expectSameMemories (actual.pairs.memories, expected.pairs.memories, 4);
    }
}

TEST (Lanes, SnappingZeroesTinyMemoriesAndNaNOnEveryLane)
{
    // The limit lies between 1e-21, which becomes zero with either sign, and 2e-20, which is kept.
    // NaN becomes zero too; left in a filter memory it would feed back into each later sample.
    const double values[] { 1.0e-21, -1.0e-21, 2.0e-20, std::numeric_limits<double>::quiet_NaN() };
    const double expected[] { 0.0, 0.0, 2.0e-20, 0.0 };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (zov::lanes::snapToZero (values[i]), expected[i]) << i;

    using Quad = zov::lanes::ScalarSet::Quad;
    alignas (32) double snapped[4];
    Quad::store (Quad::snapToZero (Quad::load (values)), snapped);
    expectSameMemories (snapped, expected, 4);
}

TEST (Lanes, ChoosingASetFallsBackToTheWidestAvailableNotWiderThanAsked)
{
    using zov::InstructionSet;
    using zov::InstructionSets;

    EXPECT_TRUE (InstructionSets::isAvailable (InstructionSet::scalar));
    EXPECT_EQ (InstructionSets::isAvailable (InstructionSet::sse2), ZOV_LANES_SSE2 != 0);

    for (const auto set : InstructionSets::all)
    {
        // Asking for a set that is not available gives a narrower one. The comparison of enum
        // values relies on the sets being declared from narrowest to widest.
        const InstructionSets::ScopedChoice choice (set);
        EXPECT_TRUE (InstructionSets::isAvailable (InstructionSets::chosen()));
        EXPECT_LE ((int) InstructionSets::chosen(), (int) set);
        EXPECT_EQ (InstructionSets::chosen() == set, InstructionSets::isAvailable (set));
    }

    // The choices made in the loop have ended with their scopes, so the selection must be back at
    // the widest available set.
    EXPECT_EQ (InstructionSets::chosen(), InstructionSets::widest());
}
