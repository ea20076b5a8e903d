namespace zov
{
template <typename FloatType>
GainTap<FloatType>::GainTap (FloatType)
{
    timer = std::make_unique<TimerAction> ([this] { tick(); }, int (1000 / rate));
    timer->start();
}

template <typename FloatType>
GainTap<FloatType>::~GainTap()
{
    timer.reset();
    readers.clear();
    masterReference.clear();
}

template <typename FloatType>
void GainTap<FloatType>::setInverted (bool shouldBeInverted)
{
    invertedFlag = shouldBeInverted;
    published = resetValue();
    display = target = start = resetValue();
    samplesLeft = 0;
}

template <typename FloatType>
void GainTap<FloatType>::advanceDisplay()
{
    if (samplesLeft > samplesPerTick)
    {
        samplesLeft -= samplesPerTick;
        const auto m = std::pow (stepFactor, (double) samplesPerTick);
        progress = progress * m + increment * (m - 1.0) / (stepFactor - 1.0);
        display = FloatType (start + (target - start) * progress);
    }
    else
    {
        display = target;
        samplesLeft = 0;
    }
}

template <typename FloatType>
void GainTap<FloatType>::startFall (FloatType newTarget)
{
    target = newTarget;
    samplesLeft = fallLength;
    start = display;
    progress = 0;
}

template <typename FloatType>
void GainTap<FloatType>::tick()
{
    advanceDisplay();

    const auto reset = resetValue();
    // Taking the peak with an exchange keeps a block that lands during the tick for
    // the next one instead of losing it.
    const auto reading = published.exchange (reset, std::memory_order_acquire);
    const auto flagWasSet = readFlag.exchange (true, std::memory_order_acq_rel);
    const bool blockArrived = ! flagWasSet || reading != reset;
    const auto r = blockArrived ? reading : reset;

    auto shown = display;

    if (isInverted() && blockArrived)
    {
        // Readers get the raw reading; the smoother rests there so that a later fall
        // starts from what was last shown.
        shown = r;
        display = target = r;
        samplesLeft = 0;
    }
    else if (! isInverted() && blockArrived && r > display)
    {
        display = target = r;
        samplesLeft = 0;
    }
    else if (! approximatelyEqualJuce8 ((float) r, (float) target))
    {
        startFall (r);
    }

    callListenersInOrder (readers, [shown] (Reader& reader) { reader.receive (shown); });
}

template class GainTap<float>;
} // namespace zov
