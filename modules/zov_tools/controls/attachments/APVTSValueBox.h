#pragma once

namespace zov
{
/** A label that shows a parameter's text and takes typed values for it. */
class APVTSValueBox : public LabelCached
{
public:
    APVTSValueBox (juce::AudioProcessorValueTreeState* storeToUse, const juce::String& id);
    ~APVTSValueBox() override;

    void setParameter (const juce::String& id);

    juce::AudioProcessorValueTreeState* store;
    juce::String parameterID;
    std::unique_ptr<APVTSLabelAttachment> attachment;

private:
    void textChanged();

    JUCE_DECLARE_NON_COPYABLE (APVTSValueBox)
};
} // namespace zov
