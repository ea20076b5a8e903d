#include "LockCounter.h"

#if defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define ZOV_TEST_UNDER_TSAN 1
 #endif
#endif
#if defined(__SANITIZE_THREAD__)
 #define ZOV_TEST_UNDER_TSAN 1
#endif

namespace
{
thread_local zov_test::ThreadEvents locks;
} // namespace

#if ! ZOV_TEST_UNDER_TSAN
 #include <atomic>
 #include <dlfcn.h>
 #include <pthread.h>

namespace
{
using LockFunction = int (*) (pthread_mutex_t*);

// Resolved on first use; dlsym takes no lock through these symbols.
LockFunction realFunction (std::atomic<LockFunction>& cache, const char* name) noexcept
{
    auto fn = cache.load (std::memory_order_acquire);

    if (fn == nullptr)
    {
        fn = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, name));
        cache.store (fn, std::memory_order_release);
    }

    return fn;
}

std::atomic<LockFunction> realLock { nullptr }, realTryLock { nullptr };
} // namespace

// Our definitions come first in the executable, so JUCE's and our code (linked in
// statically) and inlined std::mutex calls reach them.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    locks.note();

    return realFunction (realLock, "pthread_mutex_lock") (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    locks.note();

    return realFunction (realTryLock, "pthread_mutex_trylock") (mutex);
}
#endif

namespace zov_test
{
LockCounter::LockCounter() : ThreadEventCount (locks)
{
}

bool LockCounter::isAvailable() noexcept
{
   #if ZOV_TEST_UNDER_TSAN
    return false;
   #else
    return true;
   #endif
}
} // namespace zov_test
