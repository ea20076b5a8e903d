/*
 * Encodes an image as an indexed PNG from its alpha channel alone. One pass over the pixels builds
 * the rows of palette indices and, alongside, the list of alpha levels met; the palette then
 * repeats the ink's colour once per level. The rows are compressed in memory, and writeChunk
 * frames the parts with a length and a checksum.
 */
#include "PalettePng.h"

#include <array>
#include <map>

namespace artwork
{
namespace
{
    // Returns the running value without the final inversion, so the caller has to flip the bits,
    // as writeChunk does.
    juce::uint32 crc32 (const juce::uint8* data, size_t size, juce::uint32 crc = 0xffffffffu)
    {
        static const auto table = []
        {
            std::array<juce::uint32, 256> t {};
            for (juce::uint32 n = 0; n < 256; ++n)
            {
                auto c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
                t[n] = c;
            }
            return t;
        }();

        for (size_t i = 0; i < size; ++i)
            crc = table[(crc ^ data[i]) & 0xffu] ^ (crc >> 8);
        return crc;
    }

    void writeBigEndian (juce::MemoryOutputStream& out, juce::uint32 v)
    {
        out.writeByte ((char) (v >> 24));
        out.writeByte ((char) (v >> 16));
        out.writeByte ((char) (v >> 8));
        out.writeByte ((char) v);
    }

    bool writeChunk (juce::OutputStream& out, const char* type, const juce::MemoryBlock& body)
    {
        juce::MemoryOutputStream chunk;
        writeBigEndian (chunk, (juce::uint32) body.getSize());
        chunk.write (type, 4);
        chunk.write (body.getData(), body.getSize());

        const auto* bytes = static_cast<const juce::uint8*> (chunk.getData());
        // The checksum covers the type and the body but not the length, hence the skip of 4 bytes;
        // the length counts the body alone.
        writeBigEndian (chunk, crc32 (bytes + 4, chunk.getDataSize() - 4) ^ 0xffffffffu);
        return out.write (chunk.getData(), chunk.getDataSize());
    }
} // namespace

bool writeSingleInkPalettePng (const juce::Image& image, juce::Colour ink, juce::OutputStream& out)
{
    const int w = image.getWidth(), h = image.getHeight();
    // Palette indices in the order the alpha levels first appear, so the file is
    // the same for the same picture.
    std::map<juce::uint8, juce::uint8> indexOfAlpha;
    juce::MemoryBlock alphas;
    juce::MemoryOutputStream rows;

    for (int y = 0; y < h; ++y)
    {
        rows.writeByte (0); // filter: none
        for (int x = 0; x < w; ++x)
        {
            const auto alpha = image.getPixelAt (x, y).getAlpha();
            auto found = indexOfAlpha.find (alpha);
            if (found == indexOfAlpha.end())
            {
                // The size is read before the insertion, so the first level gets index 0 and the
                // next new one 1. Alpha has at most 256 values, so an index fits in a byte, and
                // alphas stays in index order.
                found = indexOfAlpha.emplace (alpha, (juce::uint8) indexOfAlpha.size()).first;
                alphas.append (&alpha, 1);
            }
            rows.writeByte ((char) found->second);
        }
    }

    juce::MemoryOutputStream header;
    writeBigEndian (header, (juce::uint32) w);
    writeBigEndian (header, (juce::uint32) h);
    for (const int b : { 8, 3, 0, 0, 0 }) // depth 8, palette, deflate, no filter method, not interlaced
        header.writeByte ((char) b);

    juce::MemoryOutputStream palette;
    for (size_t i = 0; i < indexOfAlpha.size(); ++i)
    {
        palette.writeByte ((char) ink.getRed());
        palette.writeByte ((char) ink.getGreen());
        palette.writeByte ((char) ink.getBlue());
    }

    juce::MemoryOutputStream compressed;
    {
        // The scope matters: the compressor finishes its stream when it is destroyed, and until
        // then compressed may lack its end.
        juce::GZIPCompressorOutputStream zlib (compressed, 9);
        zlib.write (rows.getData(), rows.getDataSize());
    }

    static const juce::uint8 signature[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    // PNG wants the palette before its transparency and both before the pixel data. A failed write
    // skips the rest and returns false.
    return out.write (signature, sizeof (signature))
        && writeChunk (out, "IHDR", header.getMemoryBlock())
        && writeChunk (out, "PLTE", palette.getMemoryBlock())
        && writeChunk (out, "tRNS", alphas)
        && writeChunk (out, "IDAT", compressed.getMemoryBlock())
        && writeChunk (out, "IEND", {});
}
} // namespace artwork
