#pragma once

namespace zov
{
/** An IIR filter of selectable design built from cascaded sections.

    Frequency changes are stored atomically and redesigned in place by the audio thread at
    its next block, keeping the filter memories. A type change is designed on the message
    thread into a free slot of a four-slot queue and taken by the audio thread inside a
    one-block "FilterType" crossfade; a preparation meanwhile sizes the waiting sets
    for its channel count. The response plot works on its own copy of the
    sections under a lock the audio thread never takes. */
template <bool OwnsBuffer>
class MultiStateFilter : public ParameterCrossfadingProcessor<MultiStateFilter<OwnsBuffer>, OwnsBuffer>,
                         public FilterWithDrawableResponse
{
public:
    /** Message thread. Only the frequency of the three values is used (Q starts at 0.707,
        gain at 1); the filter starts at 44.1 kHz, 256 samples, 2 channels until prepared. */
    MultiStateFilter (MSFilterType type, float frequency, float q, float gain, int order, int stages,
                      const juce::dsp::ProcessSpec& spec, juce::AudioBuffer<float>& crossfadeBuffer);
    ~MultiStateFilter() override;

    /** Any thread. Ignored at or above half the sample rate and when approximately equal
        to the requested frequency. */
    void setFrequency (float newFrequency) noexcept;

    /** Message thread. Designs the new type (order 2, 2 stages) off the audio thread.
        The two ints are unused. */
    void changeFilterType (MSFilterType newType, int unused1 = 0, int unused2 = 0);

    /** Message thread: designs a type change that found the queue full, once a slot is
        free. Driven by a timer; tests call it directly. */
    void designDeferredType();
    bool isTypeDesignDeferred() const noexcept { return typeDesignDeferred.load(); }

    void prepareImpl (const juce::dsp::ProcessSpec& spec);

    /** Audio thread, between blocks: clears the live filter memories without allocating
        or locking, so the next block starts from silence. Queued section sets are
        designed with clear memories, and a crossfade keeps no state between blocks. */
    void reset() noexcept { liveSections.reset(); }

    void processImpl (juce::dsp::AudioBlock<float> block) noexcept;

    /** Audio thread: what processImpl does before filtering, for an owner that runs
        the live sections' coefficients itself: redesigns them in place when the
        requested frequency moved. Returns whether it did. */
    bool updateLiveCoefficients() noexcept
    {
        // Inline: thirty filters ask every block, and nearly every answer is no.
        if (busy.load() || (frequencyRequests.load (std::memory_order_acquire) == frequencyRequestsSeen && ! newSetTaken))
            return false;

        return redesignLiveCoefficients();
    }

    /** Audio thread: first.process (block), then second.process (block), run as one
        chain of sections while neither has a change in flight. */
    static void processInSeries (MultiStateFilter& first, MultiStateFilter& second, juce::dsp::AudioBlock<float> block) noexcept;

    /** Audio thread: no type change or switch is in flight and the filter is on, so
        the live sections are what processImpl would play this block. */
    bool isSettled() const noexcept
    {
        return ! busy.load() && liveEnabled && ! this->isAnyParameterFlagRaised();
    }

    MSFilterType getType() const noexcept { return type.load(); }
    float getRequestedFrequency() const noexcept { return requestedFrequency.load(); }
    double getSampleRate() const noexcept { return (double) sampleRate.load(); }

    /** Audio thread (or a test with processing stopped): the sections that process audio. */
    const FilterSectionSet& getLiveSections() const noexcept { return liveSections; }

private:
    using Base = ParameterCrossfadingProcessor<MultiStateFilter<OwnsBuffer>, OwnsBuffer>;

    juce::dsp::ProcessSpec currentSpec() const noexcept;
    SynchronousCoefficients::FilterInfo currentInfo (float frequency) const noexcept;
    void initFilterType (FilterSectionSet& target, FilterSectionSet& plotting);
    void buildSections (FilterSectionSet& target, const SynchronousCoefficients::CoefficientList& list);
    void designIntoQueue (FilterSectionSet& slot);
    bool redesignLiveCoefficients() noexcept;
    void initCrossfadeParams();
    void initFilter();
    void takeNewestSectionSet();

    struct DeferredDesignTimer : juce::Timer
    {
        explicit DeferredDesignTimer (MultiStateFilter& f) : owner (f) {}
        void timerCallback() override { owner.designDeferredType(); }
        MultiStateFilter& owner;
    };

    std::atomic<float> sampleRate { 44100.0f };
    std::atomic<juce::uint32> maximumBlockSize { 256 }, numChannels { 2 };

    std::atomic<float> requestedFrequency, requestedQ { 0.707f }, requestedGain { 1.0f };
    float designedFrequency, designedQ = 0.707f, designedGain = 1.0f;

    // Counts frequency requests, so the audio thread's check of an unchanged filter is one load.
    std::atomic<juce::uint32> frequencyRequests { 0 };
    juce::uint32 frequencyRequestsSeen = 0;

    std::atomic<int> order, stages;
    std::atomic<bool> busy { false };
    std::atomic<MSFilterType> type;

    bool newSetTaken = false;

    const juce::Identifier filterTypeId { "FilterType" }, enabledId { "Enabled" };
    std::atomic<bool> pendingEnabled { true };
    bool liveEnabled = true;

    FilterSectionSet liveSections;
    SectionSetQueue sectionSetQueue { 4 };
    std::atomic<bool> typeDesignDeferred { false };
    DeferredDesignTimer deferredDesignTimer { *this };

    juce::SpinLock plottingLock;
    FilterSectionSet plottingSections;

    // Keeps a type design and a preparation apart (both off the audio thread), so a
    // set never waits with the channel count of an earlier preparation.
    std::mutex designLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiStateFilter)
};
} // namespace zov
