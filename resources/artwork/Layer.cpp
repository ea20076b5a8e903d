/*
 * Holds the pixel work behind the pictures: drawing on an enlarged transparent grid, blurring,
 * masking, combining and averaging down. A layer pairs an image with the picture area it covers
 * and a scale, and drawing coordinates are mapped through both. The pixel loops work on
 * premultiplied ARGB, where no colour channel may exceed alpha, and they keep to that rule. The
 * free functions at the end work on finished images at their own resolution.
 */
#include "Layer.h"

#include <vector>

namespace artwork
{
namespace
{
    juce::Image makeClearImage (int width, int height)
    {
        // Software images, so the pixel loops below read what was drawn.
        return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    /** One horizontal box pass of half-width r over a w x h buffer of 4 interleaved
        channels; outside the buffer counts as transparent. */
    void boxPassRows (const float* in, float* out, int w, int h, int r)
    {
        // The divisor stays at the full window width even where the window hangs over an edge,
        // which is what makes the outside count as transparent.
        const float norm = 1.0f / (float) (2 * r + 1);

        for (int y = 0; y < h; ++y)
        {
            const auto* line = in + (size_t) y * (size_t) w * 4;
            auto* result = out + (size_t) y * (size_t) w * 4;
            float sum[4] = {};

            // Primes the sum with the right half of the window for pixel 0; the left half lies
            // outside.
            for (int i = 0; i <= r && i < w; ++i)
                for (int c = 0; c < 4; ++c)
                    sum[c] += line[i * 4 + c];

            for (int i = 0; i < w; ++i)
            {
                for (int c = 0; c < 4; ++c)
                    result[i * 4 + c] = sum[c] * norm;

                // Moves the window on to i + 1: the pixel entering on the right is added and the
                // one leaving on the left is taken off, each only if it exists.
                if (i + r + 1 < w)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += line[(i + r + 1) * 4 + c];

                if (i - r >= 0)
                    for (int c = 0; c < 4; ++c)
                        sum[c] -= line[(i - r) * 4 + c];
            }
        }
    }

    /** The vertical pass, a whole row of running sums at a time so memory is read in order. */
    void boxPassColumns (const float* in, float* out, int w, int h, int r)
    {
        const float norm = 1.0f / (float) (2 * r + 1);
        const auto rowSize = (size_t) w * 4;
        std::vector<float> sum (rowSize, 0.0f);

        for (int i = 0; i <= r && i < h; ++i)
            for (size_t k = 0; k < rowSize; ++k)
                sum[k] += in[(size_t) i * rowSize + k];

        for (int y = 0; y < h; ++y)
        {
            auto* result = out + (size_t) y * rowSize;
            for (size_t k = 0; k < rowSize; ++k)
                result[k] = sum[k] * norm;

            if (y + r + 1 < h)
                for (size_t k = 0; k < rowSize; ++k)
                    sum[k] += in[(size_t) (y + r + 1) * rowSize + k];

            if (y - r >= 0)
                for (size_t k = 0; k < rowSize; ++k)
                    sum[k] -= in[(size_t) (y - r) * rowSize + k];
        }
    }

    /** Half-widths of three box passes whose sum approximates a Gaussian of sigma. */
    std::array<int, 3> boxRadii (float sigma)
    {
        const float ideal = std::sqrt (12.0f * sigma * sigma / 3.0f + 1.0f);
        auto lower = (int) std::floor (ideal);
        if (lower % 2 == 0)
            --lower;
        const int upper = lower + 2;
        const float m = (12.0f * sigma * sigma - 3.0f * (float) (lower * lower) - 12.0f * (float) lower - 9.0f)
                        / (-4.0f * (float) lower - 4.0f);
        const int numLower = juce::roundToInt (m);

        std::array<int, 3> radii {};
        for (int i = 0; i < 3; ++i)
            radii[(size_t) i] = ((i < numLower ? lower : upper) - 1) / 2;
        return radii;
    }
} // namespace

// The image is sized from the parameters, and its pixel (0, 0) stands for the area's top-left
// corner, wherever that lies in the picture.
Layer::Layer (juce::Rectangle<int> areaToCover, int scaleFactor)
    : area (areaToCover), scale (scaleFactor),
      image (makeClearImage (areaToCover.getWidth() * scaleFactor, areaToCover.getHeight() * scaleFactor))
{
}

// Copies the pixels, since sharing them would let a blur or mask on the layer change the caller's
// picture.
Layer::Layer (const juce::Image& picture)
    : area (picture.getBounds()), scale (1), image (picture.createCopy())
{
}

std::unique_ptr<juce::Graphics> Layer::graphics()
{
    auto g = std::make_unique<juce::Graphics> (image);
    // Moves the area's corner to the origin first and enlarges afterwards. For an area starting at
    // x = 28 with scale 4, picture x = 34 lands on image x = (34 - 28) * 4 = 24.
    g->addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())
                         .scaled ((float) scale));
    g->setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    return g;
}

// Works in floats and rounds once at the end, so the passes do not add up rounding errors. Nothing
// spreads past the image, so the area needs a margin around what is blurred.
void Layer::blur (float radius)
{
    // Sigma is counted in grid pixels: a radius of 0.9 at scale 4 gives 1.8.
    const float sigma = radius * (float) scale * 0.5f;

    // A blur this small would leave the pixels as they are, since the box widths come out as 1.
    if (sigma < 0.5f)
        return;

    const int w = image.getWidth(), h = image.getHeight();
    std::vector<float> a ((size_t) (w * h * 4)), b (a.size());

    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
                auto* f = &a[(size_t) ((y * w + x) * 4)];
                // The channels are read premultiplied, so a transparent pixel adds no colour of
                // its own to its neighbours.
                f[0] = p->getAlpha();
                f[1] = p->getRed();
                f[2] = p->getGreen();
                f[3] = p->getBlue();
            }
    }

    for (const int r : boxRadii (sigma))
    {
        // A half-width of 0 would only copy the data. Skipping it is harmless because each round
        // ends with its result back in `a`.
        if (r <= 0)
            continue;

        boxPassRows (a.data(), b.data(), w, h, r);
        boxPassColumns (b.data(), a.data(), w, h, r);
    }

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto* f = &a[(size_t) ((y * w + x) * 4)];
            const auto alpha = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (f[0]));
            // Each channel is rounded separately, so it is capped at alpha to stay a valid
            // premultiplied colour.
            auto channel = [alpha] (float v) { return (juce::uint8) juce::jlimit (0, (int) alpha, juce::roundToInt (v)); };
            reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y))->setARGB (alpha, channel (f[1]), channel (f[2]), channel (f[3]));
        }
}

void Layer::maskWith (const Layer& mask)
{
    // The loop takes its size from this layer and indexes the mask with the same x and y, so the
    // two grids have to match.
    jassert (mask.area == area && mask.scale == scale);

    const juce::Image::BitmapData m (mask.image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y))
                ->multiplyAlpha (reinterpret_cast<const juce::PixelARGB*> (m.getPixelPointer (x, y))->getAlpha());
}

void Layer::drawOnto (Layer& target, float opacity) const
{
    jassert (target.scale == scale);

    juce::Graphics g (target.image);
    g.setOpacity (opacity);
    // The offset between the two areas is a whole number of picture pixels, and times the scale a
    // whole number of grid pixels, so nothing is resampled.
    g.drawImageAt (image, (area.getX() - target.area.getX()) * scale, (area.getY() - target.area.getY()) * scale);
}

// Each output pixel is the mean of a scale x scale block, summed one output row at a time. At
// scale 4 a block with 4 of its 16 pixels opaque has an alpha sum of 1020 and comes out as (1020 +
// 8) / 16 = 64.
juce::Image Layer::downscaled() const
{
    auto result = makeClearImage (area.getWidth(), area.getHeight());
    const juce::Image::BitmapData src (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst (result, juce::Image::BitmapData::writeOnly);
    const int n = scale * scale;
    std::vector<int> sums ((size_t) (dst.width * 4));

    for (int y = 0; y < dst.height; ++y)
    {
        std::fill (sums.begin(), sums.end(), 0);

        for (int sy = 0; sy < scale; ++sy)
        {
            const auto* line = reinterpret_cast<const juce::PixelARGB*> (src.getLinePointer (y * scale + sy));
            for (int x = 0; x < src.width; ++x)
            {
                auto* sum = &sums[(size_t) ((x / scale) * 4)];
                sum[0] += line[x].getAlpha();
                sum[1] += line[x].getRed();
                sum[2] += line[x].getGreen();
                sum[3] += line[x].getBlue();
            }
        }

        auto* out = reinterpret_cast<juce::PixelARGB*> (dst.getLinePointer (y));
        // Adding n / 2 rounds to nearest instead of down. A full block still ends at 255, and
        // colour sums no larger than the alpha sum cannot end above alpha.
        auto avg = [n] (int s) { return (juce::uint8) ((s + n / 2) / n); };
        for (int x = 0; x < dst.width; ++x)
        {
            const auto* sum = &sums[(size_t) (x * 4)];
            out[x].setARGB (avg (sum[0]), avg (sum[1]), avg (sum[2]), avg (sum[3]));
        }
    }

    return result;
}

// The layer exists only during the call, so `draw` must not keep a reference to it.
juce::Image drawPicture (int width, int height, const std::function<void (Layer&)>& draw, int scale)
{
    Layer layer ({ width, height }, scale);
    draw (layer);
    return layer.downscaled();
}

void drawOver (juce::Image& bottom, const juce::Image& top, float opacity)
{
    juce::Graphics g (bottom);
    g.setOpacity (opacity);
    g.drawImageAt (top, 0, 0);
}

void multiplyAlpha (juce::Image& image, juce::Rectangle<int> area, int alpha)
{
    // The view covers just `area`, so x and y count from its corner. The area has to lie within
    // the image.
    const juce::Image::BitmapData data (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                        juce::Image::BitmapData::readWrite);

    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y))->multiplyAlpha (alpha);
}

// Replaces the pixels instead of blending them. Both images need the same pixel format, and the
// frame must fit inside the strip from row y down.
void copyInto (juce::Image& strip, const juce::Image& frame, int y)
{
    const juce::Image::BitmapData src (frame, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst (strip, 0, y, frame.getWidth(), frame.getHeight(), juce::Image::BitmapData::writeOnly);

    // Goes row by row because the two images may have different line strides.
    for (int row = 0; row < src.height; ++row)
        std::memcpy (dst.getLinePointer (row), src.getLinePointer (row), (size_t) (src.width * src.pixelStride));
}
} // namespace artwork
