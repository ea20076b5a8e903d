#pragma once

namespace zov
{
/** The library's variant of the editor's look: combo boxes keep a plain box and
    outline, and the default sans-serif face is named rather than embedded. It is
    never made JUCE's default, so it changes nothing that does not use it. */
class ZOVLook : public ZOVLookBase
{
public:
    static constexpr float maxComboBoxFontHeight = 16.0f;
    static constexpr const char* defaultSansSerifTypefaceName = "Verdana";

    ZOVLook();
    ~ZOVLook() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZOVLook)
};
} // namespace zov
