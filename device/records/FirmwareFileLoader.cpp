/*
 * Reads a firmware file on a worker thread run by OffThreadWork and hands the header and the
 * result back through that work. Every constructor ends in the WatchedRead one, so `read` always
 * takes a header callback and a stop check. A plain ReadFile is wrapped so that it ignores both.
 * Each load copies `read` and the callbacks into the job, so nothing of the loader is touched on
 * the reading thread.
 */
#include "device/records/FirmwareFileLoader.h"

FirmwareRead FirmwareFileLoader::readFirmwareFile (const juce::File& file) { return FirmwareFile::read (file); }

FirmwareRead FirmwareFileLoader::readFirmwareFileWatched (const juce::File& file,
                                                          const FirmwareFile::HeaderRead& headerRead,
                                                          const FirmwareFile::Stopped& stopped)
{
    return FirmwareFile::read (file, headerRead, stopped);
}

FirmwareFileLoader::FirmwareFileLoader (Scheduler& owner) : FirmwareFileLoader (owner, readFirmwareFileWatched) {}

// The wrapper drops the header callback and the stop check, so with such a read `headerLoaded`
// never runs and a dropped load still reads to the end.
FirmwareFileLoader::FirmwareFileLoader (Scheduler& owner, ReadFile r)
    : FirmwareFileLoader (owner,
                          WatchedRead ([r = std::move (r)] (const juce::File& file, const FirmwareFile::HeaderRead&,
                                                            const FirmwareFile::Stopped&) { return r (file); }))
{
}

FirmwareFileLoader::FirmwareFileLoader (Scheduler& owner, WatchedRead r) : read (std::move (r)), work (owner) {}

FirmwareFileLoader::~FirmwareFileLoader() = default;

void FirmwareFileLoader::load (const juce::File& file, Loaded loaded) { load (file, std::move (loaded), nullptr); }

void FirmwareFileLoader::load (const juce::File& file, Loaded loaded, HeaderLoaded headerLoaded)
{
    // `read = read` copies the member into the job, so the reading thread never reaches into the
    // loader itself.
    work.run (
        [file, read = read, loaded = std::move (loaded),
         headerLoaded = std::move (headerLoaded)] (const std::atomic<bool>& dropped, const OffThreadWork::Tell& tell)
        {
            FirmwareFile::HeaderRead onHeader;
            if (headerLoaded)
                onHeader = [&tell, &headerLoaded] (const FirmwareFileHeader& header)
                { tell ([header, headerLoaded] { headerLoaded (header); }); };
            auto result =
                std::make_shared<const FirmwareRead> (read (file, onHeader, [&dropped] { return dropped.load(); }));
            return std::function<void()> (
                [result, loaded]
                {
                    // `loaded` may be empty, because the plain `load` passes it on unchecked.
                    if (loaded)
                        loaded (result);
                });
        });
}
