#pragma once

namespace zov
{
/** What binds a control to a value held elsewhere (a host parameter, a tree
    property): one value and two pending flags that a timer tick resolves. */
class ParameterAttachment
{
public:
    ParameterAttachment() = default;
    virtual ~ParameterAttachment() = default;

    virtual void sendInitialUpdate() = 0;
    virtual void setValueFromAttached (float newValue) = 0;
    virtual juce::NormalisableRange<double> getNormalisableRange() = 0;
    virtual void setValueFromAttached (const juce::String& text) = 0;
    virtual juce::String getText() = 0;
    virtual juce::String getTextFromValue (double v) = 0;
    virtual juce::String getParameterName() = 0;

    /** A value from the control, written on the next tick. */
    void storeFromControl (float newValue) noexcept
    {
        value.exchange (newValue);
        controlToParameterPending.exchange (true);
    }

    bool updating = false;
    std::function<void (float)> callback;
    std::atomic<float> value { 0.0f };
    std::atomic<bool> parameterToControlPending { false };
    std::atomic<bool> controlToParameterPending { false };
    std::unique_ptr<juce::NormalisableRange<double>> range;

private:
    JUCE_DECLARE_NON_COPYABLE (ParameterAttachment)
};
} // namespace zov
