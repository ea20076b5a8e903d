#pragma once

namespace zov
{
/** The editor's look-and-feel, made JUCE's default by the editor's shared holder.
    Combo boxes show only their text, so the panels' own box images show through.

    The default sans-serif typeface comes from the plug-in, which owns the embedded
    font data; every font that names no typeface of its own is drawn in it. */
class ZOVLook_V2 : public ZOVLookBase
{
public:
    static constexpr float maxComboBoxFontHeight = 12.0f;

    /** A null typeface leaves JUCE's own default sans-serif face. */
    explicit ZOVLook_V2 (juce::Typeface::Ptr defaultSansSerifTypeface);

    /** Forgets the typeface JUCE cached from this look, so fonts resolved after it
        is gone come from the look-and-feel that is then the default. */
    ~ZOVLook_V2() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZOVLook_V2)
};
} // namespace zov
