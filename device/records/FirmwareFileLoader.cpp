#include "device/records/FirmwareFileLoader.h"

FirmwareRead FirmwareFileLoader::readFirmwareFile (const juce::File& file) { return FirmwareFile::read (file); }

FirmwareFileLoader::FirmwareFileLoader (Scheduler& owner, ReadFile r) : read (std::move (r)), work (owner) {}

FirmwareFileLoader::~FirmwareFileLoader() = default;

void FirmwareFileLoader::load (const juce::File& file, Loaded loaded)
{
    work.run (
        [file, read = read, loaded = std::move (loaded)] (const std::atomic<bool>&)
        {
            auto result = std::make_shared<const FirmwareRead> (read (file));
            return std::function<void()> ([result, loaded] { loaded (result); });
        });
}
