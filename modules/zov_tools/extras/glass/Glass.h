#pragma once

namespace zov
{
/** A plain overlay: draws its image at its top-left corner at the image's own size,
    over whatever lies beneath. It takes no mouse clicks. */
class Glass : public juce::Component
{
public:
    explicit Glass (juce::Image imageToShow = {});
    ~Glass() override;

    void paint (juce::Graphics& g) override;
    /** The image is never scaled to the component. */
    void resized() override;

    /** May be invalid; then nothing is drawn. */
    juce::Image image;

private:
    JUCE_DECLARE_NON_COPYABLE (Glass)
};
} // namespace zov
