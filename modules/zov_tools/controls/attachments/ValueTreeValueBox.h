#pragma once

namespace zov
{
/** A label that shows a tree property and takes typed values for it. A refused
    text writes nothing and the box shows the property's value again. */
class ValueTreeValueBox : public LabelCached
{
public:
    /** An unbound box; setNewProperty binds it. */
    ValueTreeValueBox();
    ValueTreeValueBox (juce::ValueTree tree, const juce::Identifier& property,
                       std::optional<juce::NormalisableRange<double>> range,
                       std::nullptr_t valueToText = nullptr, std::nullptr_t textToValue = nullptr);
    ~ValueTreeValueBox() override;

    /** Binds to a property with a range and the default text conversions. */
    void setNewProperty (juce::ValueTree tree, const juce::Identifier& property,
                         std::optional<juce::NormalisableRange<double>> range,
                         std::nullptr_t valueToText, std::nullptr_t textToValue);
    /** Binds to a property with a range: the range is in place before the value is shown.
        Without a text-to-value function plain numbers are read. */
    void setNewProperty (juce::ValueTree tree, const juce::Identifier& property, juce::NormalisableRange<double> range,
                         ValueTreeAttachment::TextToValue textToValue = nullptr);
    /** Binds to another property, keeping the range and text conversions. */
    void setNewProperty (juce::ValueTree tree, const juce::Identifier& property);
    /** Names the box after the property; from another thread the renaming is posted. */
    void setPropertyName (const juce::String& name);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    std::unique_ptr<ValueTreeLabelAttachment> attachment;

private:
    void initialise();
    void textChanged();
    void bind (juce::ValueTree tree, const juce::Identifier& property, std::optional<juce::NormalisableRange<double>> range,
               ValueTreeAttachment::ValueToText valueToText, ValueTreeAttachment::TextToValue textToValue);

    JUCE_DECLARE_NON_COPYABLE (ValueTreeValueBox)
};
} // namespace zov
