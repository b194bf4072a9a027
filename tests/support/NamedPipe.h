#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport
{
// A named pipe (made with mkfifo) that no program writes to: opening it for
// reading blocks until a writer comes. So that a test of code that wrongly
// opens it ends instead of hanging, a watchdog thread plays the writer once
// `patience` has passed, again and again until the pipe goes; the blocked
// reader then sees an empty file, and `readerWasBlocked()` tells the test.
class NamedPipe
{
public:
    explicit NamedPipe (juce::File where, std::chrono::milliseconds patience = std::chrono::seconds (5))
        : file (std::move (where))
    {
        made = ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
        if (made)
            watchdog = std::thread ([this, patience] { watch (patience); });
    }

    ~NamedPipe()
    {
        stop = true;
        if (watchdog.joinable())
            watchdog.join();
        ::unlink (file.getFullPathName().toRawUTF8());
    }

    bool wasMade() const noexcept { return made; }
    // True once a reader had waited on the pipe past the patience.
    bool readerWasBlocked() const noexcept { return blocked; }

    const juce::File file;

private:
    void watch (std::chrono::milliseconds patience)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!stop && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        const auto path = file.getFullPathName();
        while (!stop)
        {
            // Opening for writing without blocking succeeds only while a
            // reader waits; closing at once gives that reader an end of file.
            const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
            {
                blocked = true;
                ::close (fd);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    bool made = false;
    std::atomic<bool> stop{false}, blocked{false};
    std::thread watchdog;

    JUCE_DECLARE_NON_COPYABLE (NamedPipe)
};
} // namespace testsupport
