#pragma once

#include <cstddef>

namespace zov_test
{
/** Counts mutex locks (pthread_mutex_lock and _trylock) taken on the calling thread
    while it exists, including those inside JUCE's locks, events and message posts.
    Use around audio-thread calls: a lock-free path leaves it at 0.

    ThreadSanitizer intercepts the same functions, so under it nothing is counted;
    tests check isAvailable() and skip. */
class LockCounter
{
public:
    LockCounter();
    ~LockCounter();

    std::size_t count() const noexcept;

    static bool isAvailable() noexcept;

private:
    std::size_t start;
    bool wasCounting;
};
} // namespace zov_test
