#pragma once

#include "ThreadEventCount.h"

namespace zov_test
{
/** Counts mutex locks (pthread_mutex_lock and _trylock) taken on the calling thread
    while it exists, including those inside JUCE's locks, events and message posts.
    Use around audio-thread calls: a lock-free path leaves it at 0.

    ThreadSanitizer intercepts the same functions, so under it nothing is counted;
    tests check isAvailable() and skip. */
class LockCounter : public ThreadEventCount
{
public:
    LockCounter();

    static bool isAvailable() noexcept;
};
} // namespace zov_test
