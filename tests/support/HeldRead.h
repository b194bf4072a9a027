#pragma once

#include "support/TestSupport.h"

#include <atomic>

namespace testsupport
{
// A read the test holds, as a stuck disk would: the program's thread that
// comes to it waits there until the test lets it go, or, failing the test,
// until the tests' patience has passed (the reads after that one pass).
// Shared (std::shared_ptr) with the read handed to the program: its thread
// may outlast the test's own objects.
class HeldRead
{
public:
    // On the reading thread, at the read held.
    void hold()
    {
        holding = true;
        reached.signal();
        if (!awaitEvent ("the held read was not let go", released))
            released.signal();
        holding = false;
    }

    // Until a thread has come to the read, failing the test, named, past the
    // tests' patience.
    bool awaitReached() { return awaitEvent ("no thread came to the held read", reached); }
    void letGo() { released.signal(); }
    // A thread waits in the read now.
    bool isHolding() const noexcept { return holding; }

private:
    std::atomic<bool> holding{false};
    juce::WaitableEvent reached{true}, released{true};
};
} // namespace testsupport
