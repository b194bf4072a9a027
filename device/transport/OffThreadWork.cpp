#include "device/transport/OffThreadWork.h"

struct OffThreadWork::Job
{
    // Set on the owning thread; the work's thread only looks.
    std::atomic<bool> dropped{false};
    std::atomic<bool> ended{false};
    // Signalled once `ended` is set.
    juce::WaitableEvent endedEvent{true};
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
            job->endedEvent.signal();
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
