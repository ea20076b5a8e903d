/*
 * Cuts one band out of the main signal, compresses it under the control of a separately filtered
 * detector signal and leaves the result in the band buffer. The constructor builds the filters
 * from per-band designs, and prepareImpl has to size the buffers and prepare the filters before
 * processImpl runs. A block passes through the crossover, the detector, the compressor, the
 * optional difference and the gain in that order; the bypassed and key-listen states leave this
 * chain early. The detector filters also supply the curve for the response plot.
 */
#include "DynamicFilter.h"
#include "SharedConstants.h"

namespace
{
using zov::MSFilterType;

struct FilterDesign
{
    MSFilterType type;
    float frequency;
    int order, stages;
};

// Fourth-order Linkwitz-Riley edges; first-order all-passes keep the phase of the
// crossovers below the band in line with the bands it sums with.
FilterDesign crossoverDesign (int bandIndex, int cutoffIndex)
{
    const auto type = DynamicFilter::crossoverType (bandIndex, cutoffIndex);
    const auto cutoff = initCutoffs[(size_t) cutoffIndex];

    if (type == MSFilterType::AllPassButterworth)
        return { type, cutoff, 1, 1 };

    return { type, cutoff, 2, 2 };
}

// The outer bands have no outer edge: an all-pass stands in until a source other
// than the band's own range asks for one.
FilterDesign detectorDesign (int bandIndex, int edge)
{
    // Band 0 has no cutoff below it, so bandIndex - 1 would index before the table; the last band
    // has the same problem at its upper edge.
    if (edge == 0)
        return bandIndex == 0 ? FilterDesign { MSFilterType::AllPassButterworth, 1000.0f, 2, 2 }
                              : FilterDesign { MSFilterType::ButterworthHighPass, initCutoffs[(size_t) bandIndex - 1], 2, 2 };

    return bandIndex == DynamicFilter::numBands - 1 ? FilterDesign { MSFilterType::AllPassButterworth, 1000.0f, 2, 2 }
                                                    : FilterDesign { MSFilterType::ButterworthLowPass, initCutoffs[(size_t) bandIndex], 2, 2 };
}

// The caller takes ownership of the returned filter; the constructor hands it to an OwnedArray.
DynamicFilter::Filter* makeFilter (const FilterDesign& design, juce::AudioBuffer<float>& crossfadeBuffer)
{
    // Only a starting point: prepareImpl prepares the filters again with the host's rate, block
    // size and channels.
    const juce::dsp::ProcessSpec constructionSpec { 44100.0, 256, 2 };
    return new DynamicFilter::Filter (design.type, design.frequency, 0.707f, 1.0f, design.order, design.stages,
                                      constructionSpec, crossfadeBuffer);
}

// setSize keeps an already matching buffer as it is.
void setSizeAndClear (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    buffer.setSize (numChannels, numSamples);
    buffer.clear();
}

// A view, not a copy: processing it changes the buffer itself. The caller keeps both counts within
// the buffer's size.
juce::dsp::AudioBlock<float> leadingBlock (juce::AudioBuffer<float>& buffer, int numChannels, size_t numSamples) noexcept
{
    return { buffer.getArrayOfWritePointers(), (size_t) numChannels, numSamples };
}
} // namespace

DynamicFilter::DynamicFilter (int index, juce::AudioBuffer<float>& sharedCrossfadeBuffer)
    : ParameterCrossfadingProcessor (sharedCrossfadeBuffer),
      stereoMode (sharedCrossfadeBuffer),
      bandIndex (juce::jlimit (0, numBands - 1, index))
{
    // Debug builds stop on a bad index; release builds go on with the clamped one, since the
    // designs index the cutoff table by it.
    jassert (index == bandIndex);

    for (int k = 0; k < numCutoffs; ++k)
        bandFilters.add (makeFilter (crossoverDesign (bandIndex, k), sharedCrossfadeBuffer));

    for (int edge = 0; edge < 2; ++edge)
        detectorFilters.add (makeFilter (detectorDesign (bandIndex, edge), sharedCrossfadeBuffer));
}

DynamicFilter::~DynamicFilter() = default;

// Band 2, for example, gets an all-pass at cutoff 0, a high-pass at cutoff 1 and low-passes from
// cutoff 2 up. For band 0 the first two tests cannot match, so it has low-passes only.
zov::MSFilterType DynamicFilter::crossoverType (int bandIndex, int cutoffIndex) noexcept
{
    if (cutoffIndex == bandIndex - 1)
        return MSFilterType::ButterworthHighPass;

    if (cutoffIndex < bandIndex - 1)
        return MSFilterType::AllPassButterworth;

    return MSFilterType::ButterworthLowPass;
}

int DynamicFilter::getDetectorChannels (int source) const noexcept
{
    // With a stereo band and a mono side chain, the side-chain source gives 1 channel and the
    // other sources 2. Without a side chain, its source falls back to the band's count.
    const auto channels = source == sidechainSource && sidechainChannels > 0 ? sidechainChannels : bandChannels;
    return juce::jmin (channels, detectorBuffer.getNumChannels());
}

void DynamicFilter::prepareImpl (const juce::dsp::ProcessSpec& bandSpec, const juce::dsp::ProcessSpec& sidechainSpec)
{
    bandChannels = (int) bandSpec.numChannels;
    sidechainChannels = (int) sidechainSpec.numChannels;
    // Preparation clears the detector filters too.
    appliedDetectorSource = detectorSource.load();

    // Room for either source, so switching sources later never reallocates.
    const auto detectorCapacity = juce::jmax (bandChannels, sidechainChannels);
    const auto maxBlock = (int) bandSpec.maximumBlockSize;
    const juce::dsp::ProcessSpec detectorSpec { bandSpec.sampleRate, bandSpec.maximumBlockSize, (juce::uint32) detectorCapacity };

    setSizeAndClear (bandBuffer, bandChannels, maxBlock);
    setSizeAndClear (detectorBuffer, detectorCapacity, maxBlock);
    setSizeAndClear (invertedBand, bandChannels, maxBlock);

    for (auto* filter : bandFilters)
        filter->prepare (bandSpec);

    for (auto* filter : detectorFilters)
        filter->prepare (detectorSpec);

    // The compressor's crossfade copies the band block: the detector's capacity covers
    // the band's channels too.
    compressor.prepare (detectorSpec);

    bandGain.prepare (bandSpec);
    stereoMode.prepare (detectorSpec);
}

// Fills numChannels channels with numSamples samples each, whatever the input's shape, because the
// detector buffer still holds the previous block.
void DynamicFilter::fillDetector (const juce::dsp::AudioBlock<float>& input, int numChannels, size_t numSamples) noexcept
{
    detectorBuffer.setNotClear();

    const auto available = juce::jmin ((int) input.getNumChannels(), numChannels);
    const auto inputSamples = juce::jmin (input.getNumSamples(), numSamples);

    for (int c = 0; c < available; ++c)
    {
        auto* dest = detectorBuffer.getWritePointer (c);
        juce::FloatVectorOperations::copy (dest, input.getChannelPointer ((size_t) c), (int) inputSamples);

        // An input of 480 samples for a block of 512 leaves 32 samples to silence.
        if (inputSamples < numSamples)
            juce::FloatVectorOperations::clear (dest + inputSamples, (int) (numSamples - inputSamples));
    }

    // A narrower input than the source was prepared for: never leave stale samples
    // for the level detector.
    for (int c = available; c < numChannels; ++c)
    {
        auto* dest = detectorBuffer.getWritePointer (c);

        // Channel 0 is already padded to full length here, so the whole block can be copied from
        // it.
        if (available > 0)
            juce::FloatVectorOperations::copy (dest, detectorBuffer.getReadPointer (0), (int) numSamples);
        else
            juce::FloatVectorOperations::clear (dest, (int) numSamples);
    }
}

// Adds the negated unprocessed band that processImpl stored earlier in the same block, so it has
// to run after the compressor and before the gain.
void DynamicFilter::applyDifference (juce::dsp::AudioBlock<float>& band, bool live) noexcept
{
    if (! previousDifference && ! live)
        return;

    const auto numSamples = band.getNumSamples();
    invertedBand.setNotClear();

    // Only a change of mode is faded. Over 256 samples the inverted copy's gain moves by 1/256 per
    // sample, up from 0 when switching on and down from 1 when switching off; in a steady
    // difference mode it is added at full level.
    if (previousDifference != live && numSamples > 0)
    {
        const auto step = 1.0f / (float) numSamples;
        auto inverted = leadingBlock (invertedBand, invertedBand.getNumChannels(), numSamples);
        applyRamp (inverted, live ? 0.0f : 1.0f, live ? step : -step);
    }

    for (size_t c = 0; c < band.getNumChannels(); ++c)
        juce::FloatVectorOperations::add (band.getChannelPointer (c), invertedBand.getReadPointer ((int) c), (int) numSamples);

    previousDifference = live;
}

void DynamicFilter::processImpl (juce::dsp::AudioBlock<float>& mainBlock,
                                 juce::dsp::AudioBlock<float> dryBlock,
                                 juce::dsp::AudioBlock<float>& detectorInput) noexcept
{
    // Each setting is read once, so a change from another thread during the block cannot mix two
    // states within it.
    const auto source = detectorSource.load();
    const auto state = bandState.load();
    const auto differenceLive = pendingDifference.load();

    if (source != appliedDetectorSource)
    {
        appliedDetectorSource = source;

        for (auto* filter : detectorFilters)
            filter->reset();
    }

    // Longer blocks than prepared break the host contract; never write past the buffers.
    jassert (mainBlock.getNumSamples() <= (size_t) bandBuffer.getNumSamples());
    // In a release build, a 600-sample block after preparation for 512 has only its first 512
    // samples handled.
    const auto numSamples = juce::jmin (mainBlock.getNumSamples(), (size_t) bandBuffer.getNumSamples());
    const auto n = (int) numSamples;

    bandBuffer.setNotClear();
    auto band = leadingBlock (bandBuffer, bandBuffer.getNumChannels(), numSamples);

    // The flag is used up here, ahead of the early returns, so it holds for one block in any
    // state; the next block runs the band's own filters unless the flag is set again.
    if (! std::exchange (crossoverSupplied, false))
    {
        const auto mainChannels = juce::jmin (mainBlock.getNumChannels(), band.getNumChannels());

        for (size_t c = 0; c < band.getNumChannels(); ++c)
        {
            if (c < mainChannels)
                juce::FloatVectorOperations::copy (band.getChannelPointer (c), mainBlock.getChannelPointer (c), n);
            else
                juce::FloatVectorOperations::clear (band.getChannelPointer (c), n);
        }

        for (auto* filter : bandFilters)
            filter->process (band);
    }

    // The unprocessed band, negated, for the difference mode; only kept while it is used.
    if (differenceLive || previousDifference)
        for (size_t c = 0; c < band.getNumChannels(); ++c)
            juce::FloatVectorOperations::negate (invertedBand.getWritePointer ((int) c), band.getChannelPointer (c), n);

    // The band buffer keeps the plain crossover output, without compression or band gain. The
    // detector filters do not run, so their memories stay as they were.
    if (state == bypassState)
    {
        gainReductionTap.publish (0.0f);
        return;
    }

    const auto detectorChannels = getDetectorChannels (source);
    // The band and input sources both read the dry block, so nothing in this function tells them
    // apart; that is left to the detector filters' settings.
    fillDetector (source == sidechainSource ? detectorInput : dryBlock, detectorChannels, numSamples);
    auto detector = leadingBlock (detectorBuffer, detectorChannels, numSamples);

    if (detectorChannels == 2)
        stereoMode.process (detector);

    Filter::processInSeries (*detectorFilters.getUnchecked (0), *detectorFilters.getUnchecked (1), detector);

    // Measured after the detector filters and before the key-listen exit, so the tap is fed in
    // that state too.
    detectorPeakTap.push (zov::kernels::blockPeak (detector));

    // The filtered detector replaces the main block, while the band buffer still holds the
    // uncompressed band.
    if (state == keyListenState)
    {
        // A mono detector feeds every output channel.
        for (size_t c = 0; c < mainBlock.getNumChannels(); ++c)
        {
            auto* dest = mainBlock.getChannelPointer (c);

            if (detectorChannels > 0)
                juce::FloatVectorOperations::copy (dest, detector.getChannelPointer (juce::jmin (c, (size_t) detectorChannels - 1)), n);
            else
                juce::FloatVectorOperations::clear (dest, n);
        }

        gainReductionTap.publish (0.0f);
        return;
    }

    compressor.process (band, detector);
    gainReductionTap.publish ((float) compressor.getGainReduction());

    // The gain comes last so that it scales the difference as well: an unprocessed 0.8 compressed
    // to 0.5 gives -0.3, and a gain of 2 makes it -0.6.
    applyDifference (band, differenceLive);
    bandGain.process (band);
}

void DynamicFilter::addToFilterPlotter (zov::FilterResponsePlotter& plotter)
{
    for (auto* filter : detectorFilters)
        plotter.addFilter (filter);
}

// Each filter multiplies its response into the same magnitudes, so the plot shows the two detector
// edges combined. A filter without a response function leaves the curve unchanged.
void DynamicFilter::getFrequencyResponse (zov::FilterResponsePlotter& plotter)
{
    for (auto* filter : detectorFilters)
        if (filter->responseFunction)
            filter->responseFunction (plotter.getFrequencies(), plotter.getMagnitudes(), plotter.getScratch(), plotter.getNumPoints());
}
