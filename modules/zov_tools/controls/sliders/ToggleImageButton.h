#pragma once

namespace zov
{
/** A toggle button drawn from an on-image and an off-image. */
class ToggleImageButton : public juce::ToggleButton
{
public:
    ToggleImageButton();
    ~ToggleImageButton() override;

    void paint (juce::Graphics& g) override;

    /** The drawn rectangle of the current look; empty when an image is missing. */
    juce::Rectangle<int> getImageArea() const;

    juce::Image onImage, offImage;
    // Index 0 for the on look, 1 for the off look.
    int imageX[2] {}, imageY[2] {};
    int widthAdjust[2] {}, heightAdjust[2] {};

private:
    bool showsOnLook() const;

    JUCE_DECLARE_NON_COPYABLE (ToggleImageButton)
};
} // namespace zov
