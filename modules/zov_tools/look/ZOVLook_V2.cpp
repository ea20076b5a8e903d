namespace zov
{
ZOVLook_V2::ZOVLook_V2 (juce::Typeface::Ptr defaultSansSerifTypeface)
{
    if (defaultSansSerifTypeface != nullptr)
        setDefaultSansSerifTypeface (defaultSansSerifTypeface);
}

ZOVLook_V2::~ZOVLook_V2()
{
    // JUCE's typeface cache is process-wide and would keep answering with this
    // look's face after the holder has put JUCE's own look back.
    juce::Typeface::clearTypefaceCache();
}

void ZOVLook_V2::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
}

juce::Font ZOVLook_V2::getComboBoxFont (juce::ComboBox& box)
{
    return makeLegacyFont (juce::jmin ((float) box.getHeight(), maxComboBoxFontHeight));
}

void ZOVLook_V2::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (0, 0, box.getWidth() - 2, box.getHeight());
    label.setFont (getComboBoxFont (box));
}
} // namespace zov
