#pragma once

#include <cstddef>

namespace zov_test
{
/** Counts heap allocations made on the calling thread while it exists.
    Use around audio-thread calls after preparation: the count must stay 0. */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    std::size_t count() const noexcept;

private:
    std::size_t start;
    bool wasCounting;
};
} // namespace zov_test
