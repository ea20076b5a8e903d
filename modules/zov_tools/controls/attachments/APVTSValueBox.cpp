/*
 * Lets a label show a parameter and accept typed values for it. Typing reaches textChanged through
 * onTextChange, which stores a snapped value for the attachment's next tick or puts the
 * parameter's text back. The attachment calls the same handler after its own updates, and
 * updatingControl tells the two apart.
 */
namespace zov
{
APVTSValueBox::APVTSValueBox (juce::AudioProcessorValueTreeState* storeToUse, const juce::String& id)
    : LabelCached ("value box: " + id, juce::String()),
      store (storeToUse)
{
    jassert (store != nullptr);
    setParameter (id);
    setJustificationType (juce::Justification::centred);
    setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentWhite);
    setEditable (true, false, false);
    onTextChange = [this] { textChanged(); };
}

APVTSValueBox::~APVTSValueBox()
{
    attachment.reset();
}

void APVTSValueBox::setParameter (const juce::String& id)
{
    parameterID = id;
    // Stays null for an unknown ID, which leaves the box unbound; showCurrentText and textChanged
    // both check for that. Replacing the old attachment drops an edit it had not yet written.
    std::unique_ptr<APVTSLabelAttachment> next;

    if (auto* parameter = store->getParameter (id))
        next = std::make_unique<APVTSLabelAttachment> (*parameter, *this, nullptr);
    else
        jassertfalse;

    attachment = std::move (next);
    setEditable (true, false, false);
    setMouseCursor (juce::MouseCursor::NormalCursor);
    passThrough.setMouseCursor (juce::MouseCursor::NormalCursor);
}

void APVTSValueBox::showCurrentText()
{
    if (attachment == nullptr)
        return;

    const juce::ScopedValueSetter<bool> svs (attachment->attachment.updatingControl, true);
    setText (attachment->attachment.getText(), juce::dontSendNotification);
}

void APVTSValueBox::textChanged()
{
    if (attachment != nullptr && ! attachment->attachment.updatingControl)
    {
        auto& p = attachment->parameter;

        // Going to plain and back snaps the typed value to one the parameter can hold before it is
        // stored.
        if (const auto typed = readTypedText (p, getText()))
            attachment->attachment.storeFromControl (p.convertTo0to1 (p.convertFrom0to1 (*typed)));
        else
            showCurrentText();
    }

    repaint();
    imageDummy.signalPaint (true);
}
} // namespace zov
