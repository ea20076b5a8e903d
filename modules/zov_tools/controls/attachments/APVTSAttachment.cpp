/*
 * Moves values between a host parameter and a slider, label or button. Edits from a control and
 * changes from the parameter both land, normalised, in one shared value, and runTimedAction later
 * settles them, the control's side first. The three wrapper classes convert between plain and
 * normalised values. They hold updatingControl true while writing to their control, so that the
 * callbacks this sets off are not stored as user edits.
 */
namespace zov
{
APVTSAttachment::APVTSAttachment (juce::RangedAudioParameter& parameterToUse, std::function<void (float)> controlCallback)
    : parameter (parameterToUse)
{
    callback = std::move (controlCallback);
    value.exchange (parameter.getValue());
    // Registered last, because the parameter may call back from another thread as soon as the
    // listener is added, and value must already be primed by then.
    parameter.addListener (this);
}

APVTSAttachment::~APVTSAttachment()
{
    // The sources of calls go first, the listener and then the tick, and the callback is cleared
    // after them.
    parameter.removeListener (this);
    unregisterInstance();
    callback = nullptr;
}

void APVTSAttachment::sendInitialUpdate()
{
    // Stores the value and raises the flag; the callback itself runs on a later tick, not inside
    // this call.
    parameterValueChanged (0, value.load());
}

void APVTSAttachment::setValueFromAttached (float plainValue)
{
    storeFromControl (parameter.convertTo0to1 (plainValue));
}

juce::NormalisableRange<double> APVTSAttachment::getNormalisableRange()
{
    const auto& r = parameter.getNormalisableRange();
    juce::NormalisableRange<double> result (r.start, r.end, r.interval, r.skew, false);
    return result;
}

void APVTSAttachment::setValueFromAttached (const juce::String& text)
{
    if (const auto normalised = readTypedText (parameter, text))
        storeFromControl (*normalised);
}

juce::String APVTSAttachment::getText()
{
    // Reads the parameter rather than value, so an edit still waiting for the tick does not show
    // in the text.
    return parameter.getText (parameter.getValue(), maxTextLength);
}

juce::String APVTSAttachment::getTextFromValue (double plainValue)
{
    return parameter.getText (parameter.convertTo0to1 ((float) plainValue), maxTextLength);
}

juce::String APVTSAttachment::getParameterName()
{
    return parameter.getName (maxTextLength);
}

void APVTSAttachment::parameterValueChanged (int, float newValue)
{
    // A host's NaN reaches listeners even when the parameter keeps its value.
    if (std::isnan (newValue))
        return;

    // The value goes in before the flag, so a tick that sees the flag also sees this value or a
    // newer one.
    value.exchange (newValue);
    parameterToControlPending.exchange (true);
}

void APVTSAttachment::runTimedAction()
{
    // Returns before touching the flags, so pending changes stay pending for a later tick.
    if (updatingControl)
        return;

    if (controlToParameterPending.exchange (false))
    {
        // The round trip snaps to the parameter's legal values: with a range of 0 to 10 in steps
        // of 1, 0.34 becomes 3.4, snaps to 3 and comes back as 0.3. An edit that lands on the
        // current value opens no gesture.
        const auto snapped = parameter.convertTo0to1 (parameter.convertFrom0to1 (value.load()));
        const auto current = parameter.getValue();

        if (current != snapped || std::isnan (current) || std::isnan (snapped))
        {
            parameter.beginChangeGesture();
            parameter.setValue (snapped);
            // setValue alone does not tell listeners. This call reaches parameterValueChanged here
            // too, which stores the snapped value and raises the other flag, so the step below
            // shows the control the snapped value in the same tick.
            parameter.sendValueChangedMessageToListeners (snapped);
            parameter.endChangeGesture();
        }
    }

    if (parameterToControlPending.exchange (false) && callback != nullptr)
        callback (parameter.convertFrom0to1 (value.load()));
}

//==============================================================================
std::optional<float> readTypedText (const juce::RangedAudioParameter& parameter, const juce::String& text)
{
    if (auto* typed = dynamic_cast<const TypedTextParameter*> (&parameter))
        return typed->readTypedText (text);

    return parameter.getValueForText (text);
}

//==============================================================================
namespace
{
    // Conversions that follow the range a slider is given, using the parameter's own.
    juce::NormalisableRange<double> sliderRangeFor (const juce::RangedAudioParameter& parameter)
    {
        // A copy, which the lambdas below copy again, so the slider's range does not depend on the
        // parameter staying alive.
        const auto source = parameter.getNormalisableRange();

        // Swaps in the ends the slider passes and keeps the parameter's interval, skew and custom
        // conversion functions.
        const auto withEnds = [source] (double start, double end)
        {
            auto copy = source;
            copy.start = (float) start;
            copy.end = (float) end;
            return copy;
        };

        juce::NormalisableRange<double> r (
            source.start, source.end,
            [withEnds] (double s, double e, double v) { return (double) withEnds (s, e).convertFrom0to1 ((float) v); },
            [withEnds] (double s, double e, double v) { return (double) withEnds (s, e).convertTo0to1 ((float) v); },
            [withEnds] (double s, double e, double v) { return (double) withEnds (s, e).snapToLegalValue ((float) v); });

        // The constructor that takes functions leaves these three at their defaults, so they are
        // copied for code that reads them from the range.
        r.interval = source.interval;
        r.skew = source.skew;
        r.symmetricSkew = source.symmetricSkew;
        return r;
    }
} // namespace

APVTSSliderAttachment::APVTSSliderAttachment (juce::RangedAudioParameter& parameter, SliderUpdater::RateLimitedSlider& sliderToUse, juce::UndoManager*)
    : slider (sliderToUse),
      attachment (parameter, [this] (float v) { setControlValue (v); })
{
    // The text functions stay on the slider after this attachment is gone, for instance while
    // APVTSComponent rebinds, so they capture these pointers and not this. The parameter must
    // outlive their use.
    auto* p = &parameter;
    auto* s = &slider;
    // A refused text leaves the slider where it is, which its text box then shows again.
    slider.valueFromTextFunction = [p, s] (const juce::String& text)
    {
        const auto normalised = readTypedText (*p, text);
        return normalised ? (double) p->convertFrom0to1 (*normalised) : s->getValue();
    };
    slider.textFromValueFunction = [p] (double v) { return p->getText (p->convertTo0to1 ((float) v), 0); };
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()), juce::ModifierKeys::altModifier);
    slider.setNormalisableRange (sliderRangeFor (parameter));

    attachment.sendInitialUpdate();
    slider.valueChangedFns.callAll();
    // Added after callAll, since controlChanged would otherwise store the slider's value from
    // before the binding over the parameter's. The entry captures this, so the list has to be
    // cleared when the attachment goes, as APVTSComponent::setParameter does.
    slider.valueChangedFns.add ([this] { controlChanged(); });
}

void APVTSSliderAttachment::controlChanged()
{
    // setControlValue runs this function too, through callAll, and the flag keeps that from
    // becoming an edit. Changes made while the right button is down are not stored either.
    if (attachment.updatingControl || juce::ModifierKeys::currentModifiers.isRightButtonDown())
        return;

    attachment.storeFromControl (attachment.parameter.convertTo0to1 ((float) slider.getValue()));
}

void APVTSSliderAttachment::setControlValue (float plainValue)
{
    const juce::ScopedValueSetter<bool> svs (attachment.updatingControl, true);
    slider.setValue (plainValue, juce::dontSendNotification);
    // setValue was told not to notify, so the functions that follow the slider's value are run by
    // hand, still under the flag.
    slider.valueChangedFns.callAll();
}

//==============================================================================
APVTSLabelAttachment::APVTSLabelAttachment (juce::RangedAudioParameter& parameterToUse, juce::Label& labelToUse, juce::UndoManager*)
    : label (labelToUse),
      parameter (parameterToUse),
      attachment (parameterToUse, [this] (float v) { setControlValue (v); })
{
    attachment.sendInitialUpdate();
}

void APVTSLabelAttachment::setControlValue (float plainValue)
{
    const juce::ScopedValueSetter<bool> svs (attachment.updatingControl, true);
    label.setText (parameter.getText (parameter.convertTo0to1 (plainValue), APVTSAttachment::maxTextLength), juce::dontSendNotification);

    // dontSendNotification also keeps the label from calling onTextChange, so it is called here.
    // The handler can tell this from typing because updatingControl is still true.
    if (label.onTextChange != nullptr)
        label.onTextChange();
}

//==============================================================================
APVTSButtonAttachment::APVTSButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& buttonToUse, juce::UndoManager*)
    : button (buttonToUse),
      attachment (parameter, [this] (float v) { setControlValue (v); })
{
    button.addListener (this);
    attachment.sendInitialUpdate();
}

APVTSButtonAttachment::~APVTSButtonAttachment()
{
    button.removeListener (this);
}

void APVTSButtonAttachment::buttonClicked (juce::Button*)
{
    if (attachment.updatingControl)
        return;

    // The toggle state stands for a plain 1 or 0, which the parameter's range then normalises.
    attachment.storeFromControl (attachment.parameter.convertTo0to1 (button.getToggleState() ? 1.0f : 0.0f));
}

void APVTSButtonAttachment::setControlValue (float plainValue)
{
    const juce::ScopedValueSetter<bool> svs (attachment.updatingControl, true);
    // A changed state calls buttonClicked before this returns, while updatingControl is still
    // true, so the click is ignored there. A later notification would find the flag restored and
    // write back to the parameter.
    button.setToggleState (plainValue >= 0.5f, juce::sendNotificationSync);
}
} // namespace zov
