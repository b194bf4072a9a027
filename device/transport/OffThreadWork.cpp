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
    drop();
    reap (false);
    auto job = std::make_shared<Job>();
    current = job;
    std::thread thread (
        [job, work = std::move (work), &scheduler = owner]
        {
            auto handOver = work (job->dropped);
            // A dropped result is freed here, not on the owning thread.
            if (!job->dropped && handOver)
                scheduler.post (
                    [job, handOver = std::move (handOver)]
                    {
                        if (job->dropped || job->handedOver)
                            return;
                        job->handedOver = true;
                        handOver();
                    });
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
