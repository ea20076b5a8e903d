#pragma once

namespace zov
{
/** One JUCE convolution with the things other threads ask of it: a queue of impulse
    responses, a reset request and named changes applied at block boundaries with a
    crossfade. Whoever processes the stage owns it; the requests come from any thread.

    The change map is built before processing starts and never changes shape after. */
class ConvolverStage
{
public:
    using ImpulseResponse = ConvolverImpulseResponse;
    using ChangeAction = std::function<void (juce::dsp::AudioBlock<float>)>;

    struct Change
    {
        std::atomic<bool> pending { false };
        ChangeAction action;
    };

    /** Key of the change that switches the stage on or off. */
    static constexpr const char* enableChangeKey = "enabled";

    explicit ConvolverStage (juce::String stageName, int impulseResponseSlots = 4);

    /** Before processing: prepares the convolution (loading the newest queued impulse
        response at once) and sizes the crossfade buffer. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Before processing: adds a named change; changes apply in key order. */
    void addChange (const juce::String& key, ChangeAction action);

    /** Any thread: flags a change for the next block; false for an unknown key. */
    bool requestChange (const juce::String& key) noexcept;

    /** Any thread: asks for the stage to be switched on or off at the next block. */
    void requestEnable (bool shouldBeEnabled) noexcept;

    /** One producer thread: queues an impulse response; false when the queue is full. */
    bool queueImpulseResponse (ImpulseResponse&& impulseResponse);

    /** Hands the newest queued impulse response (older ones are dropped) to JUCE's loader. */
    void loadPendingImpulseResponse();

    /** Any thread: the convolution is reset at the start of the next block. */
    void requestReset() noexcept { resetRequested = true; }

    /** Loads a queued impulse response, resets when asked and convolves in place. */
    void process (juce::dsp::AudioBlock<float> block) noexcept;

    /** As process, but first applies the first pending change (in key order) with a
        crossfade from the old to the new state. */
    void processWithChanges (juce::dsp::AudioBlock<float> block) noexcept;

    /** The enable change: takes over the requested switch; switching off resets. */
    void applyEnableRequest();

    bool isEnabled() const noexcept { return enabled.load(); }
    const juce::String& getName() const noexcept { return name; }

    juce::dsp::Convolution convolution;

private:
    Change* takePendingChange() noexcept;

    juce::AudioBuffer<float> dryCopy;
    std::map<juce::String, Change> changes;
    std::atomic<bool> enabled { true }, enableRequested { true };
    juce::String name;
    FIFOContainer<ImpulseResponse> impulseResponses;
    std::atomic<bool> resetRequested { false };

    JUCE_DECLARE_NON_COPYABLE (ConvolverStage)
};
} // namespace zov
