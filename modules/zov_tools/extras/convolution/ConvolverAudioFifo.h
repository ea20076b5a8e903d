#pragma once

namespace zov
{
/** A single-producer, single-consumer queue of multichannel samples. Each side moves
    only its own index; one slot always stays free. A write that cannot take a whole
    block copies what fits, returns false and is counted, so lost audio is never silent. */
class ConvolverAudioFifo
{
public:
    /** Where n samples go or come from: [start1, start1 + size1) then [0, size2). */
    struct Regions
    {
        int start1 = 0, size1 = 0, size2 = 0, requested = 0;
    };

    ConvolverAudioFifo() = default;

    /** Sizes the storage and empties the queue; neither side may be running. */
    void setSize (int numChannels, int numSamples);

    int getNumChannels() const noexcept { return buffer.getNumChannels(); }
    int getNumReady() const noexcept;
    int getFreeSpace() const noexcept;

    Regions prepareToRead (int numWanted) const noexcept;
    Regions prepareToWrite (int numWanted) const noexcept;

    /** Moves index past the regions; true when they covered every sample asked for. */
    bool advance (const Regions& regions, std::atomic<int>& index) const noexcept;

    /** Reader: copies what is ready (up to the destination's length) and returns the
        destination shortened to the samples read. */
    juce::dsp::AudioBlock<float> read (juce::dsp::AudioBlock<float> destination) noexcept;

    /** Writer: copies what fits; false when the FIFO is blocked or not every sample fit. */
    bool write (const juce::dsp::AudioBlock<const float>& source) noexcept;

    /** A blocked FIFO takes no writes (each refused write is counted). */
    void setBlocked (bool shouldBeBlocked) noexcept { blocked = shouldBeBlocked; }

    /** Writes that lost samples, and how many samples they lost, since setSize. */
    int getNumRefusedWrites() const noexcept { return refusedWrites.load(); }
    juce::int64 getNumRefusedSamples() const noexcept { return refusedSamples.load(); }

private:
    static Regions regionsFrom (int start, int count, int size, int requested) noexcept;
    void countRefused (juce::int64 lostSamples) noexcept;

    juce::AudioBuffer<float> buffer;
    int size = 0;
    std::atomic<int> readIndex { 0 }, writeIndex { 0 };
    std::atomic<bool> blocked { false };
    std::atomic<int> refusedWrites { 0 };
    std::atomic<juce::int64> refusedSamples { 0 };

    JUCE_DECLARE_NON_COPYABLE (ConvolverAudioFifo)
};
} // namespace zov
