/*
 * Checks how a filter request becomes coefficients and how those reach running filter sections.
 * designCoefficientList turns a FilterInfo into a list of normalised sections, which the first
 * tests compare with JUCE's designs, the Butterworth magnitude formula and closed forms. The later
 * tests cover the frequency limits, unknown types and the writing of sets into storage that
 * already exists. The final test joins both halves: it designs, builds sections, redesigns in
 * place and checks values and addresses.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include <complex>

namespace
{
using zov::MSFilterType;
using namespace zov::SynchronousCoefficients;
using Arr = juce::dsp::IIR::ArrayCoefficients<double>;

// One request and the six unnormalised coefficients that JUCE gives for the same parameters.
struct ReferenceCase
{
    MSFilterType type;
    double fs;
    float f, q, gain;
    std::array<double, 6> reference; // b0, b1, b2, a0, a1, a2 as JUCE's factories give them
    // (values chosen exact in float, so the float request equals the double reference)
};

TEST (SynchronousCoefficients, SingleSectionDesignsMatchCookbookForms)
{
    const ReferenceCase cases[] = {
        { MSFilterType::Peak, 48000.0, 2500.0f, 1.25f, 2.0f, Arr::makePeakFilter (48000.0, 2500.0, 1.25, 2.0) },
        { MSFilterType::Peak, 44100.0, 120.0f, 0.5f, 0.25f, Arr::makePeakFilter (44100.0, 120.0, 0.5, 0.25) },
        { MSFilterType::LowPass, 48000.0, 1000.0f, 0.75f, 1.0f, Arr::makeLowPass (48000.0, 1000.0, 0.75) },
        { MSFilterType::LowPass, 96000.0, 18000.0f, 3.0f, 1.0f, Arr::makeLowPass (96000.0, 18000.0, 3.0) },
        { MSFilterType::HighPass, 44100.0, 350.0f, 0.75f, 1.0f, Arr::makeHighPass (44100.0, 350.0, 0.75) },
        { MSFilterType::HighPass, 48000.0, 40.0f, 2.0f, 1.0f, Arr::makeHighPass (48000.0, 40.0, 2.0) },
        { MSFilterType::BandPass, 48000.0, 3000.0f, 4.0f, 1.0f, Arr::makeBandPass (48000.0, 3000.0, 4.0) },
        { MSFilterType::LowShelf, 48000.0, 200.0f, 0.75f, 4.0f, Arr::makeLowShelf (48000.0, 200.0, 0.75, 4.0) },
        { MSFilterType::LowShelf, 44100.0, 800.0f, 1.5f, 0.5f, Arr::makeLowShelf (44100.0, 800.0, 1.5, 0.5) },
        { MSFilterType::HighShelf, 48000.0, 6000.0f, 0.75f, 0.375f, Arr::makeHighShelf (48000.0, 6000.0, 0.75, 0.375) },
        { MSFilterType::HighShelf, 44100.0, 10000.0f, 0.875f, 3.0f, Arr::makeHighShelf (44100.0, 10000.0, 0.875, 3.0) },
        // Q is ignored: always 1/sqrt(2).
        { MSFilterType::AllPassButterworth, 48000.0, 1000.0f, 5.0f, 1.0f, Arr::makeAllPass (48000.0, 1000.0, 0.70710678118654752) },
        { MSFilterType::AllPass, 48000.0, 1000.0f, 5.0f, 1.0f, Arr::makeAllPass (48000.0, 1000.0, 5.0) },
        { MSFilterType::Notch, 44100.0, 60.0f, 8.0f, 1.0f, Arr::makeNotch (44100.0, 60.0, 8.0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << (int) c.type << " f " << c.f);
        // Order 2 with a single stage should yield exactly one section for each of these types.
        const auto list = designCoefficientList ({ c.fs, c.f, c.q, c.gain, 2, 1, c.type, false });
        ASSERT_EQ (list.size, 1);

        const auto& r = c.reference;
        const auto& s = list.sets[0];
        // The sets under test have a0 divided out and do not store it. The reference is therefore
        // divided by r[3], and the feedback terms come from indices 4 and 5.
        const double expected[] = { r[0] / r[3], r[1] / r[3], r[2] / r[3], r[4] / r[3], r[5] / r[3] };
        const double actual[] = { s.b0, s.b1, s.b2, s.a1, s.a2 };

        EXPECT_FALSE (s.firstOrder);
        // The tolerance is absolute for values up to 1 and relative above: a coefficient of
        // magnitude 4 may be off by 4e-9.
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR (actual[i], expected[i], 1e-9 * std::max (1.0, std::abs (expected[i]))) << "coefficient " << i;
    }
}

// |H|^2 of a digital Butterworth design: 1 / (1 + (tan(pi f/fs) / tan(pi fc/fs))^(+-2n)).
double butterworthMagnitude (double f, double fc, double fs, int order, bool highPass)
{
    // The tangents account for the frequency warping of the bilinear transform. At the cutoff the
    // ratio is 1, so the magnitude is 1/sqrt(2) for every order.
    auto ratio = std::tan (juce::MathConstants<double>::pi * f / fs) / std::tan (juce::MathConstants<double>::pi * fc / fs);
    // A high-pass is the mirror image around the cutoff, which the inverted ratio expresses.
    if (highPass)
        ratio = 1.0 / ratio;
    return 1.0 / std::sqrt (1.0 + std::pow (ratio, 2.0 * order));
}

// Multiplies the magnitudes of the sections, since they run in series. The denominator starts with
// 1 because a0 is normalised, and a first-order set must hold zeros in b2 and a2 for the same
// formula to fit.
double cascadeMagnitude (const CoefficientList& list, double f, double fs)
{
    // The angle is negative, so this is the one-sample delay factor and its square is two samples
    // of delay.
    const auto z = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * f / fs);
    double magnitude = 1.0;
    for (const auto& s : list)
        magnitude *= std::abs ((s.b0 + s.b1 * z + s.b2 * z * z) / (1.0 + s.a1 * z + s.a2 * z * z));
    return magnitude;
}

TEST (SynchronousCoefficients, ButterworthCascadesHaveButterworthMagnitude)
{
    const double fs = 48000.0, fc = 1200.0;

    for (const bool highPass : { false, true })
        for (int order = 1; order <= 7; ++order)
        {
            SCOPED_TRACE (testing::Message() << (highPass ? "high" : "low") << "-pass order " << order);
            const auto type = highPass ? MSFilterType::ButterworthHighPass : MSFilterType::ButterworthLowPass;
            const auto list = designCoefficientList ({ fs, (float) fc, 0.707f, 1.0f, order, 1, type, false });

            // Each section covers two orders and an odd order needs one extra first-order section:
            // order 5 gives three sections. That extra section stands at the front of the list.
            ASSERT_EQ (list.size, (order + 1) / 2);
            EXPECT_EQ (list.sets[0].firstOrder, order % 2 == 1);

            // The points lie below, at and above the cutoff, up to 21 kHz, close to half the
            // sample rate, where warping is strongest.
            for (const double f : { 30.0, 400.0, 1200.0, 2500.0, 9000.0, 21000.0 })
                EXPECT_NEAR (cascadeMagnitude (list, f, fs), butterworthMagnitude (f, fc, fs, order, highPass), 1e-9) << f << " Hz";
        }
}

TEST (SynchronousCoefficients, FirstOrderSectionsMatchClosedForm)
{
    const double fs = 44100.0, f = 500.0;
    // About 0.03563 here, so the low-pass has b0 = b1 = 0.0344 and a1 = -0.9312. Its gain at zero
    // frequency is 2 * b0 / (1 + a1) = 1. For the high-pass b0 and b1 cancel, which gives 0 there.
    const auto n = std::tan (juce::MathConstants<double>::pi * f / fs);

    const auto low = designCoefficientList ({ fs, (float) f, 0.707f, 1.0f, 1, 1, MSFilterType::ButterworthLowPass, false });
    const auto high = designCoefficientList ({ fs, (float) f, 0.707f, 1.0f, 1, 1, MSFilterType::ButterworthHighPass, false });
    ASSERT_EQ (low.size, 1);
    ASSERT_EQ (high.size, 1);

    EXPECT_NEAR (low.sets[0].b0, n / (n + 1), 1e-12);
    EXPECT_NEAR (low.sets[0].b1, n / (n + 1), 1e-12);
    EXPECT_NEAR (low.sets[0].a1, (n - 1) / (n + 1), 1e-12);
    EXPECT_NEAR (high.sets[0].b0, 1 / (n + 1), 1e-12);
    EXPECT_NEAR (high.sets[0].b1, -1 / (n + 1), 1e-12);
    EXPECT_NEAR (high.sets[0].a1, (n - 1) / (n + 1), 1e-12);
}

TEST (SynchronousCoefficients, DesignFrequencyIsLimited)
{
    struct Case { double requested, fs, expected; };
    const Case cases[] = {
        { 5.0, 44100.0, 10.0 },
        { -300.0, 44100.0, 10.0 },
        { 10.0, 44100.0, 10.0 },
        { 1000.0, 44100.0, 1000.0 },
        { 22000.0, 44100.0, 21829.5 },
        { 30000.0, 96000.0, 30000.0 },
        { 50000.0, 96000.0, 47520.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (getDesignFrequency (c.requested, c.fs), c.expected, 1e-9) << c.requested << " at " << c.fs;
}

// An unknown type gives an empty list, so a loop over the result simply does nothing.
TEST (SynchronousCoefficients, UnknownTypeDesignsNothing)
{
    EXPECT_EQ (designCoefficientList ({ 48000.0, 1000.0f, 0.707f, 1.0f, 2, 1, (MSFilterType) 11, false }).size, 0);
    EXPECT_EQ (designCoefficientList ({ 48000.0, 1000.0f, 0.707f, 1.0f, 2, 1, (MSFilterType) -1, false }).size, 0);
}

// The storage size selects the layout: five slots hold b0, b1, b2, a1, a2, and three hold b0, b1,
// a1. A first-order set fits both, with zeros in the unused places of the longer one. A
// second-order set does not fit three slots and must leave them alone.
TEST (SynchronousCoefficients, WritesIntoExistingStorageByLayout)
{
    const CoefficientSet second { 0.1, 0.2, 0.3, 0.4, 0.5, false };
    const CoefficientSet first { 0.6, 0.7, 0.0, 0.8, 0.0, true };

    struct Case
    {
        int storage;
        const CoefficientSet* set;
        std::vector<double> expected;
    };
    const Case cases[] = {
        { 5, &second, { 0.1, 0.2, 0.3, 0.4, 0.5 } },
        { 5, &first, { 0.6, 0.7, 0.0, 0.8, 0.0 } },
        { 3, &first, { 0.6, 0.7, 0.8 } },
        { 3, &second, { 9.0, 9.0, 9.0 } }, // no room: untouched
    };

    for (const auto& c : cases)
    {
        zov::SectionCoefficients target;
        // Starts from an empty array, so the storage holds exactly the slots added below.
        target.coefficients.clear();
        // The value 9 occurs in neither set, so a slot that was not written stands out.
        for (int i = 0; i < c.storage; ++i)
            target.coefficients.add (9.0);

        writeCoefficients (target, *c.set);

        // Writing must keep the size; it fills the slots and never adds or removes any.
        ASSERT_EQ (target.coefficients.size(), (int) c.expected.size());
        for (int i = 0; i < c.storage; ++i)
            EXPECT_EQ (target.coefficients[i], c.expected[(size_t) i]) << "storage " << c.storage << " index " << i;
    }
}

TEST (SynchronousCoefficients, InPlaceDesignWritesEveryStageAndKeepsStorage)
{
    // Two stages of a fourth-order Butterworth list: set k lands in section k of each stage.
    const FilterInfo before { 48000.0, 500.0f, 0.707f, 1.0f, 4, 2, MSFilterType::ButterworthLowPass, false };
    // Only the frequency differs from `before`. Order and stage count stay the same, so the new
    // list fits the existing sections one to one.
    const FilterInfo after { 48000.0, 3000.0f, 0.707f, 1.0f, 4, 2, MSFilterType::ButterworthLowPass, false };

    juce::OwnedArray<zov::FilterSection> sections;
    // The stage is the outer loop, so the sections lie as stage 0 set 0, stage 0 set 1, stage 1
    // set 0, stage 1 set 1. The array owns them.
    for (int stage = 0; stage < 2; ++stage)
        for (const auto& set : designCoefficientList (before))
            sections.add (new zov::FilterSection (makeCoefficients (set)));

    // Addresses are noted before the redesign, to tell overwriting in place from replacing the
    // storage.
    std::vector<const double*> storage;
    for (auto* s : sections)
        storage.push_back (s->state->getRawCoefficients());

    createSynchronousCoefficients (sections, after);

    const auto list = designCoefficientList (after);
    ASSERT_EQ (sections.size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        // With two sets per stage, sections 0 and 2 take set 0, and sections 1 and 3 take set 1.
        const auto& expected = list.sets[(size_t) (i % 2)];
        const auto* raw = sections[i]->state->getRawCoefficients();
        EXPECT_EQ (raw, storage[(size_t) i]);
        // Stored without rounding to float.
        EXPECT_EQ (raw[0], expected.b0);
        // a1 follows b2 directly at index 3, since a0 has no slot.
        EXPECT_EQ (raw[3], expected.a1);
        EXPECT_EQ (raw[4], expected.a2);
    }
}
} // namespace
