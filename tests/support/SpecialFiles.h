#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace zov_test
{
/** Files that are not regular files, for tests of code that must never wait on them. */
inline bool makeFifo (const juce::File& file)
{
    return ::mkfifo (file.getFullPathName().toRawUTF8(), 0644) == 0;
}

/** A bound Unix socket's file; it stays after the socket is closed. */
inline bool makeSocketFile (const juce::File& file)
{
    const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto path = file.getFullPathName();

    if (fd < 0 || (size_t) path.getNumBytesAsUTF8() >= sizeof (address.sun_path))
        return false;

    std::strcpy (address.sun_path, path.toRawUTF8());
    const bool bound = ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
    ::close (fd);
    return bound;
}

inline bool makeLink (const juce::File& target, const juce::File& link)
{
    return ::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

/** While it lives, an operation that waits on a pipe is released after a timeout:
    a writer opens the pipe and closes it again, so a blocked open or read returns.
    fired() then tells the test that the operation blocked. */
class PipeWatchdog
{
public:
    PipeWatchdog (const juce::File& pipeToRelease, std::chrono::milliseconds timeout)
        : pipe (pipeToRelease.getFullPathName()),
          thread ([this, timeout] { watch (timeout); })
    {
    }

    ~PipeWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        wake.notify_all();
        thread.join();
    }

    bool fired() const noexcept { return hasFired; }

private:
    void watch (std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock (mutex);

        if (wake.wait_for (lock, timeout, [this] { return done; }))
            return;

        hasFired = true;

        while (! wake.wait_for (lock, std::chrono::milliseconds (50), [this] { return done; }))
        {
            const int fd = ::open (pipe.toRawUTF8(), O_WRONLY | O_NONBLOCK);

            if (fd >= 0)
                ::close (fd);
        }
    }

    juce::String pipe;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::atomic<bool> hasFired { false };
    std::thread thread;
};
} // namespace zov_test
