#include "SpectrumGlass.h"

#include <BinaryData.h>

SpectrumGlass::SpectrumGlass()
    : originalImage (juce::ImageCache::getFromMemory (BinaryData::Large_spectrum_window_png, BinaryData::Large_spectrum_window_pngSize)),
      glassImage (originalImage)
{
}

SpectrumGlass::~SpectrumGlass()
{
    leaveRenderer();
}

juce::Image SpectrumGlass::getGlassImage() const
{
    const juce::SpinLock::ScopedLockType sl (imageLock);
    return glassImage;
}

void SpectrumGlass::cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto image = getGlassImage();

    if (! image.isValid())
        return;

    g.setOpacity (glassOpacity);

    if (image.getWidth() == area.getWidth() && image.getHeight() == area.getHeight())
    {
        g.drawImageAt (image, area.getX(), area.getY());
        return;
    }

    // A zoomed OpenGL target has more pixels than the component: scale the original.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (originalImage, area.toFloat());
}

void SpectrumGlass::cachedResized()
{
    if (! originalImage.isValid() || getLocalBounds().isEmpty())
        return;

    // From the original each time: rescaling a rescaled copy would blur it further.
    auto rescaled = originalImage.rescaled (getWidth(), getHeight());
    const juce::SpinLock::ScopedLockType sl (imageLock);
    std::swap (glassImage, rescaled);
}
