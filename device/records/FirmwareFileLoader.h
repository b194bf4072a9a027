#pragma once

#include "device/records/FirmwareFile.h"
#include "device/transport/OffThreadWork.h"

#include <functional>

// Reads and checks a chosen firmware file on a thread of its own: the
// largest file allowed takes long enough to freeze the screen, more from a
// slow drive. The result is handed to the owning thread through its
// scheduler. One read counts at a time: a new load, drop() or the destructor
// drops the one under way, whose result is then never handed over. Owning
// thread only.
class FirmwareFileLoader
{
public:
    using ReadFile = std::function<FirmwareRead (const juce::File&)>;
    using Loaded = std::function<void (std::shared_ptr<const FirmwareRead>)>;
    // FirmwareFile::read.
    static FirmwareRead readFirmwareFile (const juce::File& file);

    // `owner` runs the results.
    explicit FirmwareFileLoader (Scheduler& owner, ReadFile read = readFirmwareFile);
    // Waits for the threads still reading; nothing is handed over after.
    ~FirmwareFileLoader();

    // Starts reading `file`; `loaded` runs later on the owning thread with
    // what the read found, unless the load is dropped before. A load still
    // being read is dropped, not waited for.
    void load (const juce::File& file, Loaded loaded);
    void drop() { work.drop(); }
    // A load was started and neither handed over nor dropped.
    bool isLoading() const noexcept { return work.isRunning(); }
    // Waits until every thread started has ended (what it read may still be
    // waiting on the scheduler).
    void waitForThreads() { work.waitForThreads(); }

private:
    ReadFile read;
    OffThreadWork work;

    JUCE_DECLARE_NON_COPYABLE (FirmwareFileLoader)
};
