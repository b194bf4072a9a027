#pragma once

#include "device/protocol/CommandCodes.h"
#include "device/records/GlobalRecord.h"

#include <array>

// The global settings the host edits and the unit reports (the settings
// window's General and MIDI pages), one row each. The same row decodes the
// unit's report (GlobalReports) and builds the host's edit (GlobalCommands),
// so a setting's field, code and payload are written down once.
enum class GlobalSetting
{
    inputAType,
    inputBType,
    outputLevel,
    out1Mode,
    out2Mode,
    bypassMode,
    level1,
    level2,
    level3,
    level4,
    level5,
    usbOut1,
    usbOut2,
    playMode,
    controlJackMode,
    fs1Function,
    fs2Function,
    initialWaitMode,
    generalSwitch,
    midiSyncSource,
    midiInSource,
    midiChannel1,
    midiChannel2,
    midiChannel3,
    midiChannel4,
    midiSwitch1,
    midiSwitch2
};

struct GlobalSettingRow
{
    enum class Payload
    {
        // The value as a signed 16-bit word, most significant byte first.
        word,
        // The entry of an indexed field, then its value, both 16-bit words.
        entryAndWord
    };
    // Who hears the unit's report of it.
    enum class Listener
    {
        general,
        midi
    };

    GlobalSetting setting;
    RecordField field;
    CommandCode command;
    Payload payload;
    Listener listener;
};

namespace GlobalSettingTable
{
constexpr int numSettings = 27;
const std::array<GlobalSettingRow, numSettings>& rows();
const GlobalSettingRow& row (GlobalSetting setting);
} // namespace GlobalSettingTable
