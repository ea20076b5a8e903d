/*
 * Keeps separate section sets for one IIR filter: a live one for audio, queued ones for type
 * changes and one for the response plot. A frequency request stores a value and bumps a count; the
 * next processed block notices the count and redesigns the live coefficients in place. A type
 * change builds whole new sections, publishes them, then raises a flag whose crossfade callback
 * swaps them in. Both paths raise responseChanged, which makes the plot recompute its own
 * coefficients at its next call.
 */
namespace zov
{
template <bool OwnsBuffer>
MultiStateFilter<OwnsBuffer>::MultiStateFilter (MSFilterType initialType, float frequency, float, float,
                                                int initialOrder, int initialStages,
                                                const juce::dsp::ProcessSpec&, juce::AudioBuffer<float>& crossfadeBuffer)
    : Base (crossfadeBuffer),
      requestedFrequency (frequency),
      designedFrequency (frequency),
      order (initialOrder),
      stages (initialStages),
      type (initialType)
{
    initCrossfadeParams();
    // The first design goes straight into the live set, bypassing the queue, so it raises no
    // crossfade flag.
    initFilterType (liveSections, plottingSections);
    initFilter();
}

template <bool OwnsBuffer>
MultiStateFilter<OwnsBuffer>::~MultiStateFilter()
{
    deferredDesignTimer.stopTimer();
}

template <bool OwnsBuffer>
void MultiStateFilter<OwnsBuffer>::initCrossfadeParams()
{
    this->addCrossfadeParameter (filterTypeId, [this] (juce::dsp::AudioBlock<float>) { takeNewestSectionSet(); });
    this->addCrossfadeParameter (enabledId, [this] (juce::dsp::AudioBlock<float>) { liveEnabled = pendingEnabled.load(); });
}

template <bool OwnsBuffer>
void MultiStateFilter<OwnsBuffer>::initFilter()
{
    responseFunction = [this] (const double* frequencies, double* magnitudes, double* scratch, int count)
    {
        // Cleared before the design reads the settings: a change that lands during the design
        // raises it again and is picked up by the next call.
        if (responseChanged.exchange (false))
        {
            const juce::SpinLock::ScopedLockType lock (plottingLock);
            SynchronousCoefficients::createSynchronousCoefficients (plottingSections.sections,
                                                                    currentInfo (requestedFrequency.load()));
        }

        if (count < 1)
            return;

        const juce::SpinLock::ScopedLockType lock (plottingLock);
        const auto rate = (double) sampleRate.load();

        // The sections are in cascade, so their magnitudes multiply: two sections at 0.5 turn an
        // incoming 1.0 into 0.25.
        for (auto* section : plottingSections.sections)
        {
            section->state->getMagnitudeForFrequencyArray (frequencies, scratch, (size_t) count, rate);
            juce::FloatVectorOperations::multiply (magnitudes, scratch, count);
        }
    };
}

template <bool OwnsBuffer>
juce::dsp::ProcessSpec MultiStateFilter<OwnsBuffer>::currentSpec() const noexcept
{
    return { (double) sampleRate.load(), maximumBlockSize.load(), numChannels.load() };
}

template <bool OwnsBuffer>
SynchronousCoefficients::FilterInfo MultiStateFilter<OwnsBuffer>::currentInfo (float frequency) const noexcept
{
    return { (double) sampleRate.load(), frequency, requestedQ.load(), requestedGain.load(),
             order.load(), stages.load(), type.load(), false };
}

template <bool OwnsBuffer>
void MultiStateFilter<OwnsBuffer>::buildSections (FilterSectionSet& target, const SynchronousCoefficients::CoefficientList& list)
{
    target.sections.clear();

    // The whole list is repeated once per stage: 2 stages of a one-entry list give 2 sections.
    for (int stage = 0; stage < stages.load(); ++stage)
        for (const auto& set : list)
            target.sections.add (new FilterSection (SynchronousCoefficients::makeCoefficients (set)));

    // Must follow the adding of sections, because prepare sizes the memories from their number: 2
    // sections on 2 channels need 8 doubles.
    target.prepare (currentSpec());
    target.reset();
}

template <bool OwnsBuffer>
void MultiStateFilter<OwnsBuffer>::initFilterType (FilterSectionSet& target, FilterSectionSet& plotting)
{
    // Designed once for both sets and before the lock is taken, so the plot is held up only while
    // its sections are rebuilt.
    const auto list = SynchronousCoefficients::designCoefficientList (currentInfo (requestedFrequency.load()));
    buildSections (target, list);

    const juce::SpinLock::ScopedLockType lock (plottingLock);
    buildSections (plotting, list);
}

template <bool OwnsBuffer>
void MultiStateFilter<OwnsBuffer>::setFrequency (float newFrequency) noexcept
{
    // Written as a negated less-than so that NaN is rejected too. At 44100 Hz, 22050 is refused.
    if (! (newFrequency < 0.5f * sampleRate.load()))
        return;

    if (approximatelyEqualJuce8 (newFrequency, requestedFrequency.load()))
        return;

    requestedFrequency.exchange (newFrequency);
    // Counted after the value is stored, with release order: an audio thread that sees the new
    // count also sees the new frequency.
    frequencyRequests.fetch_add (1, std::memory_order_release);
}

template <bool OwnsBuffer>
void MultiStateFilter<OwnsBuffer>::changeFilterType (MSFilterType newType, int, int)
{
    // While busy is set, updateLiveCoefficients leaves the live sections alone, and isSettled is
    // false.
    busy.exchange (true);
    type.exchange (newType);
    order.exchange (2);
    stages.exchange (2);

    auto* slot = sectionSetQueue.getWriteSlot();

    if (slot == nullptr)
    {
        // Every other slot waits for the audio thread: keep the newest type and design
        // it once a slot is free.
        typeDesignDeferred.exchange (true);
        busy.exchange (false);
        deferredDesignTimer.startTimer (20);
        return;
    }

    // This design covers any earlier deferred one; a timer still running finds the flag down and
    // stops itself.
    typeDesignDeferred.exchange (false);
    designIntoQueue (*slot);
}

template <bool OwnsBuffer>
void MultiStateFilter<OwnsBuffer>::designDeferredType()
{
    if (! typeDesignDeferred.load())
    {
        deferredDesignTimer.stopTimer();
        return;
    }

    auto* slot = sectionSetQueue.getWriteSlot();
    // The timer keeps running, so the next tick tries again.
    if (slot == nullptr)
        return;

    deferredDesignTimer.stopTimer();
    typeDesignDeferred.exchange (false);
    busy.exchange (true);
    designIntoQueue (*slot);
}

template <bool OwnsBuffer>
void MultiStateFilter<OwnsBuffer>::designIntoQueue (FilterSectionSet& slot)
{
    // Held until after publish: a preparation either comes first and its channel count is used
    // here, or comes later and finds this set waiting.
    const std::lock_guard<std::mutex> lock (designLock);
    initFilterType (slot, plottingSections);

    responseChanged.exchange (true);
    busy.exchange (false);
    // Published before the flag is raised: a crossfade that found nothing waiting would
    // consume the flag and leave the new set unplayed.
    sectionSetQueue.publish();
    this->raiseParameterFlag (filterTypeId);
}

template <bool OwnsBuffer>
void MultiStateFilter<OwnsBuffer>::takeNewestSectionSet()
{
    // The swap leaves the old sections in the queue slot, so the audio thread frees nothing; a
    // later design into that slot clears them.
    if (! sectionSetQueue.takeNewest (liveSections))
        return;

    // Forces a redesign at the next update even if no value moved, since the set may have been
    // designed for an earlier frequency or sample rate.
    newSetTaken = true;

    // A set published after takeNewest read the write index is still waiting and needs a crossfade
    // of its own.
    if (sectionSetQueue.hasWaiting())
        this->raiseParameterFlag (filterTypeId);
}

template <bool OwnsBuffer>
void MultiStateFilter<OwnsBuffer>::prepareImpl (const juce::dsp::ProcessSpec& spec)
{
    const std::lock_guard<std::mutex> lock (designLock);
    sampleRate.exchange ((float) spec.sampleRate);
    maximumBlockSize.exchange (spec.maximumBlockSize);
    numChannels.exchange (spec.numChannels);

    // A waiting set gets its coefficients for the new rate when it is taken; its
    // memories must fit the new channel count now.
    sectionSetQueue.forEachWaiting ([&spec] (FilterSectionSet& waiting) { waiting.prepare (spec); });
    liveSections.prepare (spec);
    {
        const juce::SpinLock::ScopedLockType lock (plottingLock);
        plottingSections.prepare (spec);
    }

    // Uses the frequency last designed, not the one requested: with 1000 Hz designed and 2000 Hz
    // pending, the move to 2000 is left to the next block's update.
    SynchronousCoefficients::createSynchronousCoefficients (liveSections.sections, currentInfo (designedFrequency));
    liveSections.reset();
    responseChanged.exchange (true);
}

template <bool OwnsBuffer>
void MultiStateFilter<OwnsBuffer>::processImpl (juce::dsp::AudioBlock<float> block) noexcept
{
    updateLiveCoefficients();

    if (liveEnabled && ! liveSections.sections.isEmpty())
        liveSections.process (block);
}

template <bool OwnsBuffer>
void MultiStateFilter<OwnsBuffer>::processInSeries (MultiStateFilter& first, MultiStateFilter& second,
                                                   juce::dsp::AudioBlock<float> block) noexcept
{
    // A raised flag or a switched-off filter needs the full process path, one filter after the
    // other.
    if (! first.isSettled() || ! second.isSettled())
    {
        first.process (block);
        second.process (block);
        return;
    }

    // The joined pass bypasses processImpl, so pending frequency changes have to be applied here.
    first.updateLiveCoefficients();
    second.updateLiveCoefficients();

    // Each skips an empty set, as processImpl does.
    if (first.liveSections.sections.isEmpty() || second.liveSections.sections.isEmpty())
    {
        first.liveSections.process (block);
        second.liveSections.process (block);
        return;
    }

    FilterSectionSet::processInSeries (first.liveSections, second.liveSections, block);
}

template <bool OwnsBuffer>
bool MultiStateFilter<OwnsBuffer>::redesignLiveCoefficients() noexcept
{
    // Read before the values: a request arriving later leaves the counts unequal, so the next
    // block looks again.
    frequencyRequestsSeen = frequencyRequests.load (std::memory_order_acquire);

    const auto gain = requestedGain.load();
    const auto q = requestedQ.load();
    const auto frequency = requestedFrequency.load();
    const auto changed = gain != designedGain || q != designedQ || frequency != designedFrequency;

    designedGain = gain;
    designedQ = q;
    designedFrequency = frequency;

    // A moved count need not mean a new value: 500 to 800 and back to 500 between two blocks ends
    // here without a redesign, unless a new set was taken.
    if (! changed && ! std::exchange (newSetTaken, false))
        return false;

    SynchronousCoefficients::createSynchronousCoefficients (liveSections.sections, currentInfo (frequency));
    responseChanged.exchange (true);
    return true;
}

// The member definitions are in this source file, so each value of OwnsBuffer in use needs its own
// instantiation here.
template class MultiStateFilter<false>;
} // namespace zov
