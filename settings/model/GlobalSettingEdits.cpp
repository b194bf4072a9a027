/*
 * Edits the unit's general and MIDI settings. Each edit stores its field in the record and then
 * sends one command. Footswitch functions go through setEntry with an entry index. setFootswitch1
 * takes that entry from the control-jack mode already in the record, so the mode has to be set
 * first for the right entry to be chosen.
 */
#include "settings/model/GlobalSettingEdits.h"

GlobalSettingEdits::GlobalSettingEdits (MIDIMSGProcess& e, GlobalRecord& r) : engine (e), record (r) {}

int GlobalSettingEdits::value (GlobalSetting setting, int entry) const
{
    return record.get (GlobalSettingTable::row (setting).field.at (entry));
}

void GlobalSettingEdits::set (GlobalSetting setting, int v)
{
    const auto& row = GlobalSettingTable::row (setting);
    // A row with any other payload asserts in a debug build and is ignored otherwise.
    jassert (row.payload == GlobalSettingRow::Payload::word);
    if (row.payload != GlobalSettingRow::Payload::word)
        return;
    record.set (row.field, v);
    engine.send (GlobalCommands::setting (setting, v));
}

int GlobalSettingEdits::footswitchEntry (int controlJackMode)
{
    return controlJackMode == 1 || controlJackMode == 2 ? controlJackMode - 1 : -1;
}

void GlobalSettingEdits::setFootswitch1 (int function)
{
    const int entry = footswitchEntry (value (GlobalSetting::controlJackMode));
    if (entry >= 0)
        setEntry (GlobalSetting::fs1Function, entry, function);
}

void GlobalSettingEdits::setFootswitch2 (int function) { setEntry (GlobalSetting::fs2Function, 1, function); }

void GlobalSettingEdits::setEntry (GlobalSetting setting, int entry, int v)
{
    record.set (GlobalSettingTable::row (setting).field.at (entry), v);
    engine.send (GlobalCommands::setting (setting, v, entry));
}
