#pragma once

#include "support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <memory>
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
            watchdog = std::make_unique<TestThread> ("the named pipe's watchdog",
                                                     [state = state, path = file.getFullPathName(), patience]
                                                     { watch (*state, path, patience); });
    }

    ~NamedPipe()
    {
        state->stop = true;
        watchdog = nullptr;
        ::unlink (file.getFullPathName().toRawUTF8());
    }

    bool wasMade() const noexcept { return made; }
    // True once a reader had waited on the pipe past the patience.
    bool readerWasBlocked() const noexcept { return state->blocked; }

    const juce::File file;

private:
    // Shared with the watchdog, which may outlast the pipe's end.
    struct State
    {
        std::atomic<bool> stop{false}, blocked{false};
    };

    static void watch (State& state, const juce::String& path, std::chrono::milliseconds patience)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!state.stop && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        while (!state.stop)
        {
            // Opening for writing without blocking succeeds only while a
            // reader waits; closing at once gives that reader an end of file.
            const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
            {
                state.blocked = true;
                ::close (fd);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    bool made = false;
    std::shared_ptr<State> state = std::make_shared<State>();
    std::unique_ptr<TestThread> watchdog;

    JUCE_DECLARE_NON_COPYABLE (NamedPipe)
};
} // namespace testsupport
