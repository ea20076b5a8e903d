#pragma once

namespace zov
{
/** Receives one host parameter's changes. The functions given choose the delivery:
    immediate (on the changing thread), deferred to the process-wide 60 Hz tick with
    the latest value, both, or none. The current value is delivered once at
    construction. */
class APVTSCallback : public juce::AudioProcessorValueTreeState::Listener,
                      public GlobalTimedActionInstance<APVTSCallback, 60, 1>
{
public:
    enum Mode
    {
        deferredAndImmediate = 0,
        deferredOnly = 1,
        immediateOnly = 2,
        noDelivery = 3
    };

    APVTSCallback (juce::AudioProcessorValueTreeState& store,
                   const juce::String& parameterID,
                   std::function<void (float)> deferredFn,
                   std::function<void (float)> immediateFn);
    ~APVTSCallback() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The 60 Hz delivery: calls the deferred function once with the latest value. */
    void runTimedAction();

    Mode getMode() const noexcept { return mode; }

private:
    void deliver (float newValue);

    std::function<void (float)> deferred;
    std::atomic<float> value { 0.0f };
    std::atomic<bool> changed { false };
    juce::AudioProcessorValueTreeState* parameters;
    juce::String id;
    std::function<void (float)> immediate;
    Mode mode;

    JUCE_DECLARE_NON_COPYABLE (APVTSCallback)
};

/** Owns parameter callbacks; deletes them last to first. */
class APVTSCallbacks
{
public:
    APVTSCallbacks() = default;

    APVTSCallback& add (juce::AudioProcessorValueTreeState& store,
                        const juce::String& parameterID,
                        std::function<void (float)> deferredFn,
                        std::function<void (float)> immediateFn)
    {
        return *callbacks.add (new APVTSCallback (store, parameterID, std::move (deferredFn), std::move (immediateFn)));
    }

    int size() const noexcept { return callbacks.size(); }
    void clear() { callbacks.clear (true); }

private:
    juce::OwnedArray<APVTSCallback> callbacks;

    JUCE_DECLARE_NON_COPYABLE (APVTSCallbacks)
};
} // namespace zov
