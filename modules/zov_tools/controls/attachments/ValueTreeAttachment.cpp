/*
 * Moves values between a control and one tree property. Edits and tree changes share one stored
 * value, so the later one wins, and runTimedAction writes to the tree before it calls the control.
 * Numbers are snapped on their way into the tree and into text. The label wrapper sets updating
 * while it writes its label, which holds the tick off and marks the change as not typed.
 */
namespace zov
{
ValueTreeAttachment::ValueTreeAttachment (juce::ValueTree treeToUse, const juce::Identifier& propertyToUse,
                                          std::optional<juce::NormalisableRange<double>> rangeToUse,
                                          std::function<void (float)> controlCallback,
                                          ValueToText valueToTextFn, TextToValue textToValueFn)
    : valueToText (std::move (valueToTextFn)),
      textToValue (std::move (textToValueFn)),
      tree (std::move (treeToUse)),
      property (propertyToUse)
{
    // An empty or reversed range is dropped, and a null range means no snapping.
    if (rangeToUse.has_value() && rangeToUse->end > rangeToUse->start)
        range = std::make_unique<juce::NormalisableRange<double>> (*rangeToUse);

    callback = std::move (controlCallback);

    if (valueToText == nullptr)
        valueToText = [] (double v) { return juce::String (v, 4); };

    if (textToValue == nullptr)
        textToValue = [] (const juce::String& text) { return readTypedNumber (text, {}); };

    // A listener belongs to this ValueTree object, not to the data it shares with others, so it is
    // added to and removed from the member itself.
    tree.addListener (this);
}

ValueTreeAttachment::~ValueTreeAttachment()
{
    // Comes before the reassignment, which would otherwise tell this listener that its tree was
    // redirected.
    tree.removeListener (this);
    tree = {};
    unregisterInstance();
    callback = nullptr;
}

double ValueTreeAttachment::snapped (double v) const
{
    return range != nullptr ? range->snapToLegalValue (v) : v;
}

void ValueTreeAttachment::sendInitialUpdate()
{
    // Calls the control at once, without waiting for a tick; a missing property counts as 0.
    if (callback != nullptr)
        callback ((float) (double) tree.getProperty (property, 0.0));
}

void ValueTreeAttachment::setValueFromAttached (float v)
{
    // Refused texts read as NaN; no infinity is a tree value either.
    if (! std::isfinite (v))
        return;

    storeFromControl (v);

    if (range == nullptr || callback == nullptr)
        return;

    const auto current = (float) (double) tree.getProperty (property, 0.0);

    // The tree still holds the old value here, as the write waits for the tick. With a range of 0
    // to 10 and the tree at 10, a typed 15 snaps to 10 again, and setting an equal property
    // notifies nobody. The control would keep showing 15, so it is given the snapped 10 directly.
    if (approximatelyEqualJuce8 (current, (float) range->start) || approximatelyEqualJuce8 (current, (float) juce::jmax (range->end, range->start)))
        callback ((float) range->snapToLegalValue (v));
}

juce::NormalisableRange<double> ValueTreeAttachment::getNormalisableRange()
{
    if (range != nullptr)
        return *range;

    return { 0.0, 1.0, 0.0, 1.0, false };
}

void ValueTreeAttachment::setValueFromAttached (const juce::String& text)
{
    setValueFromAttached ((float) textToValue (text));
}

juce::String ValueTreeAttachment::getText()
{
    return valueToText (value.load());
}

juce::String ValueTreeAttachment::getTextFromValue (double v)
{
    return valueToText (snapped (v));
}

juce::String ValueTreeAttachment::getParameterName()
{
    return property.toString();
}

float ValueTreeAttachment::getValueFromText (const juce::String& text)
{
    return (float) snapped (textToValue (text));
}

void ValueTreeAttachment::valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& changedProperty)
{
    // A listener on a tree also hears its sub-trees; a namesake property there is not ours.
    if (changedProperty != property || changedTree != tree)
        return;

    // Snaps what the control will show; the property itself is not rewritten.
    value.exchange ((float) snapped ((double) changedTree.getProperty (property, 0.0)));
    parameterToControlPending.exchange (true);
}

void ValueTreeAttachment::runTimedAction()
{
    if (updating)
        return;

    // A changed property calls valueTreePropertyChanged before this returns, which raises the
    // other flag, so the control receives the snapped value in this same tick. The nullptr keeps
    // the write out of undo history.
    if (controlToParameterPending.exchange (false))
        tree.setProperty (property, (double) (float) snapped (value.load()), nullptr);

    if (parameterToControlPending.exchange (false) && callback != nullptr)
        callback (value.load());
}

//==============================================================================
ValueTreeLabelAttachment::ValueTreeLabelAttachment (juce::Label& labelToUse, juce::ValueTree tree, const juce::Identifier& property,
                                                    std::optional<juce::NormalisableRange<double>> range,
                                                    ValueTreeAttachment::ValueToText valueToText, ValueTreeAttachment::TextToValue textToValue)
    : label (labelToUse),
      attachment (std::move (tree), property, std::move (range), [this] (float v) { setControlValue (v); },
                  std::move (valueToText), std::move (textToValue))
{
    // Runs setControlValue right away, which uses attachment, so it has to wait until that member
    // is built.
    attachment.sendInitialUpdate();
}

void ValueTreeLabelAttachment::showCurrentValue()
{
    // Reads the tree rather than the stored value, so an edit still waiting for the tick is not
    // shown.
    setControlValue ((float) (double) attachment.tree.getProperty (attachment.property, 0.0));
}

void ValueTreeLabelAttachment::setControlValue (float v)
{
    const juce::ScopedValueSetter<bool> svs (attachment.updating, true);
    label.setText (attachment.getTextFromValue (v), juce::dontSendNotification);

    // The label was told not to notify, so its handler is called by hand while updating is still
    // true.
    if (label.onTextChange != nullptr)
        label.onTextChange();
}
} // namespace zov
