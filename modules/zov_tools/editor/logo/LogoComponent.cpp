/*
 * Draws a logo image and, beside it, a version text turned into a path. resized prepares a scaled
 * copy of the image, and paint uses that copy only while it still belongs to the current
 * logoImage. The text path is built afresh on each paint, so changes to the text, font height or
 * offsets need only a repaint.
 */
namespace zov
{
LogoComponent::LogoComponent (const juce::String& version)
    : versionText (version)
{
}

LogoComponent::~LogoComponent() = default;

void LogoComponent::resized()
{
    if (logoArea.getWidth() <= 0 || logoArea.getHeight() <= 0 || ! logoImage.isValid())
        return;

    scaledLogo = logoImage.rescaled (logoArea.getWidth(), logoArea.getHeight());
    scaledFrom = logoImage;
}

const juce::Image& LogoComponent::imageToDraw() const
{
    // Image equality compares the shared pixel data, not the contents, so assigning another image
    // makes the scaled copy stale at once.
    return scaledLogo.isValid() && scaledFrom == logoImage ? scaledLogo : logoImage;
}

void LogoComponent::paint (juce::Graphics& g)
{
    if (const auto& image = imageToDraw(); image.isValid())
        g.drawImageAt (image, logoArea.getX(), logoArea.getY());

    g.setColour (juce::Colours::white);
    g.fillPath (createVersionTextPath());
}

juce::Path LogoComponent::createVersionTextPath() const
{
    juce::GlyphArrangement glyphs;
    // The fitting width is the logo's height because the text runs along that side once turned.
    // The position here is provisional; scaleToFit sets the final one.
    glyphs.addFittedText (makeLegacyFont (fontHeight), versionText,
                          (float) logoArea.getRight(), (float) (logoArea.getY() + logoArea.getHeight() / 2),
                          (float) logoArea.getHeight(), (float) versionBoxHeight,
                          juce::Justification::horizontallyCentred | juce::Justification::bottom, 1, 0.0f);

    juce::Path path;
    glyphs.createPath (path);

    // Measured before the turn, so height and width swap below: text 40 wide and 8 high ends up in
    // a box 8 wide and 40 high.
    const auto upright = path.getBounds();
    path.applyTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi,
                                                          upright.getCentreX(), upright.getCentreY()));

    // A box of the turned text's own size: the text keeps its size and its top-left
    // corner lands on the box's.
    path.scaleToFit ((float) (logoArea.getRight() + textOffsetX + versionTextGap), (float) (logoArea.getY() + textOffsetY),
                     upright.getHeight(), upright.getWidth(), true);
    return path;
}
} // namespace zov
