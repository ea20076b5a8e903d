#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

namespace artwork
{
/** A transparent image over an area of a picture, held at `scale` times the
    picture's resolution. Drawing code works in the picture's own pixels; only
    the pixel operations see the finer grid. */
class Layer
{
public:
    Layer (juce::Rectangle<int> area, int scale);

    /** A copy of a finished picture, at its own resolution. */
    explicit Layer (const juce::Image& picture);

    /** A graphics context that draws in the picture's pixels. */
    std::unique_ptr<juce::Graphics> graphics();

    /** Gaussian-like blur (three box passes); radius in picture pixels. */
    void blur (float radius);

    /** Scales every pixel by the coverage of `mask`, which must have the same area. */
    void maskWith (const Layer& mask);

    /** Paints this layer over `target` (same scale), shifted by whole picture pixels. */
    void drawOnto (Layer& target, float opacity = 1.0f) const;

    /** The layer brought down to the picture's resolution by averaging. */
    juce::Image downscaled() const;

    juce::Rectangle<int> getArea() const noexcept { return area; }
    int getScale() const noexcept { return scale; }
    juce::Image& getImage() noexcept { return image; }

private:
    juce::Rectangle<int> area;
    int scale;
    juce::Image image;
};

/** Draws a picture of the given size at `scale` times its resolution and brings it down. */
juce::Image drawPicture (int width, int height, const std::function<void (Layer&)>& draw, int scale = 4);

/** Paints `top` over `bottom`; both images have the same size. */
void drawOver (juce::Image& bottom, const juce::Image& top, float opacity = 1.0f);

/** Multiplies the alpha of every pixel in `area` by alpha / 255, so an opaque pixel
    ends exactly at `alpha`. */
void multiplyAlpha (juce::Image& image, juce::Rectangle<int> area, int alpha);

/** Copies `frame` into `strip` with its top-left corner at row y. */
void copyInto (juce::Image& strip, const juce::Image& frame, int y);
} // namespace artwork
