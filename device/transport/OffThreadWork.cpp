#include "device/transport/OffThreadWork.h"

struct OffThreadWork::Job
{
    // Set on the owning thread; the work's thread only looks.
    std::atomic<bool> dropped{false};
    std::atomic<bool> ended{false};
    // Owning thread only.
    bool handedOver = false;
};

OffThreadWork::OffThreadWork (Scheduler& o) : owner (o) {}

OffThreadWork::~OffThreadWork()
{
    drop();
    reap (true);
}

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
    current = job;
    std::thread thread (
        [job, work = std::move (work), &scheduler = owner]
        {
            // What is posted runs on the owning thread unless the work has
            // stopped counting by then.
            auto postIfCounts = [job, &scheduler] (std::function<void()> call, bool last)
            {
                scheduler.post (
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
            // A dropped result is freed here, not on the owning thread.
            if (!job->dropped && handOver)
                postIfCounts (std::move (handOver), true);
            job->ended = true;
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

bool OffThreadWork::waitForThreads()
{
    const bool any = !threads.empty();
    reap (true);
    return any;
}

void OffThreadWork::reap (bool wait)
{
    for (auto it = threads.begin(); it != threads.end();)
    {
        if (wait || it->first->ended)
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
