/*
 * Paints one panel of controls, a hand-drawn menu and an alert window under the editor's look,
 * writes the picture to screenshots/look.png in the build folder and probes three of its pixels.
 * The panel's constructor sets up the controls and its final setSize() runs resized(), which
 * places them; the test then takes a single snapshot. DefaultLook must be created before the
 * panel: the controls find the look through JUCE's default, and the panel is destroyed first. The
 * probes use coordinates from resized(), so moving the menu, the alert or the first knob means
 * moving them too.
 */
#include "LookTestSupport.h"

namespace
{
using namespace zov_test;

/** What an open pop-up menu of the toolbar shows, with its second item under the mouse. */
struct MenuPicture : juce::Component
{
    juce::StringArray items { "Load Preset...", "Save", "Save As...", "Presets Folder..." };

    void paint (juce::Graphics& g) override
    {
        auto& lf = getLookAndFeel();
        lf.drawPopupMenuBackground (g, getWidth(), getHeight());

        // Items are 24 high below a margin of 4, so "Save As..." (i = 2) starts at y = 52. The
        // first item is ticked, the second highlighted.
        for (int i = 0; i < items.size(); ++i)
            lf.drawPopupMenuItem (g, { 0, 4 + 24 * i, getWidth(), 24 }, false, true, i == 1, i == 0, false,
                                  items[i], {}, nullptr, nullptr);
    }
};

/** A panel of standard controls as the editor shows them. */
struct ControlPanel : juce::Component
{
    ControlPanel()
    {
        // Radians clockwise from 12 o'clock: a sweep of 1.6 pi (288 degrees) with the gap at the
        // bottom. The teal knob at 0.3 points to 1.2 pi + 0.3 * 1.6 pi = 1.68 pi.
        const float start = 1.2f * juce::MathConstants<float>::pi, end = 2.8f * juce::MathConstants<float>::pi;
        const juce::Colour teal (0xff42c1c7), red (0xffe31f2b), yellow (0xffd6de23);
        const std::tuple<juce::Colour, double, bool> knobSettings[] = { { teal, 0.3, true }, { red, 0.75, true }, { yellow, 0.5, false } };

        for (auto [colour, value, enabled] : knobSettings)
        {
            auto& k = *knobs.add (new juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox));
            k.setRotaryParameters (start, end, true);
            k.setColour (juce::Slider::rotarySliderFillColourId, colour);
            // There is no text box here; the look draws the knob's outer value line in this
            // colour.
            k.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
            // The sliders keep JUCE's default range of 0 to 10, so 0.3 becomes 3.
            k.setValue (value * 10.0, juce::dontSendNotification);
            k.setEnabled (enabled);
            addAndMakeVisible (k);
        }

        for (auto* b : { &okay, &load, &save, &pressed, &disabled })
            addAndMakeVisible (b);
        load.setConnectedEdges (juce::Button::ConnectedOnRight);
        save.setConnectedEdges (juce::Button::ConnectedOnLeft);
        pressed.setState (juce::Button::buttonDown);
        disabled.setEnabled (false);

        punch.setToggleState (true, juce::dontSendNotification);
        addAndMakeVisible (punch);
        addAndMakeVisible (midSide);

        mode.addItemList ({ "COMPRESSOR", "UPWARD EXPANDER", "DOWNWARD EXPANDER" }, 1);
        mode.setSelectedId (1, juce::dontSendNotification);
        addAndMakeVisible (mode);

        name.setText ("Init");
        addAndMakeVisible (name);

        // The range has to come before the value: within the default 0 to 10, 120 would be clamped
        // to 10.
        rms.setRange (0.0, 1000.0, 1.0);
        rms.setValue (120.0, juce::dontSendNotification);
        rms.setTextBoxStyle (juce::Slider::TextBoxRight, false, 60, 22);
        addAndMakeVisible (rms);

        addAndMakeVisible (menu);

        alert.addButton ("Okay", 1);
        addAndMakeVisible (alert);

        // Must stay last, because resized() loops over the knobs added above.
        setSize (900, 440);
    }

    void resized() override
    {
        for (int i = 0; i < knobs.size(); ++i)
            knobs[i]->setBounds (20 + 130 * i, 20, 120, 120);

        okay.setBounds (20, 160, 100, 30);
        load.setBounds (140, 160, 80, 30);
        save.setBounds (220, 160, 80, 30);
        pressed.setBounds (320, 160, 100, 30);
        disabled.setBounds (20, 200, 100, 30);
        punch.setBounds (140, 200, 140, 24);
        midSide.setBounds (290, 200, 140, 24);
        mode.setBounds (20, 250, 160, 24);
        name.setBounds (200, 250, 160, 24);
        rms.setBounds (20, 290, 400, 30);
        menu.setBounds (460, 20, 200, 4 + 24 * menu.items.size() + 4);
        // Only the position is set; the alert has already sized itself to its text and button.
        alert.setTopLeftPosition (460, 180);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1d1f23)); }

    juce::OwnedArray<juce::Slider> knobs;
    juce::TextButton okay { "Okay" }, load { "Load" }, save { "Save" }, pressed { "Pressed" }, disabled { "Disabled" };
    juce::ToggleButton punch { "Punch" }, midSide { "Mid/Side" };
    juce::ComboBox mode;
    juce::TextEditor name;
    juce::Slider rms { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight };
    MenuPicture menu;
    juce::AlertWindow alert { "Preset", "This file is not a preset of this plug-in.", juce::MessageBoxIconType::NoIcon };
};

TEST (LookScreenshot, ControlsInTheEditorsLook)
{
    REQUIRE_DISPLAY()
    DefaultLook holder;
    ControlPanel panel;
    panel.rms.getProperties().set ("SliderFontSize", 14);
    // The text box was built in the panel's constructor, before the property existed. This makes
    // the slider build it again, now with the font size.
    panel.rms.sendLookAndFeelChange();

    const auto image = snapshot (panel);
    const auto file = buildFolder().getChildFile ("screenshots").getChildFile ("look.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // FileOutputStream appends to an existing file, so a picture from an earlier run would stay in
    // front of the new one.
    file.deleteFile();

    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    out.flush();

    // The picture holds what the look draws: the dark menu and alert, the knob's body.
    EXPECT_TRUE (isColour (image.getPixelAt (560, 20 + 2), juce::Colour (0xff262626), 0));
    EXPECT_TRUE (isColour (image.getPixelAt (470, panel.alert.getBounds().getCentreY()), juce::Colour (0xff262626), 0));
    // The first knob is centred on (80, 80); 32 pixels to the right lies plain body, between its
    // dark ring and its black outline.
    EXPECT_TRUE (isColour (image.getPixelAt (80 + 32, 80), juce::Colour (0xff808080), 2));
}
} // namespace
