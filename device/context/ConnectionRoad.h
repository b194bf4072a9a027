#pragma once

#include "device/reports/DeviceDataLink.h"

// The device half of the main component's road through a connection: what
// happens when the unit answers the handshake and the readiness query, the
// read-out's start, the global settings after the DSP resources, the current
// patch after the global settings, the end of its own transfers, the unit's
// current-patch reports and the clean-up when the unit goes away. Screens,
// progress windows, dialogs and command messages belong to the shell, which
// hears of them through Shell. Registers itself with the engine while it
// lives; everything runs on the message thread.
class ConnectionRoad : public MIDIListener
{
public:
    // What the road leaves to the window half for a later turn of the
    // message loop. What follows the unit's update mode is the firmware
    // update's to decide.
    enum class Step
    {
        presetsLoaded,
        requestGlobalSettings,
        updateModeEntered,
        readyInUpdateMode
    };

    // The window half: the connection screens and the progress window. The
    // exchanges a view starts carry their own endings and progress
    // (TransferJobs); only their give-ups and cancels come through here.
    class Shell
    {
    public:
        virtual ~Shell() = default;
        // Runs the step on a later turn of the message loop.
        virtual void post (Step step) = 0;
        // The unit answered for the first time in this connection.
        virtual void showConnectedScreen() {}
        virtual void setUpdateButtonHidden (bool hidden) {}
        // Normal mode and ready: the connected screen, under the read-out.
        virtual void showReadOutScreens() {}
        virtual void closeTransferWindow() {}
        // The editor screen's open secondary windows.
        virtual void closeOpenWindows() {}
        // The unit went away: screens, windows, tips, modal components and
        // the editor screen's import state.
        virtual void showDisconnected() {}
        // The unit went away during an upload batch, after showDisconnected:
        // what of it the unit took.
        virtual void uploadCutShort (const CutShortBatch& batch) {}
        // The shell handles a give-up on a turn of its own (its time-out
        // empties the pending transfers and closes the progress window as it
        // tells the user) and then calls giveUpHandled.
        virtual bool endsGiveUpsItself() const { return false; }
    };

    ConnectionRoad (MIDIMSGProcess& engine, DeviceDataLink& link, Shell& shell);
    ~ConnectionRoad() override;

    // As just built (after its link's reset): not connected, the next patch
    // download quiet; calls posted before are dropped.
    void reset();

    // Step::requestGlobalSettings: a bulk download of the unit's global
    // settings, sent only once the unit has reported ready.
    void requestGlobalSettings();
    void queryDeviceReady();

    bool isConnected() const noexcept { return connected; }
    // -1 disconnected, 0 firmware-update mode, 1 normal mode.
    int getDeviceMode() const noexcept { return deviceMode; }

    //==============================================================================
    void deviceConnected() override;
    void deviceDisconnected() override;
    void deviceStateChanged (int mode) override;
    void deviceReady (bool ready) override;
    void globalSettingsRequested() override;
    // The end of one of the road's own transfers (the DSP resources, the
    // global settings, a single patch download); the data link runs it when
    // no job's starter owns the end, before the patch requests' step and the
    // listeners.
    void transferEnded (TRANSMISSION_TYPE type, TRANSMISSION_STATE state);
    void currentPresetNumberChanged (short index) override;
    // A give-up ends the job it belongs to at once, as the job's own end
    // would; a patch upload given up is read back from the unit.
    void requestGivenUp (int command) override;
    // The shell has handled a give-up: a patch upload given up is read back,
    // with no progress of its own, as the end of the job the user has been
    // told of. False when the give-up was that read-back's: the job's end
    // was told already, and it is not told again.
    bool giveUpHandled();
    // An IR upload job stopped at a file it could not use: the job ends, the
    // IR windows close and the names are read back when an earlier IR reached
    // the unit (which frees its screen). The caller tells the user.
    void irFileUnusable (bool pairSent);
    // The user closed the IR dialogs while their job ran: nothing more of it
    // is sent, and the names are read back when an earlier IR reached the
    // unit. The caller frees the unit's screen.
    void irUploadCancelled (bool pairSent);

private:
    void tellPresetEdited (bool edited);

    MIDIMSGProcess& engine;
    DeviceDataLink& link;
    DeviceStores& stores;
    Shell& shell;
    bool connected = false;
    int deviceMode = -1;
    bool disconnecting = false;
    // Moved on by a reset: calls posted before it are dropped.
    int postGeneration = 0;
    int pendingReadBack = -1;
    // The read-back after a give-up, as the engine counted it when it
    // started (none: -1); a give-up while no other transfer has started
    // since is its own.
    int readBackTransfer = -1;
    bool readBackGivenUp = false;
    // Posted calls hold the road weakly, so none reaches a road that is gone.
    JUCE_DECLARE_WEAK_REFERENCEABLE (ConnectionRoad)
    JUCE_DECLARE_NON_COPYABLE (ConnectionRoad)
};
