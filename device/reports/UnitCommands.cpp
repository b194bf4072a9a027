#include "device/reports/UnitCommands.h"

#include "device/engine/ConnectionCommands.h"

UnitCommands::UnitCommands (MIDIMSGProcess& e, DeviceDataLink& l) : engine (e), link (l) {}

void UnitCommands::requestGlobalSettings()
{
    engine.setDeviceScreenLocked (1, false);
    engine.send (GlobalCommands::askGlobalBlock());
}

void UnitCommands::requestDspUsage (int slot)
{
    if (slot >= 0)
        engine.send (UnitEventCommands::askDspUsage (slot));
}

void UnitCommands::acknowledgeOverload() { engine.send (UnitEventCommands::acknowledgeOverload()); }

void UnitCommands::enterUpdateMode()
{
    engine.send (ConnectionCommands::enterUpdateMode());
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
    engine.broadcast<&MIDIListener::transferProgress> ((short)0, (short)(patches.size() - 1));
    return true;
}
