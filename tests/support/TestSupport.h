#pragma once

#include "device/transport/OffThreadWork.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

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

// Waits for one of the program's threads (an IR conversion, a firmware
// file's read) through its own bounded wait, given `timeoutMs`: a thread
// that has not ended by then fails the running test, named, instead of
// hanging it.
OffThreadWork::Waited awaitThreads (const juce::String& thread,
                                    const std::function<OffThreadWork::Waited (int timeoutMs)>& wait,
                                    int timeoutMs = patientMs);

// A thread of a test's own (a server, another client of the display) whose
// end is waited for with a limit when it goes: one that has not ended by
// then fails the running test, named, instead of hanging it, and is left to
// end on its own. So the body owns what it uses (by value, or shared).
class TestThread
{
public:
    TestThread (juce::String n, std::function<void()> body) : name (std::move (n))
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
        if (ended->wait (endPatienceMs))
        {
            thread.join();
            return;
        }
        ADD_FAILURE() << name << " has not ended in " << endPatienceMs << " ms";
        thread.detach();
    }

    // How long the end is waited for.
    int endPatienceMs = patientMs;

private:
    juce::String name;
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
