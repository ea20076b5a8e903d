#pragma once

#include <cstdint>
#include <vector>

namespace quillon_host
{
/** What the X server shows in a screen rectangle, as 0xRRGGBB values row by row, read
    straight from the server (milliseconds, where a grab through imagemagick takes a
    few tenths of a second); empty when there is no display or the rectangle is not
    wholly on the screen. */
std::vector<std::uint32_t> readScreenPixels (int x, int y, int width, int height);
} // namespace quillon_host
