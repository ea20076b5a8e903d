#pragma once

namespace zov
{
/** A label that shows a parameter's text and takes typed values for it. A text the
    parameter refuses writes nothing and the box shows the parameter's text again. */
class APVTSValueBox : public LabelCached
{
public:
    APVTSValueBox (juce::AudioProcessorValueTreeState* storeToUse, const juce::String& id);
    ~APVTSValueBox() override;

    void setParameter (const juce::String& id);

    juce::AudioProcessorValueTreeState* store;
    juce::String parameterID;
    std::unique_ptr<APVTSLabelAttachment> attachment;

    /** Shows the parameter's current text, as a refused text does. */
    void showCurrentText();

private:
    void textChanged();

    JUCE_DECLARE_NON_COPYABLE (APVTSValueBox)
};
} // namespace zov
