#include "device/transport/OffThreadWork.h"

#include <mutex>

namespace
{
// Threads let go by an owner that went while they ran, not ended yet.
std::atomic<int> runningLetGo{0};
} // namespace

struct OffThreadWork::Job
{
    // Set on the owning thread; the work's thread only looks.
    std::atomic<bool> dropped{false};
    std::atomic<bool> ended{false};
    // Signalled once `ended` is set.
    juce::WaitableEvent endedEvent{true};
    // Owning thread only.
    bool handedOver = false;
    // The owner's scheduler while the owner lives. A post runs under the
    // lock, so once the owner has cleared it nothing reaches the scheduler.
    std::mutex ownerLock;
    Scheduler* scheduler = nullptr;
    bool letGo = false;
};

OffThreadWork::OffThreadWork (Scheduler& o) : owner (o) {}

OffThreadWork::~OffThreadWork()
{
    drop();
    // A thread may be stuck in a disk call: it is neither waited for nor
    // killed. It owns all it uses, posts nothing more, and ends on its own
    // or with the process.
    for (auto& [job, thread] : threads)
    {
        bool running = false;
        {
            const std::lock_guard<std::mutex> held (job->ownerLock);
            job->scheduler = nullptr;
            running = !job->ended;
            if (running)
            {
                job->letGo = true;
                ++runningLetGo;
            }
        }
        if (running)
            thread.detach();
        else
            thread.join();
    }
}

int OffThreadWork::threadsLetGo() noexcept { return runningLetGo.load(); }

void OffThreadWork::run (Work work)
{
    run (TellingWork ([work = std::move (work)] (const std::atomic<bool>& dropped, const Tell&)
                      { return work (dropped); }));
}

void OffThreadWork::run (TellingWork work)
{
    drop();
    reap (false);
    auto job = std::make_shared<Job>();
    job->scheduler = &owner;
    current = job;
    std::thread thread (
        [job, work = std::move (work)]() mutable
        {
            // What is posted runs on the owning thread unless the work has
            // stopped counting by then.
            auto postIfCounts = [&job] (std::function<void()> call, bool last)
            {
                const std::lock_guard<std::mutex> held (job->ownerLock);
                if (job->scheduler == nullptr)
                    return;
                job->scheduler->post (
                    [job, call = std::move (call), last]
                    {
                        if (job->dropped || job->handedOver)
                            return;
                        job->handedOver = last;
                        call();
                    });
            };
            const Tell tell = [&job, &postIfCounts] (std::function<void()> news)
            {
                if (!job->dropped && news)
                    postIfCounts (std::move (news), false);
            };
            auto handOver = work (job->dropped, tell);
            if (!job->dropped && handOver)
                postIfCounts (std::move (handOver), true);
            // What the work holds, a dropped result among it, is freed here,
            // before its end is told.
            handOver = nullptr;
            work = nullptr;
            const std::lock_guard<std::mutex> held (job->ownerLock);
            job->ended = true;
            job->endedEvent.signal();
            if (job->letGo)
                --runningLetGo;
        });
    threads.emplace_back (job, std::move (thread));
}

void OffThreadWork::drop()
{
    if (current != nullptr)
        current->dropped = true;
    current = nullptr;
}

bool OffThreadWork::isRunning() const noexcept { return current != nullptr && !current->handedOver; }

OffThreadWork::Waited OffThreadWork::waitForThreads (int timeoutMs)
{
    if (threads.empty())
        return Waited::none;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)juce::jmax (0, timeoutMs);
    for (const auto& thread : threads)
    {
        const auto left = (int)(end - juce::jmin (end, juce::Time::getMillisecondCounter()));
        if (!thread.first->endedEvent.wait (left))
        {
            reap (false);
            return Waited::running;
        }
    }
    reap (true);
    return Waited::ended;
}

void OffThreadWork::reap (bool allEnded)
{
    // Only threads whose end is told are joined: the join waits no longer
    // than their last few instructions.
    for (auto it = threads.begin(); it != threads.end();)
    {
        if (allEnded || it->first->ended)
        {
            it->second.join();
            it = threads.erase (it);
        }
        else
        {
            ++it;
        }
    }
}
