/*
 * Thin wrappers that either send the editor's unit-level requests through the engine or hand them
 * to the read-out and patch reports of the data link.
 */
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
    // A negative slot sends nothing.
    if (slot >= 0)
        engine.send (UnitEventCommands::askDspUsage (slot));
}

void UnitCommands::acknowledgeOverload() { engine.send (UnitEventCommands::acknowledgeOverload()); }

void UnitCommands::enterUpdateMode()
{
    engine.send (ConnectionCommands::enterUpdateMode());
    // The close event fires right after the command is sent, without waiting for a reply.
    engine.getManager().fsm().fireEvent (MIDIUSBFsm::EVENT_CLOSE);
}

void UnitCommands::reloadDeviceData() { link.readOut.reload(); }

bool UnitCommands::readBackNames (const juce::Array<short>& patches)
{
    return link.patchReports.startPartialNameRead (patches);
}
