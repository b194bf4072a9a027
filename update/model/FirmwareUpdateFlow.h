#pragma once

#include "update/model/FirmwareUpdate.h"

#include <optional>

// The firmware update as the user takes it, whichever way it starts (the
// connection screen's update button, the settings page, the new-firmware
// offer): the file chosen and confirmed twice, the unit sent to its update
// mode with the request waiting, the update run, and how it ended. Holds the
// requested file, the state and the endings; the dialogs, the progress
// window and the screens are the view side's (update/FirmwareUpdateDialogs).
// The file was read when it was chosen; the update sends what that read
// found. One update at a time: from the update-mode chooser to the end of
// an update, the unit's readiness answers open and start nothing, and no
// start begins over a running update. A readiness question opens at most
// one chooser, whatever becomes of it, and none once the link has given it
// up. Registers with the engine's listeners. Message thread only.
class FirmwareUpdateFlow : public MIDIListener
{
public:
    enum class State
    {
        idle,
        // A file (or none yet) waits for the unit in its update mode.
        requested,
        // The update-mode chooser is open.
        choosing,
        // From the choice of a file (while it is read) to the update's end.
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
        startRequested,
        // A choice or an update is under way.
        nothing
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

    FirmwareUpdateFlow (MIDIMSGProcess& engine, FirmwareVerifyKey key, Callbacks callbacks);
    ~FirmwareUpdateFlow() override;

    // A file the user chose: nothing when it may be sent, fileRefused when it
    // is no regular file (a folder, a pipe, a device, gone).
    static std::optional<Ending> judgeChoice (const juce::File& file);

    // The unit is sent to its update mode for `file`, read when it was
    // chosen: what that read found is sent (the user saw its version), and a
    // file changed since ends the update as fileChanged. The request waits
    // through the unit's own restart into its update mode; once the unit is
    // back in that mode, its loss ends the request as interrupted.
    void request (const juce::File& file, std::shared_ptr<const FirmwareRead> read);
    Next whenInUpdateMode() const noexcept;
    Next whenReadyInUpdateMode() const noexcept;
    // The unit in its update mode is asked whether it is ready: its answer
    // may open the chooser, once.
    void readinessAsked() noexcept { readinessOpen = true; }

    // Runs the update with `file` and what its read found, unless the file
    // has changed since (fileChanged). Nothing while an update runs or the
    // update-mode chooser is open.
    void start (const juce::File& file, std::shared_ptr<const FirmwareRead> read);
    // Runs the update with the requested file, unless one runs already or
    // none is requested.
    void startRequested();

    // The chooser of the unit in its update mode: opened, then closed
    // without a file (or the file refused, or the unit gone), or a file
    // chosen. From the choice the update is running while the file is read:
    // its window's end or the unit's loss end it as at any other moment,
    // and the read then starts nothing. `fileRead` starts the update with
    // what the read found.
    void choiceOpened();
    void choiceDropped();
    void fileChosen (const juce::File& file);
    void fileRead (std::shared_ptr<const FirmwareRead> read);
    // The chosen file is being read; the update has not started.
    bool isReadingChoice() const noexcept { return reading; }

    // The progress window's end: by itself or by its Cancel.
    void windowEnded (bool cancelled);
    // A transfer of the shell given up while the update runs.
    void transferTimedOut();
    // The link gave up `command` in update mode. The readiness query given
    // up closes its question, so that a late answer opens nothing: true when
    // one was open and nothing has started since, for the user to hear. Any
    // other request given up is a running update's time-out.
    bool givenUp (int command);

    State getState() const noexcept;
    bool isRunning() const noexcept { return running; }
    // A request is pending, or the running update came from one.
    bool isRequested() const noexcept { return requested; }
    const juce::File& getRequestedFile() const noexcept { return requestedFile; }
    std::optional<Ending> getLastEnding() const noexcept { return lastEnding; }
    const FirmwareUpdate& getUpdate() const noexcept { return update; }

    // MIDIListener: the unit back in its update mode, or gone.
    void deviceStateChanged (int mode) override;
    void deviceDisconnected() override;

private:
    static Ending endingOf (FirmwareUpdate::Ending ending) noexcept;
    // Late endings of an update that has ended change nothing.
    void end (Ending ending);
    void forgetRequest (Ending ending);
    // Sends `file` as `read` found it, once running.
    void run (const juce::File& file, std::shared_ptr<const FirmwareRead> read);

    MIDIMSGProcess& engine;
    Callbacks callbacks;
    FirmwareUpdate update;
    bool running = false;
    bool requested = false;
    bool choosing = false;
    // Running, the chosen file being read.
    bool reading = false;
    juce::File chosenFile;
    // The requesting unit has come back in its update mode since the request.
    bool unitBack = false;
    // A readiness question not yet answered with a chooser.
    bool readinessOpen = false;
    juce::File requestedFile;
    std::shared_ptr<const FirmwareRead> requestedRead;
    std::optional<Ending> lastEnding;

    JUCE_DECLARE_NON_COPYABLE (FirmwareUpdateFlow)
};
