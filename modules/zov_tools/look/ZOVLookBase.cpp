/*
 * Draws buttons, toggles, tick boxes and knobs from the component's current state on each call,
 * keeping nothing between paints. The constructor sets the dark background colours once; the other
 * colours are looked up on the component at paint time or are fixed constants here. A toggle
 * derives its font, tick box and text position from its height and hands the box itself to the
 * tick box method, while knob geometry and drawing go to a temporary VectorKnob. The text box
 * methods create labels for JUCE's combo boxes and sliders.
 */
namespace zov
{
namespace
{
const juce::Colour darkBackground { 0xff262626 };
const juce::Colour highlightedMenuItem { 0xff303030 };
const juce::Colour connectedOutline { 0xff000000 };
const juce::Colour tickColour { 0xffffffff };

constexpr float toggleFontScale = 0.75f;  // of the button height
constexpr float tickBoxScale = 1.1f;      // of the font height
constexpr float tickBoxLeft = 4.0f;
constexpr int toggleTextGap = 10;
constexpr float tickInset = 2.0f;

// A corner is rounded only when neither of the two sides meeting there is connected. A button
// connected on its left alone gets two square left corners and two round right ones, so joined
// buttons meet without gaps.
juce::Path roundedUnlessConnected (juce::Rectangle<float> r, const juce::Button& b)
{
    const auto left = b.isConnectedOnLeft(), right = b.isConnectedOnRight();
    const auto top = b.isConnectedOnTop(), bottom = b.isConnectedOnBottom();

    juce::Path p;
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                           ZOVLookBase::buttonCornerSize, ZOVLookBase::buttonCornerSize,
                           ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
    return p;
}
} // namespace

ZOVLookBase::ZOVLookBase()
{
    // These replace values the V4 base has already taken from its colour scheme, so a later
    // setColourScheme call, which fills in the scheme's colours again, would overwrite them.
    setColour (juce::ResizableWindow::backgroundColourId, darkBackground);
    setColour (juce::PopupMenu::backgroundColourId, darkBackground);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, highlightedMenuItem);
    setColour (juce::TextEditor::backgroundColourId, darkBackground);
    setColour (juce::AlertWindow::backgroundColourId, darkBackground);
}

ZOVLookBase::~ZOVLookBase() = default;

void ZOVLookBase::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The half-pixel inset puts the centre of the one-pixel outline on pixel centres, so it stays
    // sharp and inside the button. A 40-pixel width gives 39, and a zero size is held at zero
    // instead of going negative.
    const juce::Rectangle<float> bounds (0.5f, 0.5f,
                                         juce::jmax (0.0f, (float) button.getWidth() - 1.0f),
                                         juce::jmax (0.0f, (float) button.getHeight() - 1.0f));

    auto colour = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.0f : 1.2f)
                                  .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.8f);

    // Pressed wins over highlighted, since a button under the mouse can be both at once.
    if (shouldDrawButtonAsDown)
        colour = colour.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        colour = colour.contrasting (0.05f);

    g.setColour (colour);

    if (button.isConnectedOnLeft() || button.isConnectedOnRight() || button.isConnectedOnTop() || button.isConnectedOnBottom())
    {
        const auto path = roundedUnlessConnected (bounds, button);
        g.fillPath (path);
        g.setColour (connectedOutline);
        g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        return;
    }

    g.fillRoundedRectangle (bounds, buttonCornerSize);
    g.setColour (button.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (bounds, buttonCornerSize, 1.0f);
}

void ZOVLookBase::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // No upper limit on the font: a tall toggle gets large text.
    const auto fontSize = toggleFontScale * (float) button.getHeight();
    // At a height of 24 the font is 18 and the box 19.8 wide, placed 2.1 from the top so that it
    // is vertically centred.
    const auto tickWidth = tickBoxScale * fontSize;

    drawTickBox (g, button, tickBoxLeft, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (g.getCurrentFont().withHeight (fontSize));

    // Must follow setColour, which replaces the whole fill and would discard the reduced opacity.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // Ties round to even, as JUCE's own layout of this text does.
    const auto textLeft = (int) std::nearbyint (tickWidth) + toggleTextGap;
    // The gap is added to the tick box's width, not its right edge: a 19.8 box gives a text start
    // of 30, 6.2 past the box's end at 23.8. In a 100-pixel button that leaves 68 for the text,
    // and narrow buttons are held at zero.
    g.drawFittedText (button.getButtonText(),
                      { textLeft, 0, juce::jmax (0, button.getWidth() - textLeft - 2), button.getHeight() },
                      juce::Justification::centredLeft, 10, 0.0f);
}

void ZOVLookBase::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                               bool ticked, bool, bool, bool)
{
    const juce::Rectangle<float> box (x, y, w, h);

    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId));
    g.drawRoundedRectangle (box, 0.0f, 1.0f);

    if (ticked)
    {
        // The mark is a plain filled square, so a 19.8 box holds a 15.8 one. Boxes under four
        // pixels get an empty mark rather than a negative size.
        g.setColour (tickColour);
        g.fillRect (juce::Rectangle<float> (x + tickInset, y + tickInset,
                                            juce::jmax (0.0f, w - 2.0f * tickInset), juce::jmax (0.0f, h - 2.0f * tickInset)));
    }
}

// Deliberately empty, so the base's outline is not drawn.
void ZOVLookBase::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&)
{
}

juce::Label* ZOVLookBase::createComboBoxTextBox (juce::ComboBox&)
{
    // Ownership passes to the combo box that asked for the label.
    auto* label = new juce::Label (juce::String(), juce::String());
    label->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    return label;
}

void ZOVLookBase::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    VectorKnob ({ x, y, width, height }, sliderPos, rotaryStartAngle, rotaryEndAngle)
        .paint (g, slider.findColour (juce::Slider::rotarySliderFillColourId),
                slider.findColour (juce::Slider::textBoxTextColourId), slider.isEnabled());
}

juce::Label* ZOVLookBase::createSliderTextBox (juce::Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);

    // The property is read only while the text box is being created, so changing it later does not
    // alter an existing label. Text that is not a number converts to zero and is rejected by the
    // check below.
    if (const auto* size = slider.getProperties().getVarPointer (sliderFontSizeProperty))
    {
        // A size that is not a usable height leaves the base's font.
        const auto height = (float) static_cast<double> (*size);

        if (std::isfinite (height) && height > 0.0f)
            label->setFont (makeLegacyFont (height));
    }

    return label;
}

void ZOVLookBase::drawCornerResizer (juce::Graphics&, int, int, bool, bool)
{
}
} // namespace zov
