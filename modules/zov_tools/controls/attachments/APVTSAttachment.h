#pragma once

namespace zov
{
/** Binds a control to a host parameter. Neither side writes the other directly:
    each stores the value and raises a flag, and the 60 Hz tick writes a control
    change as one gesture and hands a parameter change to the control. */
class APVTSAttachment : public ParameterAttachment,
                        public juce::AudioProcessorParameter::Listener,
                        public GlobalTimedActionInstance<APVTSAttachment, 60, 1>
{
public:
    static constexpr int maxTextLength = 999;

    APVTSAttachment (juce::RangedAudioParameter& parameterToUse, std::function<void (float)> controlCallback);
    ~APVTSAttachment() override;

    void sendInitialUpdate() override;
    void setValueFromAttached (float plainValue) override;
    juce::NormalisableRange<double> getNormalisableRange() override;
    void setValueFromAttached (const juce::String& text) override;
    juce::String getText() override;
    juce::String getTextFromValue (double plainValue) override;
    juce::String getParameterName() override;

    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    /** The manager's tick (message thread). */
    void runTimedAction();

    bool updatingControl = false;
    juce::RangedAudioParameter& parameter;

private:
    JUCE_DECLARE_NON_COPYABLE (APVTSAttachment)
};

/** The normalised value a typed text stands for, or nothing for a text the parameter
    refuses. Parameters that cannot refuse give what their getValueForText gives. */
std::optional<float> readTypedText (const juce::RangedAudioParameter& parameter, const juce::String& text);

/** A rate-limited slider bound to a parameter. */
class APVTSSliderAttachment
{
public:
    APVTSSliderAttachment (juce::RangedAudioParameter& parameter, SliderUpdater::RateLimitedSlider& slider, juce::UndoManager*);

    SliderUpdater::RateLimitedSlider& slider;
    APVTSAttachment attachment;

private:
    void setControlValue (float plainValue);
    void controlChanged();

    JUCE_DECLARE_NON_COPYABLE (APVTSSliderAttachment)
};

/** A label showing, and taking typed text for, a parameter. */
class APVTSLabelAttachment
{
public:
    APVTSLabelAttachment (juce::RangedAudioParameter& parameter, juce::Label& label, juce::UndoManager*);

    juce::Label& label;
    juce::RangedAudioParameter& parameter;
    APVTSAttachment attachment;

private:
    void setControlValue (float plainValue);

    JUCE_DECLARE_NON_COPYABLE (APVTSLabelAttachment)
};

/** A toggle button bound to a parameter: on for plain values of 0.5 and above. */
class APVTSButtonAttachment : public juce::Button::Listener
{
public:
    APVTSButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& button, juce::UndoManager*);
    ~APVTSButtonAttachment() override;

    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    APVTSAttachment attachment;

private:
    void setControlValue (float plainValue);

    JUCE_DECLARE_NON_COPYABLE (APVTSButtonAttachment)
};
} // namespace zov
