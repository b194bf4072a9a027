#pragma once

#include "device/records/FirmwareFile.h"
#include "device/transport/OffThreadWork.h"

#include <functional>

// Reads and checks a chosen firmware file on a thread of its own: the
// largest file allowed takes long enough to freeze the screen, more from a
// slow drive. The result is handed to the owning thread through its
// scheduler, and the header, when asked for, ahead of it, as soon as it is
// read. One read counts at a time: a new load, drop() or the destructor
// drops the one under way, whose header and result are then never handed
// over, and whose thread stops reading at its next piece. Owning thread
// only.
class FirmwareFileLoader
{
public:
    using ReadFile = std::function<FirmwareRead (const juce::File&)>;
    // A read that tells the header on the reading thread before the rest,
    // and asks between pieces whether it is still wanted.
    using WatchedRead =
        std::function<FirmwareRead (const juce::File&, const FirmwareFile::HeaderRead&, const FirmwareFile::Stopped&)>;
    using Loaded = std::function<void (std::shared_ptr<const FirmwareRead>)>;
    using HeaderLoaded = std::function<void (const FirmwareFileHeader&)>;
    // FirmwareFile::read.
    static FirmwareRead readFirmwareFile (const juce::File& file);
    static FirmwareRead readFirmwareFileWatched (const juce::File& file, const FirmwareFile::HeaderRead& headerRead,
                                                 const FirmwareFile::Stopped& stopped);

    // `owner` runs the results; the file is read by FirmwareFile::read.
    explicit FirmwareFileLoader (Scheduler& owner);
    // With a read of its own, which tells no header and reads to its end.
    FirmwareFileLoader (Scheduler& owner, ReadFile read);
    FirmwareFileLoader (Scheduler& owner, WatchedRead read);
    // Waits for no read: one still reading is let go (a stuck disk does not
    // hold up a close), and nothing is handed over after.
    ~FirmwareFileLoader();

    // Starts reading `file`; `loaded` runs later on the owning thread with
    // what the read found, unless the load is dropped before. A load still
    // being read is dropped, not waited for.
    void load (const juce::File& file, Loaded loaded);
    // The same; `headerLoaded` runs on the owning thread before `loaded`
    // with the header of a file long enough to hold one, as soon as it is
    // read, unless the load is dropped before.
    void load (const juce::File& file, Loaded loaded, HeaderLoaded headerLoaded);
    void drop() { work.drop(); }
    // A load was started and neither handed over nor dropped.
    bool isLoading() const noexcept { return work.isRunning(); }
    // Waits at most `timeoutMs` until every thread started has ended (what
    // it read may still be waiting on the scheduler).
    OffThreadWork::Waited waitForThreads (int timeoutMs) { return work.waitForThreads (timeoutMs); }

private:
    WatchedRead read;
    OffThreadWork work;

    JUCE_DECLARE_NON_COPYABLE (FirmwareFileLoader)
};
