/*
 * Checks that pictures embedded as binary data can be decoded ahead of time into juce::ImageCache,
 * where later getFromMemory calls find them. Each test encodes small PNGs in memory, passes their
 * addresses and sizes to zov::decodeIntoImageCache and compares the returned images by position in
 * the list. The cache knows a picture by the address of its data, so the encoded blocks have to
 * stay alive and in place for as long as a test looks them up.
 */
#include <zov_tools/include_zov_tools.h>
#include <gtest/gtest.h>

namespace
{
// A PNG of one colour, as the binary data would hold it.
juce::MemoryBlock encodedPicture (int width, int height, juce::Colour colour)
{
    // The pixels start out uninitialised, so the clear below has to cover the whole image.
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);

    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// Passes on the block's own address, which is also the key in the cache: a copy of the same bytes
// elsewhere would count as another picture.
zov::EmbeddedImageData dataOf (const juce::MemoryBlock& block)
{
    return { block.getData(), (int) block.getSize() };
}

// Two images with the same address here share one set of pixels, which shows reuse where comparing
// colours would also accept a second decode.
const void* pixelsOf (const juce::Image& image)
{
    return image.getPixelData();
}
} // namespace

TEST (ImageDecodeAhead, FillsTheCacheThatGetFromMemoryReadsAndKeepsWhatItAlreadyHeld)
{
    const auto red = encodedPicture (30, 400, juce::Colours::red);
    const auto green = encodedPicture (64, 64, juce::Colours::green);
    const auto blue = encodedPicture (7, 900, juce::Colours::blue);
    // Loaded and held before the decode, so that blue is already in the cache when its turn comes.
    const auto alreadyCached = juce::ImageCache::getFromMemory (blue.getData(), (int) blue.getSize());
    const juce::MemoryBlock junk ("not a picture at all", 20);

    // Red is listed twice on purpose, and the junk sits between good pictures to show that a
    // failure keeps its place as a null image and shifts nothing after it.
    const auto images = zov::decodeIntoImageCache ({ dataOf (red), dataOf (green), dataOf (blue), dataOf (junk), dataOf (red) });

    ASSERT_EQ (images.size(), 5u);
    EXPECT_EQ (images[0].getBounds(), juce::Rectangle<int> (30, 400));
    EXPECT_EQ (images[0].getPixelAt (10, 300), juce::Colours::red);
    EXPECT_EQ (images[1].getBounds(), juce::Rectangle<int> (64, 64));
    EXPECT_EQ (pixelsOf (images[2]), pixelsOf (alreadyCached)) << "a cached picture is not decoded again";
    EXPECT_TRUE (images[3].isNull()) << "data that is no picture gives no image";
    EXPECT_EQ (pixelsOf (images[4]), pixelsOf (images[0])) << "one data block, one image";

    // The editor's own loads then find the decoded pictures.
    EXPECT_EQ (pixelsOf (juce::ImageCache::getFromMemory (red.getData(), (int) red.getSize())), pixelsOf (images[0]));
    EXPECT_EQ (pixelsOf (juce::ImageCache::getFromMemory (green.getData(), (int) green.getSize())), pixelsOf (images[1]));
    // Looks up the key that getFromMemory would use, the data's address, without starting a
    // decode: the failed picture left no entry.
    EXPECT_TRUE (juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) junk.getData()).isNull());
}

TEST (ImageDecodeAhead, ManyPicturesOnFewerThreadsAllArrive)
{
    std::vector<juce::MemoryBlock> blocks;

    // The widths run from 5 to 44 with no repeats, so a picture returned at the wrong index is
    // noticed.
    for (int i = 0; i < 40; ++i)
        blocks.push_back (encodedPicture (5 + i, 9, juce::Colour::fromHSV ((float) i / 40.0f, 1.0f, 1.0f, 1.0f)));

    std::vector<zov::EmbeddedImageData> pictures;

    for (const auto& b : blocks)
        pictures.push_back (dataOf (b));

    const auto images = zov::decodeIntoImageCache (pictures);

    ASSERT_EQ (images.size(), blocks.size());

    for (size_t i = 0; i < images.size(); ++i)
        EXPECT_EQ (images[i].getWidth(), 5 + (int) i) << i;

    EXPECT_TRUE (zov::decodeIntoImageCache ({}).empty());
}

TEST (ImageDecodeAhead, WorkGivenByTheCallerRunsOnceOnItsThreadAndEveryPictureArrives)
{
    const auto caller = std::this_thread::get_id();
    const auto yellow = encodedPicture (12, 34, juce::Colours::yellow);
    const auto cyan = encodedPicture (56, 7, juce::Colours::cyan);

    struct Case
    {
        const char* name;
        std::vector<zov::EmbeddedImageData> pictures;
    };

    // The order matters: the second case finds the pictures that the first one left in the cache.
    const Case cases[] = {
        { "two new pictures", { dataOf (yellow), dataOf (cyan) } },
        { "both already cached", { dataOf (yellow), dataOf (cyan) } },
        { "nothing to decode", {} },
    };

    for (const auto& c : cases)
    {
        int runs = 0;
        // A default id belongs to no thread, so work that never ran cannot pass for work on the
        // caller's thread.
        auto ranOn = std::thread::id();

        const auto images = zov::decodeIntoImageCache (c.pictures, [&]
        {
            ++runs;
            ranOn = std::this_thread::get_id();
        });

        EXPECT_EQ (runs, 1) << c.name;
        EXPECT_EQ (ranOn, caller) << c.name;
        ASSERT_EQ (images.size(), c.pictures.size()) << c.name;

        if (! images.empty())
        {
            EXPECT_EQ (images[0].getPixelAt (5, 30), juce::Colours::yellow) << c.name;
            EXPECT_EQ (images[1].getBounds(), juce::Rectangle<int> (56, 7)) << c.name;
        }
    }
}
