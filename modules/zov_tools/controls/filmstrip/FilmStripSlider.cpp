/*
 * Presents a rotary slider as a film strip, with stripPainter as both its child component and its
 * child sub-renderer. A value change becomes a clamped proportion, then a frame index, and a
 * repaint is requested only when that index changes. On being added to a parent, the slider drops
 * the base's dummy, since stripPainter supplies the picture instead.
 */
namespace zov
{
namespace FilmStrip
{
Slider::Slider()
{
    stripPainter.setInterceptsMouseClicks (false, false);

    if (getTextBoxPosition() != juce::Slider::NoTextBox)
        setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setPaintingIsUnclipped (true);
    childrenOnly = true;
    addChildComponent (stripPainter);
    addChildOpenGLSubRenderer (&stripPainter);
    stripPainter.setVisible (true);
    initValueChangedFns();
}

Slider::~Slider()
{
    leaveRenderer();
}

float Slider::getValueProportion()
{
    return juce::jlimit (0.0f, 1.0f, (float) valueToProportionOfLength (getValue()));
}

void Slider::setImage (juce::Image strip, int numFrames)
{
    stripPainter.setStrip (strip, numFrames);
    stripPainter.showProportion (getValueProportion());
    stripPainter.signalPaint (true);
}

void Slider::initValueChangedFns()
{
    valueChangedFns.add ([this]
    {
        if (stripPainter.showProportion (getValueProportion()))
            stripPainter.signalPaint (true);
    });
    // Run once now so the painter starts on the frame of the slider's initial value.
    valueChangedFns.callAll();
}

void Slider::setTooltip (const juce::String& text)
{
    juce::Slider::setTooltip (text);
    passThrough.setTooltip (text);
}

void Slider::enablementChanged()
{
    DummyBlockedJUCEComponent::enablementChanged();
    const auto enabled = isEnabled();
    // A disabled slider's pass-through takes no clicks, so they reach whatever lies behind it.
    passThrough.setInterceptsMouseClicks (enabled, enabled);
}

void Slider::paintSignaled()
{
    stripPainter.signalPaint (true);
}

void Slider::dummyResized()
{
    stripPainter.setBounds (0, 0, getWidth(), getHeight());

    if (placed)
    {
        stripPainter.resized();
        stripPainter.signalPaint (true);
    }
}

void Slider::dummyAddedToComponentAndRenderer (juce::Component*, OpenGLMasterRenderer*)
{
    stripPainter.setBounds (0, 0, getWidth(), getHeight());
    stripPainter.setName ("Film Strip for: " + getName());
    stripPainter.signalPaint (true);
    // The component tree and the OpenGL tree are separate, so the dummy has to leave both.
    removeChildComponent (&dummy);
    unlinkChildOpenGLSubRenderer (*this, dummy);
    placed = true;
}
} // namespace FilmStrip
} // namespace zov
