#pragma once

namespace zov
{
/** Filter designs of a MultiStateFilter. Values outside 0..10 design no section. */
enum class MSFilterType : int
{
    ButterworthLowPass = 0,
    ButterworthHighPass = 1,
    Peak = 2,
    LowPass = 3,
    HighPass = 4,
    BandPass = 5,
    LowShelf = 6,
    HighShelf = 7,
    AllPassButterworth = 8,
    AllPass = 9,
    Notch = 10
};

/** One cascaded filter section. Its coefficient object (state) is what the designers write;
    FilterSectionSet keeps the filter memories and runs the sections. Coefficients are kept
    in double: rounded to float, a low cutoff at a high sample rate moves the crossover's
    sum measurably off flat. */
using FilterSection = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<double>, juce::dsp::IIR::Coefficients<double>>;
using SectionCoefficients = juce::dsp::IIR::Coefficients<double>;

namespace SynchronousCoefficients
{
struct FilterInfo
{
    double sampleRate = 44100.0;
    float frequency = 1000.0f;
    float q = 0.707f;
    float gain = 1.0f;
    int order = 2;
    int stages = 1;
    MSFilterType type = MSFilterType::ButterworthLowPass;
    bool matched = false;
};

/** A normalised (a0 = 1) section. First-order sets keep b2 = a2 = 0. */
struct CoefficientSet
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    bool firstOrder = false;
};

/** The sections of one stage, kept on the stack so that designing never allocates. */
struct CoefficientList
{
    static constexpr int capacity = 16;

    std::array<CoefficientSet, capacity> sets;
    int size = 0;

    void add (const CoefficientSet& set) noexcept
    {
        jassert (size < capacity);
        if (size < capacity)
            sets[(size_t) size++] = set;
    }

    const CoefficientSet* begin() const noexcept { return sets.data(); }
    const CoefficientSet* end() const noexcept { return sets.data() + size; }
};

/** 10 Hz below 10 Hz, otherwise the request limited to 0.495 fs. */
double getDesignFrequency (double requested, double sampleRate) noexcept;

/** The section list of one stage of the requested design. */
CoefficientList designCoefficientList (const FilterInfo& info) noexcept;

/** A new coefficient object holding the set: three values for a first-order set, five otherwise. */
SectionCoefficients::Ptr makeCoefficients (const CoefficientSet& set);

/** Writes set into existing storage: five values (b0, b1, b2, a1, a2; a first-order set as
    b0, b1, 0, a1, 0) or, for a first-order set, three (b0, b1, a1). Storage with no room
    is left alone; values past the written ones are zeroed. Never allocates. */
void writeCoefficients (SectionCoefficients& target, const CoefficientSet& set) noexcept;

/** Redesigns existing sections in place: set k of the list goes into section k of every
    stage. Nothing is allocated and no filter memory is cleared, so sweeps do not click. */
void createSynchronousCoefficients (juce::OwnedArray<FilterSection>& sections, const FilterInfo& info) noexcept;
} // namespace SynchronousCoefficients
} // namespace zov
