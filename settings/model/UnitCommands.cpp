/*
 * Sends the unit's commands through the engine; for a reload or a read-back of names, it also
 * starts the link's readers and tells the listeners.
 */
#include "settings/model/UnitCommands.h"

UnitCommands::UnitCommands (MIDIMSGProcess& e, DeviceDataLink& l) : engine (e), link (l) {}

void UnitCommands::requestGlobalSettings()
{
    engine.setDeviceScreenLocked (1, false);
    engine.send (Request::raw (CMD_GLOBAL_BLOCK));
}

void UnitCommands::requestDspUsage (int slot)
{
    // A negative slot sends nothing.
    if (slot >= 0)
        engine.send (Request::raw (CMD_DSP_USAGE, SysEx::idx4 (slot)));
}

void UnitCommands::acknowledgeOverload() { engine.send (Request::nibble (CMD_DSP_OVERLOAD, {0, 2})); }

void UnitCommands::enterUpdateMode()
{
    engine.send (Request::nibble (CMD_ENTER_UPDATE_MODE, {}));
    // The close event fires only after the update-mode message has been handed to the engine.
    engine.getManager().fsm().fireEvent (MIDIUSBFsm::EVENT_CLOSE);
}

void UnitCommands::reloadDeviceData()
{
    engine.setDeviceLocked (LockState::unlocked);
    link.readOut.start();
    engine.broadcast<&MIDIListener::presetEdited> (true);
}

bool UnitCommands::readBackNames (const juce::Array<short>& patches)
{
    if (!link.patchReports.startPartialNameRead (patches))
        return false;
    // Progress runs from 0 to the last index, so three patches give 0 of 2. Nothing is broadcast
    // when the partial read does not start.
    engine.broadcast<&MIDIListener::transferProgress> ((short)0, (short)(patches.size() - 1));
    return true;
}
