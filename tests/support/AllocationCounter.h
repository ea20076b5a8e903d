#pragma once

#include "ThreadEventCount.h"

namespace zov_test
{
/** Counts heap allocations made on the calling thread while it exists.
    Use around audio-thread calls after preparation: the count must stay 0. */
class AllocationCounter : public ThreadEventCount
{
public:
    AllocationCounter();
};
} // namespace zov_test
