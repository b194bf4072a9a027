/*
 * Checks, as gtest expectations, that what the program's stores hold after a read-out equals the
 * UnitModel the simulated unit served. expectNamesMatch walks template names, style names, patches
 * and IR names over fixed counts and compares raw bytes. expectGlobalsMatch pairs each global
 * command code with its record field, then checks single values, tables, EQ words and the current
 * patch. Each mismatch is tagged with its index or code, so one call reports every difference and
 * not just the first.
 */
#pragma once

#include "device/reports/ReportGroup.h"
#include "simunit/UnitModel.h"

#include <gtest/gtest.h>

namespace simunit
{
// Every name and style the read-out brings equals the unit's, byte for byte.
inline void expectNamesMatch (const DeviceStores& stores, const UnitModel& m)
{
    // Copies n bytes into a vector, so EXPECT_EQ compares byte for byte and prints both sides on a
    // mismatch.
    auto bytesOf = [] (const std::uint8_t* p, int n) { return std::vector<std::uint8_t> (p, p + n); };
    // Ten template names of 12 bytes, each found through the names table by index.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (bytesOf (stores.globals.getTemplateNames().textBytes (TemplateNameTable::names.at (i)), 12),
                   m.templateNames[(size_t)i])
            << "template " << i;
    // Sixty style names of 10 bytes each.
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ (bytesOf (stores.presets.findStyle (i)->data(), 10), m.styleNames[(size_t)i]) << "style " << i;
    // Three hundred patches, each checked for its style value and its 16-byte name.
    for (int p = 0; p < 300; ++p)
    {
        const auto& patch = stores.presets.getPatch (p);
        EXPECT_EQ (patch.get (PatchRecord::style), m.patches[(size_t)p].style) << "patch " << p;
        EXPECT_EQ (bytesOf (patch.textBytes (PatchRecord::name), 16), m.patches[(size_t)p].name) << "patch " << p;
    }
    // IR entry e is read from slot 30 + e, so entry 0 is in slot 30 and entry 49 in slot 79, each
    // name 32 bytes.
    for (int e = 0; e < 50; ++e)
        EXPECT_EQ (bytesOf (stores.irs.findSlot (30 + e)->data(), 32), m.irNames[(size_t)e]) << "IR entry " << e;
}

// Every value a global-settings download carries, by the record's names:
// settings, table entries, EQ values and the current patch.
inline void expectGlobalsMatch (const GlobalRecord& g, const UnitModel& m)
{
    const std::pair<CommandCode, RecordField> singles[] = {
        {CMD_GLOBAL_INPUT_A_TYPE, GlobalRecord::inputAType},
        {CMD_GLOBAL_INPUT_B_TYPE, GlobalRecord::inputBType},
        {CMD_GLOBAL_OUTPUT_LEVEL, GlobalRecord::outputLevel},
        {CMD_GLOBAL_OUT1_MODE, GlobalRecord::out1Mode},
        {CMD_GLOBAL_OUT2_MODE, GlobalRecord::out2Mode},
        {CMD_GLOBAL_BYPASS_MODE, GlobalRecord::bypassMode},
        {CMD_GLOBAL_LEVEL_1, GlobalRecord::level1},
        {CMD_GLOBAL_LEVEL_2, GlobalRecord::level2},
        {CMD_GLOBAL_LEVEL_3, GlobalRecord::level3},
        {CMD_GLOBAL_LEVEL_4, GlobalRecord::level4},
        {CMD_GLOBAL_LEVEL_5, GlobalRecord::level5},
        {CMD_GLOBAL_USB_OUT_1, GlobalRecord::usbOut1},
        {CMD_GLOBAL_USB_OUT_2, GlobalRecord::usbOut2},
        {CMD_GLOBAL_PLAY_MODE, GlobalRecord::playMode},
        {CMD_GLOBAL_CTRL_JACK_MODE, GlobalRecord::controlJackMode},
        {CMD_GLOBAL_0F00, GlobalRecord::globalValue0F00},
        {CMD_GLOBAL_1100, GlobalRecord::globalValue1100},
        {CMD_GLOBAL_1200, GlobalRecord::globalValue1200},
        {CMD_GLOBAL_INITIAL_WAIT, GlobalRecord::initialWaitMode},
        {CMD_MIDI_SYNC_SOURCE, GlobalRecord::midiSyncSource},
        {CMD_GLOBAL_EQ_SWITCH, GlobalRecord::globalEQSwitch},
        {CMD_GLOBAL_1800, GlobalRecord::globalValue1800},
        {CMD_GLOBAL_1900, GlobalRecord::globalValue1900},
        {CMD_GLOBAL_1A00, GlobalRecord::globalValue1A00},
        {CMD_GLOBAL_1B00, GlobalRecord::globalValue1B00},
        {CMD_GLOBAL_1C00, GlobalRecord::globalValue1C00},
        {CMD_GLOBAL_1D00, GlobalRecord::globalValue1D00},
        {CMD_GLOBAL_1E00, GlobalRecord::globalValue1E00},
        {CMD_GLOBAL_1F00, GlobalRecord::globalValue1F00},
        {CMD_GLOBAL_2000, GlobalRecord::globalValue2000},
        {CMD_GLOBAL_2100, GlobalRecord::globalValue2100},
        {CMD_GLOBAL_2200, GlobalRecord::globalValue2200},
        {CMD_MIDI_IN_SOURCE, GlobalRecord::midiInSource},
        {CMD_MIDI_CHANNEL_1, GlobalRecord::midiChannel1},
        {CMD_MIDI_CHANNEL_2, GlobalRecord::midiChannel2},
        {CMD_MIDI_CHANNEL_3, GlobalRecord::midiChannel3},
        {CMD_MIDI_CHANNEL_4, GlobalRecord::midiChannel4},
        {CMD_MIDI_SWITCH_1, GlobalRecord::midiSwitch1},
        {CMD_MIDI_SWITCH_2, GlobalRecord::midiSwitch2},
        {CMD_GLOBAL_5700, GlobalRecord::generalSwitch},
    };
    // Stops this function when the counts differ, for example if the model gains a single code
    // with no row here; only the counts are compared, not the codes themselves.
    ASSERT_EQ (std::size (singles), UnitModel::singleGlobalCodes().size());
    for (const auto& [code, field] : singles)
        EXPECT_EQ (g.get (field), m.globalValues.at (code)) << std::hex << code;

    const std::pair<CommandCode, RecordField> tables[] = {
        {CMD_GLOBAL_FS1_FUNCTION, GlobalRecord::fs1Function},   {CMD_GLOBAL_FS2_FUNCTION, GlobalRecord::fs2Function},
        {CMD_GLOBAL_TABLE_1A00, GlobalRecord::globalTable1A00}, {CMD_GLOBAL_TABLE_1B00, GlobalRecord::globalTable1B00},
        {CMD_GLOBAL_TABLE_1C00, GlobalRecord::globalTable1C00}, {CMD_GLOBAL_TABLE_1D00, GlobalRecord::globalTable1D00},
        {CMD_GLOBAL_TABLE_1E00, GlobalRecord::globalTable1E00}, {CMD_GLOBAL_TABLE_1F00, GlobalRecord::globalTable1F00},
    };
    for (const auto& [code, field] : tables)
    {
        const auto& values = m.globalTables.at (code);
        // The model sets the number of entries; field.at(i) picks the record's i-th entry of that
        // table.
        for (int i = 0; i < (int)values.size(); ++i)
            EXPECT_EQ (g.get (field.at (i)), values[(size_t)i]) << std::hex << code << std::dec << " entry " << i;
    }

    for (int i = 0; i < (int)m.eqWords.size(); ++i)
        EXPECT_EQ ((std::uint32_t)g.get (GlobalRecord::globalEQParam.at (i)), m.eqWords[(size_t)i]) << "EQ " << i;
    EXPECT_EQ (g.get (GlobalRecord::currentPatch), m.currentPatch);
}
} // namespace simunit
