#pragma once

namespace zov
{
/** The product logo with the version text to its right, turned a quarter turn so it
    reads upwards. The editor writes the members directly: it hands in the image and
    sets the logo rectangle on every layout. Message thread only. */
class LogoComponent : public juce::Component
{
public:
    static constexpr float defaultFontHeight = 10.0f;
    /** Height of the box the version text is fitted into before it is turned. */
    static constexpr int versionBoxHeight = 20;
    /** Room between the logo's right edge and the turned text. */
    static constexpr int versionTextGap = 2;

    explicit LogoComponent (const juce::String& version);
    ~LogoComponent() override;

    void paint (juce::Graphics& g) override;

    /** Scales the logo to logoArea's size; an empty logoArea keeps the last size. */
    void resized() override;

    /** The turned version text as paint fills it, in this component's coordinates. */
    juce::Path createVersionTextPath() const;

    /** The image as handed in. Each resize scales from it, never from an earlier
        scaled copy, so repeated zooming does not blur the logo. */
    juce::Image logoImage;
    /** Where the logo is drawn, in this component's coordinates. */
    juce::Rectangle<int> logoArea;
    juce::String versionText;
    int textOffsetY = 0;
    int textOffsetX = 0;
    float fontHeight = defaultFontHeight;

private:
    const juce::Image& imageToDraw() const;

    juce::Image scaledLogo;
    /** The logoImage that scaledLogo was made from: a newer image shows at its own
        size until the next resize scales it. */
    juce::Image scaledFrom;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoComponent)
};
} // namespace zov
