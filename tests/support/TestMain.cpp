// Test entry point: JUCE is initialised once for the whole run, and a JUCE
// assertion or leaked-object report fails the run. Nothing is read from the
// machine's installed resource tree or the user's home folder: the resource
// root starts at an empty folder of the build, HOME at a fresh folder of the
// build for this run, and the system language is English whatever the
// machine's locale.
#include "constants/ResourceFolder.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
class AssertionCatcher : public juce::Logger
{
public:
    void logMessage (const juce::String& message) override
    {
        std::fputs ((message + "\n").toRawUTF8(), stderr);
        if (!message.contains ("JUCE Assertion failure"))
            return;
        const std::lock_guard<std::mutex> lock (mutex);
        logged.push_back (message.toStdString());
        if (afterMain)
        {
            // Reported while statics are torn down (leaked objects): nothing
            // else can fail the run any more.
            testsupport::endRun ("JUCE reported leaked objects or an assertion at exit");
        }
    }

    juce::StringArray take()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        juce::StringArray result;
        for (const auto& m : logged)
            result.add (m);
        logged.clear();
        return result;
    }

    std::mutex mutex;
    // Plain std types: this object is never deleted, and JUCE would report
    // its members as leaks.
    std::vector<std::string> logged;
    bool afterMain = false;
};

// Deliberately never deleted: it must outlive static destruction.
AssertionCatcher* catcher = nullptr;

class AssertionCheck : public testing::EmptyTestEventListener
{
    void OnTestStart (const testing::TestInfo&) override { catcher->take(); }
    void OnTestEnd (const testing::TestInfo& info) override
    {
        // A program thread let go when its owner went ends with the test
        // that let it go: left on, it would run into the next.
        if (!testsupport::letGoThreadsEnd())
        {
            std::fprintf (stderr, "FAILED: %s.%s left a program thread running that its owner let go\n",
                          info.test_suite_name(), info.name());
            failures = true;
        }
        auto found = catcher->take();
        if (!found.isEmpty())
        {
            std::fprintf (stderr, "FAILED: %s.%s logged JUCE assertions:\n%s\n", info.test_suite_name(), info.name(),
                          found.joinIntoString ("\n").toRawUTF8());
            failures = true;
        }
    }

public:
    bool failures = false;
};

// HOME for this run: a fresh folder under the build's home/, gone at the end
// (ctest runs each test in a process of its own, so each starts empty). X11
// still finds the display's key in the real home.
juce::File homeOfThisRun()
{
    if (juce::SystemStats::getEnvironmentVariable ("XAUTHORITY", {}).isEmpty())
    {
        const auto key = juce::File ("~/.Xauthority");
        if (key.existsAsFile())
            setenv ("XAUTHORITY", key.getFullPathName().toRawUTF8(), 1);
    }
    const auto home = testsupport::binaryDir().getChildFile ("home").getChildFile ("run-" + juce::Uuid().toString());
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    return home;
}

// The empty resource root; false when something has put files into it.
bool startWithEmptyResourceRoot()
{
    const auto root = testsupport::emptyResources();
    root.createDirectory();
    if (root.getNumberOfChildFiles (juce::File::findFilesAndDirectories) != 0)
    {
        std::fprintf (stderr, "FAILED: %s must stay empty\n", root.getFullPathName().toRawUTF8());
        return false;
    }
    ResourceFolderSeam::overrideRoot (root.getFullPathName());
    return true;
}

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMORA_THREAD_SANITIZER 1
#endif
#endif

// JUCE's threads are detached: one told to stop at shutdown may still be
// ending as the process exits, where the leak checker, which stops every
// thread to read it at exit, would find it half gone. The run ends once
// they have, or after a while, saying which are left. The thread
// sanitizer keeps a thread of its own to the end, and checks no leaks.
void waitForOtherThreadsToEnd()
{
#if !defined(LUMORA_THREAD_SANITIZER) && !defined(__SANITIZE_THREAD__)
    const auto others = []
    {
        std::error_code error;
        std::vector<std::string> names;
        for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task", error))
            if (task.path().filename() != std::to_string (getpid()))
                names.push_back (juce::File (task.path().string() + "/comm").loadFileAsString().trim().toStdString());
        return names;
    };
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)testsupport::patientMs;
    while (!others().empty() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (2);
    for (const auto& name : others())
        std::fprintf (stderr, "A thread is still running at the end of the run: %s\n", name.c_str());
#endif
}
} // namespace

namespace testsupport
{
juce::StringArray takeLoggedAssertions() { return catcher->take(); }
} // namespace testsupport

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    if (!startWithEmptyResourceRoot())
        return 1;
    const auto home = homeOfThisRun();
    testsupport::useEnglishSystemLanguage();
    catcher = new AssertionCatcher();
    juce::Logger::setCurrentLogger (catcher);

    auto* check = new AssertionCheck();
    testing::UnitTest::GetInstance()->listeners().Append (check);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    juce::DeletedAtShutdown::deleteAll();
    waitForOtherThreadsToEnd();
    home.deleteRecursively();
    if (check->failures || !catcher->take().isEmpty())
        result = 1;
    catcher->afterMain = true;
    return result;
}
