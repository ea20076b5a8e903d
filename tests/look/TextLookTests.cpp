/*
 * Checks how the look draws text editors, slider text boxes and the corner resizer, by reading
 * pixels from snapshots or by comparing labels with those JUCE's V4 look makes. The editor tests
 * give the outlines a red colour the look must ignore, and share expectNoOutline() for the
 * enabled, disabled, focused and alert window states. Each test declares its look before the
 * components using it, so the look outlives them. Tests that need a window or an alert are skipped
 * without a display.
 */
#include "LookTestSupport.h"

namespace
{
using namespace zov_test;

const juce::Colour editorBackground { 0xff262626 };

// No outline: every edge pixel shows the background, as the middle does.
void expectNoOutline (const juce::Image& image, const char* what)
{
    const auto w = image.getWidth(), h = image.getHeight();

    // For a 100 x 30 editor these are (50, 0), (0, 15), (99, 15), (0, 0), (99, 0) and (50, 15).
    // With a tolerance of 0, text or a caret on one of them fails the check too. The bottom edge
    // is not among them.
    for (auto [x, y] : { std::pair { w / 2, 0 }, { 0, h / 2 }, { w - 1, h / 2 }, { 0, 0 }, { w - 1, 0 }, { w / 2, h / 2 } })
        EXPECT_TRUE (isColour (image.getPixelAt (x, y), editorBackground, 0)) << what << " at " << x << ", " << y;
}

TEST (TextEditorLook, DarkBackgroundAndNoOutline)
{
    zov::ZOVLook_V2 look { nullptr };
    juce::TextEditor editor;
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::red);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::red);
    editor.setLookAndFeel (&look);
    editor.setSize (100, 30);

    expectNoOutline (snapshot (editor), "enabled");
    // The bottom edge, which expectNoOutline() leaves out.
    EXPECT_TRUE (isColour (snapshot (editor).getPixelAt (50, 29), editorBackground, 0));

    editor.setEnabled (false);
    expectNoOutline (snapshot (editor), "disabled");
    editor.setLookAndFeel (nullptr);
}

TEST (TextEditorLook, NoOutlineInsideAlertWindows)
{
    REQUIRE_DISPLAY()
    DefaultLook holder;
    juce::AlertWindow alert ("Name", "Preset name", juce::MessageBoxIconType::NoIcon);
    alert.addTextEditor ("name", "Init");
    // The alert owns the editor, so the pointer is valid only while the alert lives.
    auto* editor = alert.getTextEditor ("name");
    ASSERT_NE (editor, nullptr);
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::red);

    expectNoOutline (snapshot (*editor), "in an alert window");
}

TEST (TextEditorLook, NoOutlineWhenFocused)
{
    REQUIRE_DISPLAY()

    zov::ZOVLook_V2 look { nullptr };
    juce::Component window;
    juce::TextEditor editor;
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::red);
    window.setLookAndFeel (&look);
    window.setSize (140, 50);
    window.addAndMakeVisible (editor);
    editor.setBounds (20, 10, 100, 30);
    // An editor can take keyboard focus only while it is showing in a desktop window, so this and
    // setVisible() come before grabKeyboardFocus().
    window.addToDesktop (0);
    window.setVisible (true);
    editor.grabKeyboardFocus();

    // Without focus the focused outline would not be asked for, and the check below would prove
    // nothing.
    ASSERT_TRUE (editor.hasKeyboardFocus (true));
    expectNoOutline (snapshot (editor), "focused");

    window.removeFromDesktop();
    window.setLookAndFeel (nullptr);
}

TEST (SliderTextBoxLook, FontHeightComesFromTheSlidersProperty)
{
    zov::ZOVLook_V2 look { nullptr };
    juce::LookAndFeel_V4 base;

    struct Case { const char* name; juce::var size; float expected; };
    // expected 0: the base's text box, unchanged.
    const Case cases[] = {
        { "absent", juce::var(), 0.0f },
        { "14", 14, 14.0f },
        { "9.5", 9.5, 9.5f },
        { "text \"14\"", "14", 14.0f },
        { "zero", 0, 0.0f },
        { "negative", -3, 0.0f },
        { "not a number", std::numeric_limits<double>::quiet_NaN(), 0.0f },
        { "infinite", std::numeric_limits<double>::infinity(), 0.0f },
    };

    for (const auto& k : cases)
    {
        juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow);
        // The void case leaves the property unset, so "absent" tests a missing property and not
        // one holding a void value.
        if (! k.size.isVoid())
            slider.getProperties().set (zov::ZOVLookBase::sliderFontSizeProperty, k.size);

        // createSliderTextBox() hands over a new label, which the caller must delete.
        std::unique_ptr<juce::Label> made (look.createSliderTextBox (slider));
        std::unique_ptr<juce::Label> fromBase (base.createSliderTextBox (slider));

        // Numbers and numeric text set the height, so "14" gives 14; zero, negative, NaN and
        // infinite sizes must fall back to the base's font.
        if (k.expected > 0.0f)
        {
            EXPECT_FLOAT_EQ (made->getFont().getHeight(), k.expected) << k.name;
            EXPECT_FALSE (made->getFont().isBold()) << k.name;
            EXPECT_TRUE (made->getFont().getTypefaceName() == juce::Font::getDefaultSansSerifFontName()) << k.name;
        }
        else
        {
            EXPECT_TRUE (made->getFont() == fromBase->getFont()) << k.name;
        }

        // Whatever the size, only the font may differ from the base's label.
        EXPECT_EQ (made->getJustificationType().getFlags(), fromBase->getJustificationType().getFlags()) << k.name;
        EXPECT_EQ (made->findColour (juce::Label::textColourId), fromBase->findColour (juce::Label::textColourId)) << k.name;
    }
}

TEST (SliderTextBoxLook, SliderUsesItWhenTheLookIsSet)
{
    zov::ZOVLook_V2 look { nullptr };
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow);
    // Set before the look, because setLookAndFeel() makes the slider build its text box, and the
    // size is read then. For the same reason the box is looked up only afterwards.
    slider.getProperties().set ("SliderFontSize", 14);
    slider.setLookAndFeel (&look);

    auto* box = findChild<juce::Label> (slider);
    ASSERT_NE (box, nullptr);
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 14.0f);
    slider.setLookAndFeel (nullptr);
}

TEST (CornerResizerLook, IsInvisible)
{
    zov::ZOVLook_V2 look { nullptr };
    juce::Component owner;
    owner.setSize (100, 100);
    juce::ResizableCornerComponent resizer (&owner, nullptr);
    resizer.setLookAndFeel (&look);
    resizer.setSize (20, 20);

    // The snapshot starts out transparent, so a single line drawn by the look would leave a pixel
    // that is not clear.
    const auto image = snapshot (resizer);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_TRUE (isClear (image.getPixelAt (x, y))) << x << ", " << y;

    resizer.setLookAndFeel (nullptr);
}
} // namespace
