/*
 * Holds the single table of global setting rows and looks rows up. Each row ties a GlobalSetting
 * to its record field, command code, payload shape and listener. GlobalReports walks every row to
 * register its handlers, and GlobalCommands reads one row to build an edit. row indexes the array
 * by the enum's value, so the table's order must follow GlobalSetting exactly. A row out of place
 * would send or decode the wrong code for a setting.
 */
#include "device/reports/GlobalSettingTable.h"

namespace
{
using S = GlobalSetting;
using R = GlobalRecord;
constexpr auto word = GlobalSettingRow::Payload::word;
constexpr auto entryAndWord = GlobalSettingRow::Payload::entryAndWord;
// general rows are told through globalGeneralSettingValueChanged and midi rows through
// MIDIListener_MIDIValueChanged.
constexpr auto general = GlobalSettingRow::Listener::general;
constexpr auto midi = GlobalSettingRow::Listener::midi;

// In the order of GlobalSetting.
const std::array<GlobalSettingRow, GlobalSettingTable::numSettings> table{{
    {S::inputAType, R::inputAType, CMD_GLOBAL_INPUT_A_TYPE, word, general},
    {S::inputBType, R::inputBType, CMD_GLOBAL_INPUT_B_TYPE, word, general},
    {S::outputLevel, R::outputLevel, CMD_GLOBAL_OUTPUT_LEVEL, word, general},
    {S::out1Mode, R::out1Mode, CMD_GLOBAL_OUT1_MODE, word, general},
    {S::out2Mode, R::out2Mode, CMD_GLOBAL_OUT2_MODE, word, general},
    {S::bypassMode, R::bypassMode, CMD_GLOBAL_BYPASS_MODE, word, general},
    {S::level1, R::level1, CMD_GLOBAL_LEVEL_1, word, general},
    {S::level2, R::level2, CMD_GLOBAL_LEVEL_2, word, general},
    {S::level3, R::level3, CMD_GLOBAL_LEVEL_3, word, general},
    {S::level4, R::level4, CMD_GLOBAL_LEVEL_4, word, general},
    {S::level5, R::level5, CMD_GLOBAL_LEVEL_5, word, general},
    {S::usbOut1, R::usbOut1, CMD_GLOBAL_USB_OUT_1, word, general},
    {S::usbOut2, R::usbOut2, CMD_GLOBAL_USB_OUT_2, word, general},
    {S::playMode, R::playMode, CMD_GLOBAL_PLAY_MODE, word, general},
    {S::controlJackMode, R::controlJackMode, CMD_GLOBAL_CTRL_JACK_MODE, word, general},
    {S::fs1Function, R::fs1Function, CMD_GLOBAL_FS1_FUNCTION, entryAndWord, general},
    {S::fs2Function, R::fs2Function, CMD_GLOBAL_FS2_FUNCTION, entryAndWord, general},
    {S::initialWaitMode, R::initialWaitMode, CMD_GLOBAL_INITIAL_WAIT, word, general},
    {S::generalSwitch, R::generalSwitch, CMD_GLOBAL_5700, word, general},
    {S::midiSyncSource, R::midiSyncSource, CMD_MIDI_SYNC_SOURCE, word, midi},
    {S::midiInSource, R::midiInSource, CMD_MIDI_IN_SOURCE, word, midi},
    {S::midiChannel1, R::midiChannel1, CMD_MIDI_CHANNEL_1, word, midi},
    {S::midiChannel2, R::midiChannel2, CMD_MIDI_CHANNEL_2, word, midi},
    {S::midiChannel3, R::midiChannel3, CMD_MIDI_CHANNEL_3, word, midi},
    {S::midiChannel4, R::midiChannel4, CMD_MIDI_CHANNEL_4, word, midi},
    {S::midiSwitch1, R::midiSwitch1, CMD_MIDI_SWITCH_1, word, midi},
    {S::midiSwitch2, R::midiSwitch2, CMD_MIDI_SWITCH_2, word, midi},
}};
} // namespace

// Gives the whole array, which GlobalReports walks once at construction.
const std::array<GlobalSettingRow, GlobalSettingTable::numSettings>& GlobalSettingTable::rows() { return table; }

// setting must be one of the enum's values, since its number is the array index: fs1Function is
// 15, whose row has the entryAndWord payload.
const GlobalSettingRow& GlobalSettingTable::row (GlobalSetting setting) { return table[(size_t)setting]; }
