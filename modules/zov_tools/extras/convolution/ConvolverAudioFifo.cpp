/*
 * Passes multichannel audio from a writer to a reader through a ring, without locks. Each side
 * works out its regions, copies the samples and then moves its own index, so one thread may read
 * while another writes. setSize replaces the storage and both indices, so neither side may be
 * active during it.
 */
namespace zov
{
void ConvolverAudioFifo::setSize (int numChannels, int numSamples)
{
    // At least two samples, because one slot always stays free to tell a full ring from an empty
    // one.
    buffer.setSize (juce::jmax (1, numChannels), juce::jmax (2, numSamples));
    buffer.clear();
    size = buffer.getNumSamples();
    readIndex = 0;
    writeIndex = 0;
    refusedWrites = 0;
    refusedSamples = 0;
}

int ConvolverAudioFifo::getNumReady() const noexcept
{
    if (size == 0)
        return 0;

    // Adding size handles a wrapped writer: with size 8, read 6 and write 2, 4 samples are ready
    // and 3 slots are free.
    return (writeIndex.load (std::memory_order_acquire) - readIndex.load (std::memory_order_acquire) + size) % size;
}

int ConvolverAudioFifo::getFreeSpace() const noexcept
{
    return size == 0 ? 0 : size - getNumReady() - 1;
}

ConvolverAudioFifo::Regions ConvolverAudioFifo::regionsFrom (int start, int count, int size, int requested) noexcept
{
    Regions r;
    r.start1 = start;
    // From start 6 in a ring of 8, a count of 4 splits into 2 samples at the end and 2 from index
    // 0.
    r.size1 = juce::jmin (count, size - start);
    r.size2 = count - r.size1;
    r.requested = requested;
    return r;
}

ConvolverAudioFifo::Regions ConvolverAudioFifo::prepareToRead (int numWanted) const noexcept
{
    const auto count = juce::jlimit (0, getNumReady(), numWanted);
    return regionsFrom (readIndex.load (std::memory_order_relaxed), count, size, numWanted);
}

ConvolverAudioFifo::Regions ConvolverAudioFifo::prepareToWrite (int numWanted) const noexcept
{
    const auto count = juce::jlimit (0, getFreeSpace(), numWanted);
    return regionsFrom (writeIndex.load (std::memory_order_relaxed), count, size, numWanted);
}

bool ConvolverAudioFifo::advance (const Regions& regions, std::atomic<int>& index) const noexcept
{
    const auto moved = regions.size1 + regions.size2;

    // The release store pairs with the acquire load in getNumReady, so the other side sees the new
    // index only after the copying is done.
    if (size > 0 && moved > 0)
        index.store ((index.load (std::memory_order_relaxed) + moved) % size, std::memory_order_release);

    return moved == regions.requested;
}

juce::dsp::AudioBlock<float> ConvolverAudioFifo::read (juce::dsp::AudioBlock<float> destination) noexcept
{
    const auto r = prepareToRead ((int) destination.getNumSamples());
    const auto channels = juce::jmin ((size_t) buffer.getNumChannels(), destination.getNumChannels());

    for (size_t c = 0; c < channels; ++c)
    {
        auto* out = destination.getChannelPointer (c);
        const auto* in = buffer.getReadPointer ((int) c);
        std::copy (in + r.start1, in + r.start1 + r.size1, out);
        std::copy (in, in + r.size2, out + r.size1);
    }

    advance (r, readIndex);
    return destination.getSubBlock (0, (size_t) (r.size1 + r.size2));
}

bool ConvolverAudioFifo::write (const juce::dsp::AudioBlock<const float>& source) noexcept
{
    const auto wanted = (int) source.getNumSamples();

    if (blocked.load())
    {
        countRefused (wanted);
        return false;
    }

    const auto r = prepareToWrite (wanted);
    const auto channels = juce::jmin ((size_t) buffer.getNumChannels(), source.getNumChannels());

    for (size_t c = 0; c < channels; ++c)
    {
        const auto* in = source.getChannelPointer (c);
        auto* out = buffer.getWritePointer ((int) c);
        std::copy (in, in + r.size1, out + r.start1);
        std::copy (in + r.size1, in + r.size1 + r.size2, out);
    }

    if (advance (r, writeIndex))
        return true;

    // The part that fitted stays queued: 10 samples offered to 6 free slots store 6 and count 4 as
    // lost.
    countRefused (wanted - (r.size1 + r.size2));
    return false;
}

void ConvolverAudioFifo::countRefused (juce::int64 lostSamples) noexcept
{
    refusedWrites.fetch_add (1);
    refusedSamples.fetch_add (lostSamples);
}
} // namespace zov
