/*
 * Opens an X connection for each call, copies the rectangle from the root window and converts its
 * pixels by the image's own channel masks. A failed grab gives an empty vector too.
 */
#include "ScreenPixels.h"

// Xlib alone in this file: its macros (None, Bool, Status ...) clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillon_host
{
std::vector<std::uint32_t> readScreenPixels (int x, int y, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return pixels;

    const auto root = DefaultRootWindow (display);
    XWindowAttributes attributes;
    XGetWindowAttributes (display, root, &attributes);

    // XGetImage raises an X error for a rectangle that leaves the screen, and Xlib's default
    // handler ends the process, so the bounds are checked first.
    if (width > 0 && height > 0 && x >= 0 && y >= 0 && x + width <= attributes.width && y + height <= attributes.height)
    {
        if (auto* image = XGetImage (display, root, x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap))
        {
            pixels.reserve ((size_t) width * (size_t) height);

            // Moves a channel down to bit 0 and stretches it to 0 to 255: with mask 0xf800 a value
            // of 16 becomes 16 * 255 / 31 = 131.
            const auto channel = [] (unsigned long pixel, unsigned long mask) -> std::uint32_t
            {
                // A zero mask would never leave the loop below.
                if (mask == 0)
                    return 0;

                while ((mask & 1) == 0)
                {
                    mask >>= 1;
                    pixel >>= 1;
                }

                return (std::uint32_t) ((pixel & mask) * 255 / mask);
            };

            for (int row = 0; row < height; ++row)
            {
                for (int column = 0; column < width; ++column)
                {
                    const auto p = XGetPixel (image, column, row);
                    pixels.push_back (channel (p, image->red_mask) << 16 | channel (p, image->green_mask) << 8 | channel (p, image->blue_mask));
                }
            }

            XDestroyImage (image);
        }
    }

    XCloseDisplay (display);
    return pixels;
}
} // namespace quillon_host
