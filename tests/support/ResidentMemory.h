#pragma once

#include <juce_core/juce_core.h>

#include <malloc.h>
#include <unistd.h>

namespace zov_test
{
/** The resident memory of this process in bytes, as it stands. */
inline juce::int64 residentBytes()
{
    // statm: size resident shared ... in pages.
    const auto fields = juce::StringArray::fromTokens (juce::File ("/proc/self/statm").loadFileAsString(), false);
    return fields.size() > 1 ? fields[1].getLargeIntValue() * (juce::int64) sysconf (_SC_PAGESIZE) : 0;
}

/** residentBytes after the allocator has handed freed heap pages back, so that only
    memory still in use counts. */
inline juce::int64 residentBytesInUse()
{
    malloc_trim (0);
    return residentBytes();
}

/** So that freed memory leaves the process and only memory in use is compared: one
    heap for all threads, and large blocks (pictures) mapped on their own rather than
    carved from the heap, where what they leave behind fragments it. */
inline void useOneHeapThatReturnsLargeBlocks()
{
    mallopt (M_ARENA_MAX, 1);
    mallopt (M_MMAP_THRESHOLD, 128 * 1024);
}
} // namespace zov_test
