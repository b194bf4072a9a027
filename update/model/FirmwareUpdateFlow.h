#pragma once

#include "update/model/FirmwareFileLoader.h"
#include "update/model/FirmwareUpdate.h"

#include <optional>

// The firmware update as the user takes it, whichever way it starts (the
// connection screen's update button, the settings page, the new-firmware
// offer): the file chosen and confirmed twice, the unit sent to its update
// mode with the request waiting, the update run, and how it ended. Holds the
// requested file, the state and the endings; the dialogs, the progress
// window and the screens are the view side's (update/FirmwareUpdateDialogs).
// Message thread only.
class FirmwareUpdateFlow
{
public:
    enum class State
    {
        idle,
        // A file (or none yet) waits for the unit in its update mode.
        requested,
        running
    };

    enum class Ending
    {
        // Before an update: the chosen path is no regular file, or a caution
        // was answered with Cancel.
        fileRefused,
        declined,
        // The progress window went by itself, or by its Cancel.
        finished,
        cancelled,
        // The update's own endings (FirmwareUpdate::Ending).
        fileInvalid,
        fileChanged,
        deviceNotFound,
        failed,
        timedOut,
        done,
        interrupted,
        cutAtVerify
    };

    // What the shell does once the unit reports its update mode, and once it
    // is ready in it.
    enum class Next
    {
        showConnectedView,
        queryReady,
        chooseFile,
        startRequested
    };

    // The two cautions before an update, asked one after the other.
    class Confirmation
    {
    public:
        enum class Answer
        {
            askNext,
            declined,
            confirmed
        };
        static constexpr int questionCount = 2;

        // The caution now asked (untranslated: the dialogs translate).
        juce::String question() const;
        // The answer to it: 1 is Continue, anything else declines.
        Answer answer (int result);

    private:
        int asked = 0;
    };

    struct Callbacks
    {
        // A running update's load starts.
        std::function<void()> onBegin;
        // As FirmwareUpdate::Callbacks.
        std::function<void (const FirmwareUpdate::Progress&)> onProgress;
        std::function<bool()> windowOpen;
        // Every ending of a running update, once, after the flow has gone
        // back to idle and forgotten the request.
        std::function<void (Ending)> onEnded;
    };

    // `read` reads and checks the file of a running update off the message
    // thread (FirmwareFileLoader).
    FirmwareUpdateFlow (MIDIMSGProcess& engine, FirmwareVerifyKey key, Callbacks callbacks,
                        FirmwareFileLoader::ReadFile read = FirmwareFileLoader::readFirmwareFile);

    // A file the user chose: nothing when it may be sent, fileRefused when it
    // is no regular file (a folder, a pipe, a device, gone).
    static std::optional<Ending> judgeChoice (const juce::File& file);

    // The unit is sent to its update mode for `file` (none: chosen there).
    // With a stamp, only the bytes it was taken of are sent (the user saw
    // their version); a file changed since ends the update as fileChanged.
    void request (const juce::File& file, std::optional<FirmwareFileStamp> stamp = std::nullopt);
    Next whenInUpdateMode() const noexcept;
    Next whenReadyInUpdateMode() const noexcept;

    // Runs the update with `file`, read off the message thread: the unit
    // hears of it once the file has been read and checked (against `stamp`
    // when given).
    void start (const juce::File& file, std::optional<FirmwareFileStamp> stamp = std::nullopt);
    // Runs the update with the requested file, unless one runs already.
    void startRequested();

    // The progress window's end: by itself or by its Cancel.
    void windowEnded (bool cancelled);
    // A transfer of the shell given up while the update runs.
    void transferTimedOut();

    State getState() const noexcept;
    bool isRunning() const noexcept { return running; }
    // The running update's file is still being read.
    bool isLoadingFile() const noexcept { return loader.isLoading(); }
    // A request is pending, or the running update came from one.
    bool isRequested() const noexcept { return requested; }
    const juce::File& getRequestedFile() const noexcept { return requestedFile; }
    std::optional<Ending> getLastEnding() const noexcept { return lastEnding; }
    const FirmwareUpdate& getUpdate() const noexcept { return update; }

private:
    static Ending endingOf (FirmwareUpdate::Ending ending) noexcept;
    // Late endings of an update that has ended change nothing.
    void end (Ending ending);

    Callbacks callbacks;
    FirmwareUpdate update;
    // Goes before the update: its threads end first.
    FirmwareFileLoader loader;
    bool running = false;
    bool requested = false;
    juce::File requestedFile;
    std::optional<FirmwareFileStamp> requestedStamp;
    std::optional<Ending> lastEnding;

    JUCE_DECLARE_NON_COPYABLE (FirmwareUpdateFlow)
};
