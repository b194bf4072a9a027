/*
 * Reads a firmware file away from the caller's thread and passes back both the problem found and
 * the image. load copies the read function into a job run through the scheduler-owned work. The
 * job fills a shared image and returns a function that moves the image out into loaded, together
 * with the problem.
 */
#include "update/model/FirmwareFileLoader.h"

FirmwareFileProblem FirmwareFileLoader::readFirmwareFile (const juce::File& file,
                                                          const std::optional<FirmwareFileStamp>& expected,
                                                          FirmwareImage& image)
{
    return FirmwareFile::load (file, expected, image);
}

FirmwareFileLoader::FirmwareFileLoader (Scheduler& owner, ReadFile r) : read (std::move (r)), work (owner) {}

FirmwareFileLoader::~FirmwareFileLoader() = default;

void FirmwareFileLoader::load (const juce::File& file, std::optional<FirmwareFileStamp> expected, Loaded loaded)
{
    work.run (
        [file, expected = std::move (expected), read = read, loaded = std::move (loaded)] (const std::atomic<bool>&)
        {
            auto image = std::make_shared<FirmwareImage>();
            const auto problem = read (file, expected, *image);
            return std::function<void()> ([problem, image, loaded] { loaded (problem, std::move (*image)); });
        });
}
