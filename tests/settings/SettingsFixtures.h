#pragma once

#include "settings/model/GlobalSettingEdits.h"
#include "simunit/DataLinkRig.h"
#include "simunit/UnitCodes.h"
#include "support/Hex.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace settingstest
{
// A connected unit whose general and MIDI settings the host's record and
// the unit's model hold alike: all zero unless a test sets them.
struct SettingsRig : simunit::DataLinkRig
{
    SettingsRig()
    {
        connectQuietly();
        for (auto& [code, value] : model.globalValues)
            value = 0;
        for (auto& [code, table] : model.globalTables)
            std::fill (table.begin(), table.end(), (std::int16_t)0);
        globals.getGlobalRecord() = GlobalRecord();
        unit.clearLog();
    }

    GlobalRecord& record() { return globals.getGlobalRecord(); }
    int field (GlobalSetting setting, int entry = 0)
    {
        return record().get (GlobalSettingTable::row (setting).field.at (entry));
    }
    // The host and the unit hold a value.
    void hold (GlobalSetting setting, int value, int entry = 0)
    {
        const auto& row = GlobalSettingTable::row (setting);
        record().set (row.field.at (entry), value);
        if (row.payload == GlobalSettingRow::Payload::word)
            model.globalValues[row.command] = (std::int16_t)value;
        else
            model.globalTables.at (row.command).at ((size_t)entry) = (std::int16_t)value;
    }
    // The unit changes a setting itself and reports it.
    void report (GlobalSetting setting, int value, int entry = 0)
    {
        const auto& row = GlobalSettingTable::row (setting);
        if (row.payload == GlobalSettingRow::Payload::word)
        {
            model.globalValues[row.command] = (std::int16_t)value;
            modelUnit.sendGlobalSetting (row.command);
        }
        else
        {
            model.globalTables.at (row.command).at ((size_t)entry) = (std::int16_t)value;
            modelUnit.sendGlobalTableEntry (row.command, entry);
        }
        deliver();
    }

    // Every frame the unit received, as "command: payload" lines.
    juce::StringArray received() const
    {
        juce::StringArray lines;
        for (const auto& r : unit.receivedFrames())
            lines.add (testsupport::hexCode (r.frame.command).toUpperCase() + ": " +
                       testsupport::hexBytes (r.frame.payload, " "));
        return lines;
    }
};
} // namespace settingstest
