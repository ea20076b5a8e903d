/*
 * Grows the list of taps to the prepared channel count before broadcasting, so listeners that
 * rebuild find every channel's tap in place.
 */
namespace zov
{
template <typename FloatType>
MultiChannelTaps<FloatType>::MultiChannelTaps()
{
    taps.add (new GainTap<FloatType>());
    taps.add (new GainTap<FloatType>());
}

template <typename FloatType>
void MultiChannelTaps<FloatType>::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto channels = (int) spec.numChannels;
    numChannels.exchange (channels);

    // After going from six channels to two, six taps remain, so references from getTap stay valid.
    while (taps.size() < channels)
        taps.add (new GainTap<FloatType>());

    sendChangeMessage();
}

template class MultiChannelTaps<float>;
} // namespace zov
