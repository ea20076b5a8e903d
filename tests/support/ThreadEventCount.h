#pragma once

#include <cstddef>

namespace zov_test
{
/** Events of one thread, noted only while a counting scope is open on it. Keep one
    per thread (thread_local) and note events from the hooks that see them. */
struct ThreadEvents
{
    bool counting = false;
    std::size_t total = 0;

    void note() noexcept
    {
        if (counting)
            ++total;
    }
};

/** Opens counting on the calling thread's events for its lifetime; scopes nest. */
class ThreadEventCount
{
public:
    explicit ThreadEventCount (ThreadEvents& eventsOfThisThread) noexcept
        : events (eventsOfThisThread), start (events.total), wasCounting (events.counting)
    {
        events.counting = true;
    }

    ~ThreadEventCount() { events.counting = wasCounting; }

    std::size_t count() const noexcept { return events.total - start; }

private:
    ThreadEvents& events;
    std::size_t start;
    bool wasCounting;

    ThreadEventCount (const ThreadEventCount&) = delete;
    ThreadEventCount& operator= (const ThreadEventCount&) = delete;
};
} // namespace zov_test
