#pragma once

namespace zov
{
/** A juce::ImageComponent drawn through the cache, so it also shows in OpenGL mode.
    The image and its placement are set with the ImageComponent's own setters. */
class CachedImage : public CachedImageComponent<juce::ImageComponent, false, int>
{
public:
    using CachedImageComponent::CachedImageComponent;
    ~CachedImage() override;

    /** ImageComponent's painting, filling area instead of the local bounds. */
    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area) override;
};
} // namespace zov
