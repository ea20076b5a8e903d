/*
 * Keeps an editable text box and one property of a ValueTree in step. Every binding goes through
 * bind, which replaces the attachment and renames the box. An edit travels from onTextChange to
 * textChanged, which converts the text and then either writes the value through the attachment or
 * shows the current value again. While attachment is null, typed text only leads to a repaint.
 */
namespace zov
{
ValueTreeValueBox::ValueTreeValueBox()
    : LabelCached ("VTValuebox", juce::String())
{
    initialise();
}

ValueTreeValueBox::ValueTreeValueBox (juce::ValueTree tree, const juce::Identifier& property,
                                      std::optional<juce::NormalisableRange<double>> range,
                                      std::nullptr_t, std::nullptr_t)
    : LabelCached ("VTValuebox " + property.toString(), juce::String())
{
    // Binding comes before initialise installs onTextChange, so text the attachment sets during
    // construction cannot run textChanged.
    setNewProperty (std::move (tree), property, std::move (range), nullptr, nullptr);
    initialise();
}

void ValueTreeValueBox::initialise()
{
    // One click opens the editor, and losing focus keeps the typed text instead of discarding it.
    setEditable (true, false, false);
    setJustificationType (juce::Justification::centred);
    onTextChange = [this] { textChanged(); };
}

ValueTreeValueBox::~ValueTreeValueBox()
{
    // The attachment was built on a reference to this box, so it goes while the box and its bases
    // are still whole.
    attachment.reset();
}

void ValueTreeValueBox::bind (juce::ValueTree tree, const juce::Identifier& property, std::optional<juce::NormalisableRange<double>> range,
                              ValueTreeAttachment::ValueToText valueToText, ValueTreeAttachment::TextToValue textToValue)
{
    // The old binding goes first, so a change still pending for the old property is dropped.
    attachment.reset();
    attachment = std::make_unique<ValueTreeLabelAttachment> (*this, std::move (tree), property, std::move (range),
                                                             std::move (valueToText), std::move (textToValue));
    setPropertyName (property.toString());
}

void ValueTreeValueBox::setNewProperty (juce::ValueTree tree, const juce::Identifier& property,
                                        std::optional<juce::NormalisableRange<double>> range,
                                        std::nullptr_t, std::nullptr_t)
{
    bind (std::move (tree), property, std::move (range), nullptr, nullptr);
}

void ValueTreeValueBox::setNewProperty (juce::ValueTree tree, const juce::Identifier& property,
                                        juce::NormalisableRange<double> range, ValueTreeAttachment::TextToValue textToValue)
{
    bind (std::move (tree), property, std::move (range), nullptr, std::move (textToValue));
}

void ValueTreeValueBox::setNewProperty (juce::ValueTree tree, const juce::Identifier& property)
{
    if (attachment == nullptr)
    {
        bind (std::move (tree), property, std::nullopt, nullptr, nullptr);
    }
    else
    {
        // This refers into the attachment that bind is about to destroy. The range is copied to a
        // local and both functions into bind's by-value parameters before that happens.
        auto& old = attachment->attachment;
        std::optional<juce::NormalisableRange<double>> range;

        // A null range means the old binding had none, and the empty optional carries that over.
        if (old.range != nullptr)
            range = *old.range;

        bind (std::move (tree), property, std::move (range), old.valueToText, old.textToValue);
    }

    setEditable (true, false, false);
    setMouseCursor (juce::MouseCursor::NormalCursor);
    passThrough.setMouseCursor (juce::MouseCursor::NormalCursor);
    setPropertyName (property.toString());
}

void ValueTreeValueBox::setPropertyName (const juce::String& name)
{
    const auto newName = "VTValuebox " + name;

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        setName (newName);
        return;
    }

    // The box may be deleted before the posted message runs. The safe pointer then gives null and
    // the renaming is skipped.
    juce::Component::SafePointer<ValueTreeValueBox> safe (this);
    juce::MessageManager::callAsync ([safe, newName]
    {
        if (auto* box = safe.getComponent())
            box->setName (newName);
    });
}

void ValueTreeValueBox::textChanged()
{
    // While the attachment's updating flag is set, the text is neither converted nor written back
    // to the tree.
    if (attachment != nullptr && ! attachment->attachment.updating)
    {
        auto& a = attachment->attachment;
        const auto typed = a.getValueFromText (getText());

        if (isRefusedText (typed))
            attachment->showCurrentValue();
        else
            a.setValueFromAttached (typed);
    }

    repaint();
    imageDummy.signalPaint (true);
}

void ValueTreeValueBox::mouseDown (const juce::MouseEvent& e)
{
    // Calling juce::Component directly bypasses the handling in the label classes between; drags
    // and wheel moves below do the same.
    juce::Component::mouseDown (e);
}

void ValueTreeValueBox::mouseDrag (const juce::MouseEvent& e)
{
    juce::Component::mouseDrag (e);
}

void ValueTreeValueBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    juce::Component::mouseWheelMove (e, wheel);
}
} // namespace zov
