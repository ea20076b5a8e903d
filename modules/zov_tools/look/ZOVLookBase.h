#pragma once

namespace zov
{
/** The drawing shared by the product's two looks: rounded text buttons, square
    tick boxes, outline-free text editors, the vector rotary knob, slider text
    boxes with an optional font size and invisible corner resizers, over JUCE's
    V4 look with dark window, menu, text editor and alert backgrounds.
    Combo boxes and the default typeface are each look's own. */
class ZOVLookBase : public juce::LookAndFeel_V4
{
public:
    /** Key of a slider's component property that sets its text box's font height. */
    static constexpr const char* sliderFontSizeProperty = "SliderFontSize";

    static constexpr float buttonCornerSize = 4.0f;

    ~ZOVLookBase() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    juce::Label* createComboBoxTextBox (juce::ComboBox& box) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    juce::Label* createSliderTextBox (juce::Slider& slider) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

protected:
    ZOVLookBase();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZOVLookBase)
};
} // namespace zov
