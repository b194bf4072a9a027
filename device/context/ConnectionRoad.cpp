#include "device/context/ConnectionRoad.h"

#include "device/engine/ConnectionCommands.h"
#include "device/transfers/TransferCommands.h"

ConnectionRoad::ConnectionRoad (MIDIMSGProcess& e, DeviceDataLink& l, Shell& s)
    : engine (e), link (l), stores (l.stores), shell (s)
{
    engine.addListener (this);
    link.setRoadTransferStep ([this] (TRANSMISSION_TYPE type, TRANSMISSION_STATE state)
                              { transferEnded (type, state); });
    // The first patch download of a run only brings the current patch up to
    // date; its stored record stays unloaded.
    link.requests.markNextDownloadQuiet();
}

void ConnectionRoad::reset()
{
    connected = false;
    deviceMode = -1;
    disconnecting = false;
    pendingReadBack = -1;
    readBackTransfer = -1;
    readBackGivenUp = false;
    ++postGeneration;
    link.requests.markNextDownloadQuiet();
}

ConnectionRoad::~ConnectionRoad()
{
    link.setRoadTransferStep (nullptr);
    engine.removeListener (this);
}

//==============================================================================
void ConnectionRoad::deviceConnected()
{
    if (connected)
        return;
    connected = true;
    shell.showConnectedScreen();
}

void ConnectionRoad::deviceStateChanged (int mode)
{
    deviceConnected();
    deviceMode = mode;
    if (mode == 1)
    {
        shell.setUpdateButtonHidden (true);
        queryDeviceReady();
    }
    else if (mode == 0)
    {
        shell.setUpdateButtonHidden (false);
        shell.post (Step::updateModeEntered);
    }
}

// Repeated until answered, and given up, like every other request.
void ConnectionRoad::queryDeviceReady() { engine.send (ConnectionCommands::queryReady()); }

void ConnectionRoad::deviceReady (bool ready)
{
    engine.getManager().openSendGate();
    if (!ready)
        return;
    if (deviceMode != 1)
    {
        shell.post (Step::readyInUpdateMode);
        return;
    }
    shell.showReadOutScreens();
    link.readOut.start();
}

void ConnectionRoad::globalSettingsRequested() { shell.post (Step::requestGlobalSettings); }

void ConnectionRoad::requestGlobalSettings()
{
    engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_GLOBAL_SETTINGS, true);
    // Not repeated; an answer that never comes is still given up.
    engine.send (TransferCommands::askGlobalData());
}

//==============================================================================
void ConnectionRoad::transferEnded (TRANSMISSION_TYPE type, TRANSMISSION_STATE)
{
    // The road's own transfers; a job's end is its starter's.
    switch (type)
    {
    case TRANSMISSION_PATCH_DATA:
        // PatchRequests marks the record the download filled and refreshes
        // the edit buffer and its edit state (its step follows this one).
        readBackTransfer = -1;
        shell.closeTransferWindow();
        shell.post (Step::presetsLoaded);
        engine.setTransmissionStateValue (TRANSMISSION_IDLE);
        break;

    case TRANSMISSION_GLOBAL_SETTINGS:
    {
        // A number the unit reports outside 0..299 leaves the current patch.
        auto& presets = stores.presets;
        presets.setCurrentPatch (stores.globals.getGlobalRecord().get (GlobalRecord::currentPatch));
        link.requests.requestPatchDownload (presets.getCurrentPatch());
        break;
    }

    case TRANSMISSION_PATCH_DSP_RESOURCES:
        globalSettingsRequested();
        break;

    default:
        break;
    }
}

void ConnectionRoad::irFileUnusable (bool pairSent)
{
    const bool locked = engine.screenLocked();
    engine.clearPendingTransfers();
    shell.closeTransferWindow();
    shell.closeOpenWindows();
    if (pairSent)
        link.readOut.startIRNamesOnly();
    else if (locked)
        engine.setDeviceScreenLocked (0, true);
}

void ConnectionRoad::irUploadCancelled (bool pairSent)
{
    // The announcement of the pair in flight is not repeated either.
    engine.stopTimer (MIDIMSGProcess::TIMER_REQUEST_RESEND);
    engine.clearPendingTransfers();
    shell.closeTransferWindow();
    if (pairSent)
        link.readOut.startIRNamesOnly();
}

//==============================================================================
void ConnectionRoad::currentPresetNumberChanged (short index)
{
    if (link.jobs.uploadBatchActive() || !PresetManager::isValidPatch (index))
        return;
    shell.closeOpenWindows();
    auto& presets = stores.presets;
    if (index != presets.getCurrentPatch())
        tellPresetEdited (false);
    presets.makeCurrent (index);
    link.requests.requestPatchDownload (index);
}

void ConnectionRoad::requestGivenUp (int command)
{
    const int readBack = link.bulk.takeFailedUploadTarget();
    readBackGivenUp = std::exchange (readBackTransfer, -1) == engine.transfersStarted();
    if (!connected)
        return;
    if (engine.transmissionType() == TRANSMISSION_PATCH_DATA)
        link.requests.forgetPendingDownload();
    if (engine.screenLocked())
        engine.setDeviceScreenLocked (0, true);
    engine.clearPendingTransfers();
    // A shell that ends give-ups itself closes the progress window in that
    // turn, as it tells the user.
    if (!shell.endsGiveUpsItself())
        shell.closeTransferWindow();
    // The unit may hold the whole patch although its last acknowledgement
    // was lost: the mirror shows what it really holds. Read once the shell
    // has handled the give-up, as its time-out empties the pending transfers.
    pendingReadBack = readBack;
    if (readBack >= 0 && !shell.endsGiveUpsItself())
        engine.post (
            [road = juce::WeakReference<ConnectionRoad> (this), generation = postGeneration]
            {
                if (road != nullptr && road->postGeneration == generation)
                    road->giveUpHandled();
            });
}

bool ConnectionRoad::giveUpHandled()
{
    const int patch = std::exchange (pendingReadBack, -1);
    if (patch >= 0 && connected && link.requests.requestPatchDownload (patch, false))
        readBackTransfer = engine.transfersStarted();
    return !std::exchange (readBackGivenUp, false);
}

void ConnectionRoad::deviceDisconnected()
{
    // Closing the ports tells every listener again, this one included.
    if (disconnecting)
        return;
    const juce::ScopedValueSetter<bool> guard (disconnecting, true);

    // Read first: closing the windows and the engine's clean-up empty the jobs.
    const auto cut = link.jobs.cutShortBatch();
    connected = false;
    pendingReadBack = -1;
    readBackTransfer = -1;
    readBackGivenUp = false;
    link.requests.markNextDownloadQuiet();
    deviceMode = -1;
    shell.showDisconnected();
    engine.handleDeviceDisconnected();
    if (cut)
        shell.uploadCutShort (*cut);
}

void ConnectionRoad::tellPresetEdited (bool edited) { engine.raise<&MIDIListener::presetEdited> (edited); }
