#pragma once

namespace zov
{
/** Wakes one waiting thread from a thread that must not block, such as the audio
    thread. notify() only advances an atomic count: no lock, no system call. The
    waiting thread looks at the count once per poll interval, so a notification
    reaches it within one interval; interrupt(), for threads that may block, ends a
    wait at once. */
class LockFreeWakeUp
{
public:
    LockFreeWakeUp() = default;

    /** Any thread, lock-free. */
    void notify() noexcept { notifications.fetch_add (1, std::memory_order_release); }

    /** The one waiting thread. Returns true as soon as a notification arrived since
        the last wait that returned true, or when interrupted; false once timeoutMs
        have passed without either. */
    bool wait (int timeoutMs, int pollIntervalMs);

    /** Threads that may block: ends the current or next wait at once. */
    void interrupt();

    /** Notifications so far; any thread. */
    juce::uint32 getNumNotifications() const noexcept { return notifications.load (std::memory_order_acquire); }

private:
    std::atomic<juce::uint32> notifications { 0 };
    juce::uint32 seen = 0;
    juce::WaitableEvent interruption;

    static_assert (std::atomic<juce::uint32>::is_always_lock_free, "notify must not lock");

    JUCE_DECLARE_NON_COPYABLE (LockFreeWakeUp)
};
} // namespace zov
