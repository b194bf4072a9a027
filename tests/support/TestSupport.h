#pragma once

#include "device/transport/OffThreadWork.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace testsupport
{
// The repository's resources/ tree, the resource tree staged in the build
// folder (data files and the drawn pictures) and the test build folder.
juce::File sourceResources();
juce::File stagedResources();
juce::File binaryDir();

// The empty folder of the build that the test main makes the resource root
// before any test runs: a test that reads resources without choosing a tree
// finds nothing, on every machine, instead of reading the installed tree.
juce::File emptyResources();

// Points the program's resource folder at `root` for the lifetime of the
// object, and back to where it pointed before when it goes.
struct ScopedResourceRoot
{
    explicit ScopedResourceRoot (const juce::File& root);
    ~ScopedResourceRoot();

private:
    juce::String previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedResourceRoot)
};

// The repository's resources/ tree as the resource folder.
struct ScopedSourceResources : ScopedResourceRoot
{
    ScopedSourceResources() : ScopedResourceRoot (sourceResources()) {}
};

// The staged tree, pictures and all, as the resource folder.
struct ScopedStagedResources : ScopedResourceRoot
{
    ScopedStagedResources() : ScopedResourceRoot (stagedResources()) {}
};

// The system language every test starts with: English, whatever the
// machine's locale says. A test that sets another one calls this when done.
void useEnglishSystemLanguage();

// A folder of its own in the temporary folder, deleted with the object. Made
// in one step, so test processes running side by side never share one.
struct TempFolder
{
    explicit TempFolder (const char* prefix = "lumora");
    ~TempFolder();
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};

// A fresh, empty HOME for the lifetime of the object, so settings files
// written by the code under test land in a folder of their own.
struct ScopedTempHome
{
    ScopedTempHome();
    ~ScopedTempHome();

private:
    juce::String previous;
    TempFolder home{"lumora-home"};

public:
    const juce::File& folder = home.folder;
};

// How long a wait for something that comes gives it: the program on a busy
// machine (the whole suite beside a build, or on two cores) is many times
// slower than alone, and a wait ends as soon as what it waits for holds.
constexpr int patientMs = 30000;

// Ends the run at once, saying why: for what a test cannot leave behind, as
// a thread still using what is about to be freed, whose join would hang the
// run until ctest's limit.
[[noreturn]] inline void endRun (const juce::String& why)
{
    std::fflush (stdout);
    std::fputs (("FAILED: " + why + "\n").toRawUTF8(), stderr);
    std::fflush (stderr);
    std::_Exit (1);
}

// Waits through `wait`, given `timeoutMs`, for what it waits for (true once
// it came): when it has not come by then, fails the running test with
// "<missed> in <timeoutMs> ms" (`missed` says what did not happen, as "the
// read has not started") and gives false, instead of hanging it.
inline bool awaitWithin (const juce::String& missed, const std::function<bool (int timeoutMs)>& wait,
                         int timeoutMs = patientMs)
{
    if (wait (timeoutMs))
        return true;
    ADD_FAILURE() << missed << " in " << timeoutMs << " ms";
    return false;
}

// The same for an event's signal.
inline bool awaitEvent (const juce::String& missed, juce::WaitableEvent& event, int timeoutMs = patientMs)
{
    return awaitWithin (
        missed, [&event] (int ms) { return event.wait (ms); }, timeoutMs);
}

// The same for a future's value (std::future, std::shared_future).
template <typename Future>
bool awaitFuture (const juce::String& missed, const Future& future, int timeoutMs = patientMs)
{
    return awaitWithin (
        missed,
        [&future] (int ms) { return future.wait_for (std::chrono::milliseconds (ms)) == std::future_status::ready; },
        timeoutMs);
}

// Waits for one of the program's threads (an IR conversion, a firmware
// file's read) through its own bounded wait, given `timeoutMs`: a thread
// that has not ended by then fails the running test, named, instead of
// hanging it.
OffThreadWork::Waited awaitThreads (const juce::String& thread,
                                    const std::function<OffThreadWork::Waited (int timeoutMs)>& wait,
                                    int timeoutMs = patientMs);

// Waits, polling, at most `timeoutMs` until every thread let go by an owner
// gone (OffThreadWork's) has ended: false when one still runs.
bool letGoThreadsEnd (int timeoutMs = patientMs);

// The same, failing the running test, named, when one still runs.
inline bool awaitLetGoThreads (const juce::String& thread, int timeoutMs = patientMs)
{
    return awaitWithin (
        thread + " let go by its owner has not ended", [] (int ms) { return letGoThreadsEnd (ms); }, timeoutMs);
}

// A thread of a test's own (a server, another client of the display, the
// simulated unit's flood) whose end is waited for with a limit: one that has
// not ended by then fails the running test, named, instead of hanging it.
class TestThread
{
public:
    // What becomes of a thread that outlasts the wait at its end: left to
    // end on its own, when the body owns what it uses (by value, or
    // shared); or, when it uses what goes with its owner, the run ends
    // there (a join would hang it, and a thread left on would use what is
    // freed).
    enum class Outlasting
    {
        leftToEnd,
        endsTheRun
    };

    TestThread (juce::String n, std::function<void()> body, Outlasting o = Outlasting::leftToEnd)
        : name (std::move (n)), outlasting (o)
    {
        thread = std::thread (
            [body = std::move (body), ended = ended]
            {
                body();
                ended->signal();
            });
    }

    ~TestThread()
    {
        if (awaitEnd (endPatienceMs))
            return;
        if (outlasting == Outlasting::endsTheRun)
            endRun (name + " has not ended in " + juce::String (endPatienceMs) +
                    " ms, and it uses what its owner frees: the run cannot go on");
        thread.detach();
    }

    // Waits at most `timeoutMs` for the body to end and joins the thread:
    // false, the running test failed naming the thread, when it has not.
    bool awaitEnd (int timeoutMs = patientMs)
    {
        if (!thread.joinable())
            return true;
        if (!awaitEvent (name + " has not ended", *ended, timeoutMs))
            return false;
        thread.join();
        return true;
    }

    // Waits at most `timeoutMs` for the body to end, failing nothing.
    bool hasEnded (int timeoutMs) const { return ended->wait (timeoutMs); }

    // How long the end is waited for.
    int endPatienceMs = patientMs;

private:
    juce::String name;
    Outlasting outlasting;
    std::shared_ptr<juce::WaitableEvent> ended = std::make_shared<juce::WaitableEvent> (true);
    std::thread thread;
    JUCE_DECLARE_NON_COPYABLE (TestThread)
};

// Runs the message loop until the predicate holds or the time is up.
bool pumpUntil (std::function<bool()> predicate, int timeoutMs = patientMs);
// Delivers everything already posted to the message thread, and what the
// display sends meanwhile, as the program's own loop does.
void pumpMessages (int milliseconds = 0);
// Runs the message loop until it has nothing ready to do, where it would
// wait for a timer, a thread or the display to wake it: what the program
// has not done by then waits for something that may never come.
void dispatchUntilIdle();

// JUCE assertions logged since the last call (and clears the list).
juce::StringArray takeLoggedAssertions();
} // namespace testsupport
