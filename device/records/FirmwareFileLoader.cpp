#include "device/records/FirmwareFileLoader.h"

FirmwareRead FirmwareFileLoader::readFirmwareFile (const juce::File& file) { return FirmwareFile::read (file); }

FirmwareRead FirmwareFileLoader::readFirmwareFileTellingHeader (const juce::File& file,
                                                                const FirmwareFile::HeaderRead& headerRead)
{
    return FirmwareFile::read (file, headerRead);
}

FirmwareFileLoader::FirmwareFileLoader (Scheduler& owner) : FirmwareFileLoader (owner, readFirmwareFileTellingHeader) {}

FirmwareFileLoader::FirmwareFileLoader (Scheduler& owner, ReadFile r)
    : FirmwareFileLoader (
          owner, ReadFileTellingHeader ([r = std::move (r)] (const juce::File& file, const FirmwareFile::HeaderRead&)
                                        { return r (file); }))
{
}

FirmwareFileLoader::FirmwareFileLoader (Scheduler& owner, ReadFileTellingHeader r) : read (std::move (r)), work (owner)
{
}

FirmwareFileLoader::~FirmwareFileLoader() = default;

void FirmwareFileLoader::load (const juce::File& file, Loaded loaded) { load (file, std::move (loaded), nullptr); }

void FirmwareFileLoader::load (const juce::File& file, Loaded loaded, HeaderLoaded headerLoaded)
{
    work.run (
        [file, read = read, loaded = std::move (loaded),
         headerLoaded = std::move (headerLoaded)] (const std::atomic<bool>&, const OffThreadWork::Tell& tell)
        {
            FirmwareFile::HeaderRead onHeader;
            if (headerLoaded)
                onHeader = [&tell, &headerLoaded] (const FirmwareFileHeader& header)
                { tell ([header, headerLoaded] { headerLoaded (header); }); };
            auto result = std::make_shared<const FirmwareRead> (read (file, onHeader));
            return std::function<void()> (
                [result, loaded]
                {
                    if (loaded)
                        loaded (result);
                });
        });
}
