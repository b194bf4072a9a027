#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/reports/GlobalReports.h"

// The settings pages' edits of the unit's general and MIDI settings: each
// writes its field of the global record and sends one command, built from
// the setting's row. Beside UnitCommands, which asks for the settings.
// Message thread only.
class GlobalSettingEdits
{
public:
    GlobalSettingEdits (MIDIMSGProcess& engine, GlobalRecord& record);

    // The record's value of a plain setting, or of one entry of a footswitch.
    int value (GlobalSetting setting, int entry = 0) const;
    // A plain setting (not a footswitch function): stored, then sent.
    void set (GlobalSetting setting, int value);
    // Footswitch 1's function in the control-jack mode the record holds: the
    // entry of that mode ("Single FS" 0, "Dual FS" 1). In "EXP" mode, where
    // the footswitches have no function, nothing is stored or sent.
    void setFootswitch1 (int function);
    // Footswitch 2's function, which only "Dual FS" has (entry 1).
    void setFootswitch2 (int function);

    // The footswitch entry of a control-jack mode, -1 for "EXP" or a value
    // the unit has no mode for.
    static int footswitchEntry (int controlJackMode);

private:
    void setEntry (GlobalSetting setting, int entry, int value);

    MIDIMSGProcess& engine;
    GlobalRecord& record;
};
