#include "update/model/FirmwareFileLoader.h"

#include <atomic>

struct FirmwareFileLoader::Job
{
    // Set on the owning thread; the reading thread only looks.
    std::atomic<bool> dropped{false};
    std::atomic<bool> ended{false};
    // Owning thread only.
    bool handedOver = false;
};

FirmwareFileProblem FirmwareFileLoader::readFirmwareFile (const juce::File& file,
                                                          const std::optional<FirmwareFileStamp>& expected,
                                                          FirmwareImage& image)
{
    return FirmwareFile::load (file, expected, image);
}

FirmwareFileLoader::FirmwareFileLoader (Scheduler& o, ReadFile r) : owner (o), read (std::move (r)) {}

FirmwareFileLoader::~FirmwareFileLoader()
{
    drop();
    reap (true);
}

void FirmwareFileLoader::load (const juce::File& file, std::optional<FirmwareFileStamp> expected, Loaded loaded)
{
    drop();
    reap (false);
    auto job = std::make_shared<Job>();
    current = job;
    std::thread thread (
        [job, file, expected = std::move (expected), read = read, &scheduler = owner, loaded = std::move (loaded)]
        {
            auto image = std::make_shared<FirmwareImage>();
            const auto problem = read (file, expected, *image);
            // A dropped load's image is freed here, not on the owning thread.
            if (!job->dropped)
                scheduler.post (
                    [job, problem, image, loaded]
                    {
                        if (job->dropped || job->handedOver)
                            return;
                        job->handedOver = true;
                        loaded (problem, std::move (*image));
                    });
            job->ended = true;
        });
    threads.emplace_back (job, std::move (thread));
}

void FirmwareFileLoader::drop()
{
    if (current != nullptr)
        current->dropped = true;
    current = nullptr;
}

bool FirmwareFileLoader::isLoading() const noexcept { return current != nullptr && !current->handedOver; }

void FirmwareFileLoader::waitForThreads() { reap (true); }

void FirmwareFileLoader::reap (bool wait)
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
