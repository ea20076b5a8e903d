#pragma once

#include "DynamicFilter.h"

/** The five bands' crossover filters run as one network over the full-band signal.

    Band n's crossover is a product of sections at the four cutoffs, and products of
    linear sections commute: the low-passes at the upper cutoffs, which the lower bands
    share, and the all-passes at the lower cutoffs, which the upper bands share, run
    once for every band that has them (22 sections per channel instead of 34). Each
    pass of the network runs two sections on both channels at once (a quad of the
    instruction set chosen at preparation), and samples are rounded to float only
    once, into the band buffers.

    The coefficients are those of the bands' own band filters, taken per cutoff from
    one band that has the design (the processor moves a cutoff in every band at once).
    While any band filter differs from the crossover's design or has a change of type
    in flight, the network stands aside and the bands run their own band filters. */
class SharedCrossover
{
public:
    static constexpr int numPasses = 11;

    /** Coefficients of one pass: lanes 0 and 1 are the left and right channel of its
        first section, lanes 2 and 3 those of its second section. */
    struct PassCoefficients
    {
        alignas (32) double b0[4], b1[4], b2[4], a1[4], a2[4];
    };

    struct PassMemory
    {
        alignas (32) double s1[4], s2[4];
    };

    /** The network's sample loop over stereo or mono input, for one instruction set. */
    struct Loops
    {
        void (*stereo) (const float* left, const float* right, float* const* outLeft, float* const* outRight,
                        size_t numSamples, const PassCoefficients* coefficients, PassMemory* memory) noexcept;
        void (*mono) (const float* left, float* const* outLeft, size_t numSamples,
                      const PassCoefficients* coefficients, PassMemory* memory) noexcept;
    };

    static const Loops& loopsFor (zov::InstructionSet set) noexcept;

    explicit SharedCrossover (juce::OwnedArray<DynamicFilter>& bandsToFeed);

    /** Preparation: takes the chosen instruction set, clears the network's memories
        and looks at the bands' filters afresh at the next block. */
    void reset() noexcept;

    /** Audio thread, before the bands process the block: when the bands' band filters
        fit the network, writes every band's crossover output into its band buffer and
        tells the bands so; otherwise tells them to filter on their own. Returns whether
        the network ran. */
    bool process (const juce::dsp::AudioBlock<float>& input) noexcept;

private:
    /** Whether the bands' buffers and settled band filters have the network's shape. */
    bool fits (size_t numChannels, size_t numSamples) const noexcept;
    void gatherCoefficients() noexcept;
    void clearMemories() noexcept;

    juce::OwnedArray<DynamicFilter>& bands;
    const Loops* loops = &loopsFor (zov::InstructionSets::chosen());
    std::array<PassCoefficients, numPasses> coefficients {};
    std::array<PassMemory, numPasses> memories {};
    bool ranLastBlock = false;

    // What fits() found, and for which block shape; whether the coefficients are the
    // band filters' current ones.
    bool structureChecked = false, structureFits = false, coefficientsCurrent = false;
    size_t checkedChannels = 0, checkedSamples = 0;

    JUCE_DECLARE_NON_COPYABLE (SharedCrossover)
};
