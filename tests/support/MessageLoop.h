#pragma once

#include <functional>

namespace zov_test
{
/** Runs the message loop on the calling (message) thread for the given time,
    so real timers and async callbacks fire. Prefer a class's own tick in tests. */
void pumpMessages (int milliseconds);

/** Pumps the message loop until the condition holds or the time runs out;
    returns the condition's last value. */
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds);
} // namespace zov_test
