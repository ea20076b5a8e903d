#pragma once

namespace zov
{
/** One embedded compressed picture, as the binary data holds it. */
struct EmbeddedImageData
{
    const void* data;
    int size;
};

/** Message thread: decodes the pictures that JUCE's image cache does not hold yet on
    worker threads at once, then hands them to the cache under the key that
    juce::ImageCache::getFromMemory looks them up by; a later getFromMemory of the
    same data finds them decoded. The images come back so the caller can keep them
    alive (the cache drops unreferenced ones after a few seconds).
    Given `meanwhile`, the calling thread runs it instead of decoding, while the
    workers decode: for its own work that does not need the pictures. */
std::vector<juce::Image> decodeIntoImageCache (const std::vector<EmbeddedImageData>& pictures,
                                               const std::function<void()>& meanwhile = nullptr);
} // namespace zov
