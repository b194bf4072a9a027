#pragma once

#include "device/transport/Scheduler.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// Runs long work (a large file read, a conversion, files written) on a
// thread of its own and hands its result to the owning thread through the
// owner's scheduler. One piece of work counts at a time: a new one, drop()
// or the destructor drops the one under way, whose result is then never
// handed over and is freed on its own thread. A dropped thread is never
// waited for, and none is killed: one still running when the owner goes is
// let go, to end on its own or with the process, so the work must own
// (share) all it uses. Owning thread only.
class OffThreadWork
{
public:
    // Runs on the work's thread, `dropped` set once the work no longer
    // counts; gives what runs on the owning thread when it still does.
    using Work = std::function<std::function<void()> (const std::atomic<bool>& dropped)>;

    // Runs on the work's thread: posts `news` to the owning thread, where it
    // runs before the result, and only while the work still counts.
    using Tell = std::function<void (std::function<void()> news)>;
    // Work that tells the owning thread something before its result.
    using TellingWork = std::function<std::function<void()> (const std::atomic<bool>& dropped, const Tell& tell)>;

    explicit OffThreadWork (Scheduler& owner);
    // Waits for no thread: those still running are let go, and post nothing
    // more.
    ~OffThreadWork();

    void run (Work work);
    void run (TellingWork work);
    void drop();
    // Work was started and neither handed over nor dropped.
    bool isRunning() const noexcept;

    // What a wait for the threads found.
    enum class Waited
    {
        // No thread was left to wait for.
        none,
        // Every thread started has ended (a result may still be waiting on
        // the scheduler).
        ended,
        // One still ran when the time was up.
        running
    };
    // Waits at most `timeoutMs` until every thread started has ended.
    Waited waitForThreads (int timeoutMs);
    // The threads let go by owners gone, in the whole process, that have not
    // ended yet (the work they held is freed by then).
    static int threadsLetGo() noexcept;

private:
    struct Job;
    // Joins the threads whose end is told (all, when all have ended).
    void reap (bool allEnded);

    Scheduler& owner;
    std::shared_ptr<Job> current;
    std::vector<std::pair<std::shared_ptr<Job>, std::thread>> threads;

    JUCE_DECLARE_NON_COPYABLE (OffThreadWork)
};
