#pragma once

#include "device/records/FirmwareFileLoader.h"
#include "shell/DialogService.h"
#include "update/model/FirmwareUpdateFlow.h"

// The firmware file's chooser and the two cautions before an update, as
// every entrance to the update asks them, and the read of a chosen file off
// the message thread. Answers and reads that come after it has gone are
// dropped. Message thread only.
class FirmwareChoice
{
public:
    // `owner` runs what the file's read found; `read` reads the file.
    FirmwareChoice (DialogService& dialogs, juce::LookAndFeel& alertLook, Scheduler& owner,
                    FirmwareFileLoader::WatchedRead read = FirmwareFileLoader::readFirmwareFileWatched);

    // Asks the cautions one after the other ("Continue" or "Cancel");
    // `confirmed` runs once both were answered with Continue.
    void confirm (std::function<void()> confirmed);

    struct Handlers
    {
        // The chooser was closed without a file.
        std::function<void()> cancelled;
        // Asked before the file is judged: false ends the choice there.
        std::function<bool()> goOn;
        // The path is no regular file (FirmwareUpdateFlow::judgeChoice).
        std::function<void()> refused;
        // A file that may be sent; it is kept as the next chooser's start.
        std::function<void (const juce::File&)> chosen;
    };
    // The ".bin" chooser, at the firmware file chosen last.
    void choose (Handlers handlers);
    // Reads `file` once; `done` runs later with what the read found. A new
    // read drops the one under way.
    void read (const juce::File& file, std::function<void (std::shared_ptr<const FirmwareRead>)> done);
    // The read under way is dropped: `done` never runs, and its thread
    // stops at the file's next piece.
    void dropRead() { loader.drop(); }
    // Until the chosen file's read has ended (its result may still wait on
    // the scheduler), at most `timeoutMs`.
    OffThreadWork::Waited waitForRead (int timeoutMs) { return loader.waitForThreads (timeoutMs); }

private:
    void ask (FirmwareUpdateFlow::Confirmation confirmation, std::function<void()> confirmed);

    DialogService& dialogs;
    juce::LookAndFeel& alertLook;
    FirmwareFileLoader loader;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FirmwareChoice)
    JUCE_DECLARE_NON_COPYABLE (FirmwareChoice)
};
