/*
 * Forwards label events to replaceable functions and remembers the joined labels through weak
 * pointers.
 */
namespace zov
{
LabelListenerCallback::~LabelListenerCallback()
{
    // A SafePointer turns null when its label is deleted, so only labels that still exist are
    // touched.
    for (auto& label : labels)
        if (label != nullptr)
            label->removeListener (this);

    labels.clear();
}

void LabelListenerCallback::addAsLabelListenerTo (juce::Label& label)
{
    label.addListener (this);
    labels.emplace_back (&label);
}

void LabelListenerCallback::labelTextChanged (juce::Label* label)
{
    // Calling an empty std::function would throw.
    if (labelTextChangedFn != nullptr)
        labelTextChangedFn (label);
}

void LabelListenerCallback::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    if (editorShownFn != nullptr)
        editorShownFn (label, editor);
}

void LabelListenerCallback::editorHidden (juce::Label* label, juce::TextEditor& editor)
{
    if (editorHiddenFn != nullptr)
        editorHiddenFn (label, editor);
}
} // namespace zov
