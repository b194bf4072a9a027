#pragma once

#include "device/reports/DeviceDataLink.h"

// The editor screen's requests of the unit that are no edit of a patch: the
// global settings for the settings window, the DSP load of a chain slot, the
// answer to an overload report, the firmware-update mode, the restart of the
// read-out and the names of imported patches read back. Each knows its
// command and payload; the screen only decides when. Message thread only.
class UnitCommands
{
public:
    UnitCommands (MIDIMSGProcess& engine, DeviceDataLink& link);

    // Holds the unit's screen (without remembering it) and asks for the
    // global settings block; its arrival raises globalSettingsLoaded.
    void requestGlobalSettings();
    // Asks for the DSP usage of a chain slot; nothing for a slot below 0.
    void requestDspUsage (int slot);
    // The user confirmed an overload report.
    void acknowledgeOverload();
    // The unit restarts in its update mode: the ports close.
    void enterUpdateMode();
    // The whole read-out again, as after a connection: the unit's lock is
    // forgotten, its screen held and every view told presetEdited (true).
    void reloadDeviceData();
    // Reads back the names of patches an import wrote, with the transfer's
    // progress; false, nothing sent, for an empty list or a non-patch.
    bool readBackNames (const juce::Array<short>& patches);

private:
    MIDIMSGProcess& engine;
    DeviceDataLink& link;
};
