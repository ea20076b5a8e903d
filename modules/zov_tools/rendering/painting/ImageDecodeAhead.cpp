namespace zov
{
namespace
{
    // The key juce::ImageCache::getFromMemory files a picture under: its data's address.
    juce::int64 imageCacheKey (const void* data)
    {
        return (juce::int64) (juce::pointer_sized_int) data;
    }
} // namespace

std::vector<juce::Image> decodeIntoImageCache (const std::vector<EmbeddedImageData>& pictures,
                                               const std::function<void()>& meanwhile)
{
    std::vector<juce::Image> images (pictures.size());
    std::vector<size_t> missing;

    for (size_t i = 0; i < pictures.size(); ++i)
    {
        images[i] = juce::ImageCache::getFromHashCode (imageCacheKey (pictures[i].data));

        if (images[i].isNull())
            missing.push_back (i);
    }

    // Decoding touches nothing shared; the cache is only filled back here.
    std::atomic<size_t> next { 0 };
    const auto decode = [&]
    {
        for (auto k = next++; k < missing.size(); k = next++)
        {
            const auto& picture = pictures[missing[k]];
            images[missing[k]] = juce::ImageFileFormat::loadFrom (picture.data, (size_t) picture.size);
        }
    };

    const auto workers = std::min<size_t> (missing.size(), std::max (1u, std::thread::hardware_concurrency()));
    const size_t decodesHere = meanwhile ? 0 : 1;
    std::vector<std::thread> threads;

    for (size_t t = decodesHere; t < workers; ++t)
        threads.emplace_back (decode);

    if (meanwhile)
        meanwhile();
    else
        decode();

    for (auto& t : threads)
        t.join();

    for (auto i : missing)
    {
        // Two pictures may share one data block; the cache keeps the first.
        auto cached = juce::ImageCache::getFromHashCode (imageCacheKey (pictures[i].data));

        if (cached.isNull())
            juce::ImageCache::addImageToCache (images[i], imageCacheKey (pictures[i].data));
        else
            images[i] = cached;
    }

    return images;
}
} // namespace zov
