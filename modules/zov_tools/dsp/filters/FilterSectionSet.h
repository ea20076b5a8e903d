#pragma once

namespace zov
{
/** Cascaded filter sections together with the channel count they were prepared for,
    so that a block with more channels never reaches a missing per-channel filter. */
struct FilterSectionSet
{
    juce::OwnedArray<FilterSection> sections;
    juce::uint32 numChannels = 0;

    void swapWith (FilterSectionSet& other) noexcept
    {
        sections.swapWith (other.sections);
        std::swap (numChannels, other.numChannels);
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        for (auto* section : sections)
            section->prepare (spec);
        numChannels = spec.numChannels;
    }

    void reset() noexcept
    {
        for (auto* section : sections)
            section->reset();
    }

    /** Runs every section in order over at most numChannels channels of the block. */
    void process (const juce::dsp::AudioBlock<float>& block) noexcept
    {
        const auto channels = std::min ((juce::uint32) block.getNumChannels(), numChannels);
        auto subBlock = block.getSubsetChannelBlock (0, channels);
        const juce::dsp::ProcessContextReplacing<float> context (subBlock);

        for (auto* section : sections)
            section->process (context);
    }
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
