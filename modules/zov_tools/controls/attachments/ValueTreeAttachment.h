#pragma once

namespace zov
{
/** Binds a control to a property of one tree. A control change and a tree change
    each store the value and raise a flag; the 24 Hz tick writes the control's value
    (snapped to the range, when there is one) and hands tree changes to the control. */
class ValueTreeAttachment : public ParameterAttachment,
                            public GlobalTimedActionInstance<ValueTreeAttachment, 24, 1>,
                            public juce::ValueTree::Listener
{
public:
    using ValueToText = std::function<juce::String (double)>;
    /** Returns NaN for a text that is not a value; such a text writes nothing. */
    using TextToValue = std::function<double (const juce::String&)>;

    /** Without a range (or with an empty one) values are written as given. */
    ValueTreeAttachment (juce::ValueTree treeToUse, const juce::Identifier& propertyToUse,
                         std::optional<juce::NormalisableRange<double>> rangeToUse,
                         std::function<void (float)> controlCallback,
                         ValueToText valueToTextFn, TextToValue textToValueFn);
    ~ValueTreeAttachment() override;

    void sendInitialUpdate() override;
    void setValueFromAttached (float v) override;
    juce::NormalisableRange<double> getNormalisableRange() override;
    void setValueFromAttached (const juce::String& text) override;
    juce::String getText() override;
    juce::String getTextFromValue (double v) override;
    juce::String getParameterName() override;

    void valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& changedProperty) override;

    float getValueFromText (const juce::String& text);

    /** The manager's tick (message thread). */
    void runTimedAction();

    ValueToText valueToText;
    TextToValue textToValue;
    juce::ValueTree tree;
    juce::Identifier property;

private:
    double snapped (double v) const;

    JUCE_DECLARE_NON_COPYABLE (ValueTreeAttachment)
};

/** A label showing, and taking typed text for, a tree property. */
class ValueTreeLabelAttachment
{
public:
    ValueTreeLabelAttachment (juce::Label& labelToUse, juce::ValueTree tree, const juce::Identifier& property,
                              std::optional<juce::NormalisableRange<double>> range,
                              ValueTreeAttachment::ValueToText valueToText, ValueTreeAttachment::TextToValue textToValue);

    /** Shows the property's value, as after a refused text. */
    void showCurrentValue();

    juce::Label& label;
    ValueTreeAttachment attachment;

private:
    void setControlValue (float v);

    JUCE_DECLARE_NON_COPYABLE (ValueTreeLabelAttachment)
};
} // namespace zov
