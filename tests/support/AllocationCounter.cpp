/*
 * Replaces the global new and delete operators of the whole program with versions built on malloc
 * and free. Each allocation through them is noted in a record of the calling thread, which
 * AllocationCounter hands to its base class. Direct calls to malloc are not counted, nor is
 * freeing.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// One record per thread, so allocations on other threads do not disturb a count.
thread_local zov_test::ThreadEvents allocations;

// Asks for at least 1 byte because malloc (0) may return null, which would be mistaken for running
// out of memory.
void* countedAllocate (std::size_t size)
{
    allocations.note();

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* countedAllocateAligned (std::size_t size, std::align_val_t alignment)
{
    allocations.note();

    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc wants a multiple of the alignment: 100 bytes aligned to 64 become 163 / 64 *
    // 64 = 128.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;

    if (void* p = std::aligned_alloc (align, rounded))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return countedAllocate (size); }
void* operator new[] (std::size_t size) { return countedAllocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAllocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAllocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return countedAllocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return countedAllocateAligned (size, a); }

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace zov_test
{
AllocationCounter::AllocationCounter() : ThreadEventCount (allocations)
{
}
} // namespace zov_test
