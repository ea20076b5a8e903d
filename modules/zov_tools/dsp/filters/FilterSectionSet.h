#pragma once

namespace zov
{
/** Cascaded filter sections with their filter memories for the channel count they were
    prepared for; a block with more channels has only those channels filtered.

    The sections hold the shared coefficient objects; the memories live here so that one
    pass runs up to four sections over a pair of channels, both channels in one SIMD
    register. Coefficients, memories and arithmetic are double; samples are widened on
    entry to a pass and rounded back to float on leaving it: float memories lose enough precision in low-cutoff sections at high
    sample rates to move the crossover's sum off flat by about 0.01 dB. Transposed direct
    form II, tiny memories snapped to zero at the end of each block (see snapLimit).
    First-order sections
    (three stored values) run as biquads with b2 = a2 = 0. */
struct FilterSectionSet
{
    juce::OwnedArray<FilterSection> sections;
    juce::uint32 numChannels = 0;
    std::vector<double> memories; // [section][channel][2]

    void swapWith (FilterSectionSet& other) noexcept
    {
        sections.swapWith (other.sections);
        std::swap (numChannels, other.numChannels);
        std::swap (passes, other.passes);
        memories.swap (other.memories);
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        passes = &passesFor (InstructionSets::chosen());
        numChannels = spec.numChannels;
        memories.assign ((size_t) sections.size() * numChannels * 2, 0.0);
    }

    /** Clears the filter memories; never allocates. */
    void reset() noexcept { std::fill (memories.begin(), memories.end(), 0.0); }

    /** Runs every section in order over at most numChannels channels of the block. */
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

    /** first.process (block), then second.process (block), with the samples kept in
        double between the two. Two sets of two sections over a stereo block run as one
        pipelined pass where the instruction set has one (AVX2): the second set's
        sections work one sample behind the first's, so all four lanes are busy;
        otherwise up to four sections run as one pair pass. Each set keeps its memories. */
    static void processInSeries (FilterSectionSet& first, FilterSectionSet& second,
                                 const juce::dsp::AudioBlock<float>& block) noexcept;

    /** Memories within +-snapLimit are zeroed at the end of every block (see lanes::snapLimit). */
    static constexpr double snapLimit = lanes::snapLimit;

    /** Normalised coefficients of one section; first-order sections have b2 = a2 = 0. */
    struct Biquad
    {
        double b0, b1, b2, a1, a2;
    };

    /** The sample loops of one instruction set. sections runs up to four sections over
        one channel or a pair; pipelined runs two chains of two sections over a pair at
        once (nullptr where a set does better with sections). */
    struct Passes
    {
        void (*sections) (int numSections, float* const* channels, int numChannels, size_t numSamples,
                          const Biquad* biquads, double* memory, size_t memoryStride) noexcept;
        void (*pipelined) (float* left, float* right, size_t numSamples, const Biquad* first, const Biquad* second,
                           double* const* firstMemory, double* const* secondMemory) noexcept;
    };

    static const Passes& passesFor (InstructionSet set) noexcept;

    Biquad getBiquad (int index) const noexcept { return readCoefficients (*sections.getUnchecked (index)); }

private:

    static constexpr int sectionsPerPass = 4;

    static Biquad readCoefficients (const FilterSection& section) noexcept;

    const Passes* passes = &passesFor (InstructionSet::scalar);

};

/** Single-producer, single-consumer ring of section sets. With capacity N at most N - 1
    sets wait. The consumer swaps the newest waiting set with its own and skips older ones;
    the slots it leaves behind are refilled, and their old sets freed, by the producer. */
class SectionSetQueue
{
public:
    explicit SectionSetQueue (int capacity) : slots ((size_t) capacity) { jassert (capacity >= 2); }

    /** Producer: the slot to design into, or nullptr when every other slot is waiting. */
    FilterSectionSet* getWriteSlot() noexcept
    {
        const auto write = writeIndex.load (std::memory_order_relaxed);
        if (next (write) == readIndex.load (std::memory_order_acquire))
            return nullptr;
        return &slots[(size_t) write];
    }

    /** Producer: makes the slot returned by getWriteSlot() available to the consumer. */
    void publish() noexcept
    {
        writeIndex.exchange (next (writeIndex.load (std::memory_order_relaxed)), std::memory_order_acq_rel);
    }

    bool hasWaiting() const noexcept
    {
        return readIndex.load (std::memory_order_relaxed) != writeIndex.load (std::memory_order_acquire);
    }

    /** Only while the consumer is stopped (preparation): calls fn on every waiting set. */
    template <typename Fn>
    void forEachWaiting (Fn&& fn)
    {
        const auto write = writeIndex.load (std::memory_order_acquire);

        for (auto i = readIndex.load (std::memory_order_relaxed); i != write; i = next (i))
            fn (slots[(size_t) i]);
    }

    /** Consumer: swaps the newest waiting set into live and releases every waiting slot. */
    bool takeNewest (FilterSectionSet& live) noexcept
    {
        const auto write = writeIndex.load (std::memory_order_acquire);
        if (readIndex.load (std::memory_order_relaxed) == write)
            return false;

        live.swapWith (slots[(size_t) previous (write)]);
        readIndex.exchange (write, std::memory_order_acq_rel);
        return true;
    }

private:
    int next (int index) const noexcept { return (index + 1) % (int) slots.size(); }
    int previous (int index) const noexcept { return (index + (int) slots.size() - 1) % (int) slots.size(); }

    std::vector<FilterSectionSet> slots;
    std::atomic<int> readIndex { 0 }, writeIndex { 0 };
};
} // namespace zov
