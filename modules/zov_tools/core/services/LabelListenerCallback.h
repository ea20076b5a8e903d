#pragma once

namespace zov
{
/** A label listener that calls stored functions and leaves every label it joined
    that still exists when destroyed. */
class LabelListenerCallback : public juce::Label::Listener
{
public:
    LabelListenerCallback() = default;
    ~LabelListenerCallback() override;

    void addAsLabelListenerTo (juce::Label& label);

    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    std::function<void (juce::Label*)> labelTextChangedFn = [] (juce::Label*) {};
    std::function<void (juce::Label*, juce::TextEditor&)> editorShownFn = [] (juce::Label*, juce::TextEditor&) {};
    std::function<void (juce::Label*, juce::TextEditor&)> editorHiddenFn = [] (juce::Label*, juce::TextEditor&) {};

private:
    std::vector<juce::Component::SafePointer<juce::Label>> labels;

    JUCE_DECLARE_NON_COPYABLE (LabelListenerCallback)
};
} // namespace zov
