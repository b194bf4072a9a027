// A test's waits end at their limit: one for something that never comes
// fails the test, naming what it waited for, instead of hanging it until
// ctest's limit; a thread of the test's own that uses what its owner frees
// and outlasts the wait at its end ends the run, named.
#include "support/TestSupport.h"

#include <gtest/gtest-spi.h>

TEST (BoundedWaits, AWaitForWhatNeverComesFailsNamingIt)
{
    std::promise<void> never;
    const auto future = never.get_future();
    juce::WaitableEvent unsignalled;
    const struct
    {
        const char* name;
        std::function<bool()> wait;
        const char* failure;
    } cases[] = {
        {"a future", [&] { return testsupport::awaitFuture ("the promise was not kept", future, 50); },
         "the promise was not kept in 50 ms"},
        {"an event", [&] { return testsupport::awaitEvent ("the event was not signalled", unsignalled, 50); },
         "the event was not signalled in 50 ms"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bool came = true;
        EXPECT_NONFATAL_FAILURE (came = c.wait(), c.failure);
        EXPECT_FALSE (came);
    }
}

TEST (BoundedWaitsDeathTest, AThreadUsingWhatItsOwnerFreesEndsTheRunWhenItOutlastsItsEnd)
{
    EXPECT_EXIT (
        {
            juce::WaitableEvent never;
            testsupport::TestThread held (
                "the held thread", [&never] { never.wait (5000); }, testsupport::TestThread::Outlasting::endsTheRun);
            held.endPatienceMs = 50;
        },
        testing::ExitedWithCode (1), "the held thread has not ended in 50 ms");
}
