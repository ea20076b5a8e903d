/*
 * Gives combo boxes a filled, outlined box and a text label whose font follows the box height up
 * to a cap.
 */
namespace zov
{
ZOVLook::ZOVLook()
{
    setDefaultSansSerifTypefaceName (defaultSansSerifTypefaceName);
}

ZOVLook::~ZOVLook() = default;

void ZOVLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // Square inside property panels, where boxes sit edge to edge.
    const auto corner = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 0.5f;
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (area, corner);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (area, corner, 1.0f);
}

juce::Font ZOVLook::getComboBoxFont (juce::ComboBox& box)
{
    // A 14-pixel box gets a 14-pixel font; a 30-pixel box stops at 16.
    return makeLegacyFont (juce::jmin ((float) box.getHeight(), maxComboBoxFontHeight));
}

void ZOVLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // A 100 by 20 box gives a 98 by 21 label at (1, 1), centring text at 11.5, just below the
    // box's own middle.
    label.setBounds (1, 1, box.getWidth() - 2, box.getHeight() + 1);
    label.setFont (getComboBoxFont (box));
}
} // namespace zov
