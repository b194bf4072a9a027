/*
 * Gives tests fixed folders taken from build-time macros, scoped swaps of the resource root and of
 * HOME that put back what was there before, and a temporary folder of their own. It also gives
 * bounded waits: polling until let-go threads have ended, wrapping a thread's own wait so a
 * timeout fails the test, and driving the JUCE message loop until a predicate holds, for a time,
 * or until nothing is ready.
 */
#include "support/TestSupport.h"

#include "constants/ResourceFolder.h"
#include "effects/model/InterfaceLanguage.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testsupport
{
juce::File sourceResources() { return juce::File (LUMORA_TEST_RESOURCES); }
juce::File stagedResources() { return juce::File (LUMORA_TEST_STAGED_RESOURCES); }
juce::File binaryDir() { return juce::File (LUMORA_TEST_BINARY_DIR); }

juce::File emptyResources() { return binaryDir().getChildFile ("empty-resources"); }

// The old root is read in the initializer, before the override in the body, so the destructor can
// point the folder back at it.
ScopedResourceRoot::ScopedResourceRoot (const juce::File& root) : previous (getResourceFolder())
{
    ResourceFolderSeam::overrideRoot (root.getFullPathName());
}

ScopedResourceRoot::~ScopedResourceRoot() { ResourceFolderSeam::overrideRoot (previous); }

void useEnglishSystemLanguage()
{
    InterfaceLanguage::setSystemLanguageSource ([] { return juce::String ("en_US.UTF-8"); });
}

TempFolder::TempFolder (const char* prefix)
{
    // mkdtemp needs the name to end in six X's, which it replaces in place while making the folder
    // in one step; the std::string gives it a writable buffer.
    const auto pattern =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (juce::String (prefix) + "-XXXXXX");
    std::string path = pattern.getFullPathName().toStdString();
    if (mkdtemp (path.data()) == nullptr)
        throw std::runtime_error ("no temporary folder: " + path);
    folder = juce::File (path);
}

TempFolder::~TempFolder() { folder.deleteRecursively(); }

// HOME is read before the body points it at the new folder; `home` is built before the body runs,
// since members come before it.
ScopedTempHome::ScopedTempHome() : previous (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
{
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
}

ScopedTempHome::~ScopedTempHome() { setenv ("HOME", previous.toRawUTF8(), 1); }

bool letGoThreadsEnd (int timeoutMs)
{
    // A negative timeout counts as zero: the threads are checked once, and the wait gives false at
    // once if any still run.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)juce::jmax (0, timeoutMs);
    while (OffThreadWork::threadsLetGo() > 0)
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

OffThreadWork::Waited awaitThreads (const juce::String& thread,
                                    const std::function<OffThreadWork::Waited (int timeoutMs)>& wait, int timeoutMs)
{
    // awaitWithin calls the wait at least once, so this holds the last answer; it is `running`
    // when the time ran out.
    auto waited = OffThreadWork::Waited::none;
    awaitWithin (
        thread + " has not ended",
        [&] (int ms)
        {
            waited = wait (ms);
            return waited != OffThreadWork::Waited::running;
        },
        timeoutMs);
    return waited;
}

bool pumpUntil (std::function<bool()> predicate, int timeoutMs)
{
    // The loop stops only once the counter has passed `end`, and each turn runs the loop for up to
    // 5 ms, so the wait can go a few milliseconds past the limit.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!predicate())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

} // namespace testsupport

namespace juce
{
// One turn of JUCE's loop; false when nothing was ready (JUCE's own).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace testsupport
{
void dispatchUntilIdle()
{
    // Bounded: a program that posts without end is not idle, and fails the
    // test's check instead of holding it.
    for (int turn = 0; turn < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++turn)
    {
    }
}

void pumpMessages (int milliseconds)
{
    // At least 1 ms, so pumpMessages() with its default of 0 still delivers what is already
    // posted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmax (1, milliseconds));
}
} // namespace testsupport
