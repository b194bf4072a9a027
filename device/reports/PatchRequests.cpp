#include "device/reports/PatchRequests.h"

PatchRequests::PatchRequests (MIDIMSGProcess& e, PresetManager& p) : engine (e), presets (p) {}

bool PatchRequests::requestPatchDownload (int patch)
{
    if (!presets.setRequestedPatch (patch))
        return false;
    engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DATA, true);
    engine.sendRequest (CMD_PATCH_DATA, SysEx::idx4 (patch));
    return true;
}

bool PatchRequests::selectPatch (int patch)
{
    if (!PresetManager::isValidPatch (patch))
        return false;
    engine.callListeners ([] (MIDIListener& l) { l.presetWillChange(); });
    presets.makeCurrent (patch);
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, patch);
    engine.getManager().sendSysEx (CMD_CURRENT_PATCH, payload);
    if (presets.getPatch (patch).isDataLoaded())
        engine.callListeners ([] (MIDIListener& l) { l.currentPresetUpdated(); });
    else
        requestPatchDownload (patch);
    return true;
}
