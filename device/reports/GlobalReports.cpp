/*
 * Decodes the unit's global reports into the global record, tells the listeners that show each
 * one, and builds the host's global commands. The constructor registers a handler for every
 * settings-table row, for both local tables, and for the EQ, block, device-info and current-patch
 * codes, each one gated until after the handshake. The EQ read is a chain: requestEQ stores the
 * reply it waits for, and each matching reply asks for the next, values 0..30 and then the switch.
 * A current-patch report either posts a listener call or asks for a patch download.
 */
#include "device/reports/GlobalReports.h"

namespace
{
// Picks the listener call that tell makes; tellNobody makes none, so the local tables' reports
// only update the record.
enum Tell
{
    tellNobody,
    tellGeneral,
    tellMidi,
    tellEqSwitch
};

struct Setting
{
    CommandCode command;
    RecordField field;
    Tell tell;
};

// Reports no page shows, one 16-bit value each; the pages' settings are
// the rows of GlobalSettingTable.
const Setting singleSettings[] = {
    {CMD_GLOBAL_0F00, GlobalRecord::globalValue0F00, tellNobody},
    {CMD_GLOBAL_1100, GlobalRecord::globalValue1100, tellNobody},
    {CMD_GLOBAL_1200, GlobalRecord::globalValue1200, tellNobody},
    {CMD_GLOBAL_1800, GlobalRecord::globalValue1800, tellNobody},
    {CMD_GLOBAL_1900, GlobalRecord::globalValue1900, tellNobody},
    {CMD_GLOBAL_1A00, GlobalRecord::globalValue1A00, tellNobody},
    {CMD_GLOBAL_1B00, GlobalRecord::globalValue1B00, tellNobody},
    {CMD_GLOBAL_1C00, GlobalRecord::globalValue1C00, tellNobody},
    {CMD_GLOBAL_1D00, GlobalRecord::globalValue1D00, tellNobody},
    {CMD_GLOBAL_1E00, GlobalRecord::globalValue1E00, tellNobody},
    {CMD_GLOBAL_1F00, GlobalRecord::globalValue1F00, tellNobody},
    {CMD_GLOBAL_2000, GlobalRecord::globalValue2000, tellNobody},
    {CMD_GLOBAL_2100, GlobalRecord::globalValue2100, tellNobody},
    {CMD_GLOBAL_2200, GlobalRecord::globalValue2200, tellNobody},
};

// An index, then a 16-bit value for that entry.
const Setting indexedSettings[] = {
    {CMD_GLOBAL_TABLE_1A00, GlobalRecord::globalTable1A00, tellNobody},
    {CMD_GLOBAL_TABLE_1B00, GlobalRecord::globalTable1B00, tellNobody},
    {CMD_GLOBAL_TABLE_1C00, GlobalRecord::globalTable1C00, tellNobody},
    {CMD_GLOBAL_TABLE_1D00, GlobalRecord::globalTable1D00, tellNobody},
    {CMD_GLOBAL_TABLE_1E00, GlobalRecord::globalTable1E00, tellNobody},
    {CMD_GLOBAL_TABLE_1F00, GlobalRecord::globalTable1F00, tellNobody},
};

// No handler here runs before the handshake.
constexpr auto afterHandshake = MIDIMSGProcess::HandlerGate::afterHandshake;
} // namespace

Request GlobalCommands::eqValue (int index, float value)
{
    // The payload is a leading 0 byte, then the index cut to 8 bits, then the float appended by
    // appendF32.
    SysEx::Bytes payload{0x00, (juce::uint8)index};
    SysEx::appendF32 (payload, value);
    return Request::nibble (CMD_GLOBAL_EQ_VALUE, std::move (payload));
}

Request GlobalCommands::eqSwitch (bool on)
{
    return Request::nibble (CMD_GLOBAL_EQ_SWITCH, {0x00, (juce::uint8) (on ? 1 : 0)});
}

Request GlobalCommands::eqReset() { return Request::nibble (CMD_GLOBAL_EQ_RESET, {}); }

GlobalReports::GlobalReports (MIDIMSGProcess& e, DeviceStores& s, PatchRequests& r)
    : ReportGroup (e), stores (s), requests (r)
{
    for (const auto& row : GlobalSettingTable::rows())
    {
        // The row's listener picks the tell; only entryAndWord rows read an entry before their
        // value.
        const Setting s{row.command, row.field,
                        row.listener == GlobalSettingRow::Listener::midi ? tellMidi : tellGeneral};
        const bool indexed = row.payload == GlobalSettingRow::Payload::entryAndWord;
        handle ({s.command}, afterHandshake,
                [this, s, indexed] (const SysEx::FrameView& f) { handleSetting (f, s.field, s.tell, indexed); });
    }
    for (const auto& s : singleSettings)
        handle ({s.command}, afterHandshake,
                [this, s] (const SysEx::FrameView& f) { handleSetting (f, s.field, s.tell, false); });
    for (const auto& s : indexedSettings)
        handle ({s.command}, afterHandshake,
                [this, s] (const SysEx::FrameView& f) { handleSetting (f, s.field, s.tell, true); });

    handle ({CMD_GLOBAL_EQ_SWITCH}, afterHandshake, [this] (const SysEx::FrameView& f) { handleEQSwitch (f); });
    handle ({CMD_GLOBAL_EQ_VALUE}, afterHandshake, [this] (const SysEx::FrameView& f) { handleEQValue (f); });
    // An EQ reset report starts the read chain again from value 0.
    handle ({CMD_GLOBAL_EQ_RESET}, afterHandshake, [this] (const SysEx::FrameView&) { requestEQ (0); });
    handle ({CMD_GLOBAL_BLOCK}, afterHandshake, [this] (const SysEx::FrameView& f) { handleBlock (f); });
    handle ({CMD_DEVICE_INFO_TEXT}, afterHandshake, [this] (const SysEx::FrameView& f) { handleDeviceInfo (f); });
    handle ({CMD_CURRENT_PATCH}, afterHandshake, [this] (const SysEx::FrameView& f) { handleCurrentPatch (f); });
}

void GlobalReports::handleSetting (const SysEx::FrameView& f, RecordField field, int tellWhom, bool indexed)
{
    // An indexed report's value follows its entry at offset 4; a plain report's value is at 0. The
    // payload must reach 4 past the value's start.
    const int valueAt = indexed ? 4 : 0;
    if (!ReportPayload::has (f, valueAt + 4))
        return;
    const auto entry = field.at (indexed ? f.u16At (0) : 0);
    auto& record = stores.globals.getGlobalRecord();
    // When set refuses the value, no listener hears the report.
    if (!record.set (entry, f.u16At (valueAt)))
        return;
    // The value told is the one read back from the record, cut to a short, not the raw report.
    tell (tellWhom, f.command(), (short)record.get (entry));
}

void GlobalReports::tell (int tellWhom, CommandCode command, short value)
{
    const int code = (int)command;
    switch (tellWhom)
    {
    case tellGeneral:
        engine.raise<&MIDIListener::globalGeneralSettingValueChanged> (code, value);
        break;
    case tellMidi:
        engine.raise<&MIDIListener::MIDIListener_MIDIValueChanged> (code, value);
        break;
    case tellEqSwitch:
        engine.raise<&MIDIListener::MIDIListener_globalEQSwitchChanged> (code, value);
        break;
    default:
        break;
    }
}

void GlobalReports::requestEQ (int index)
{
    // Stored before sending, so the handlers can tell the awaited reply from any other.
    pendingEQ = index;
    // Index 31 asks for the switch; 0..30 ask for values.
    if (index == switchPending)
        engine.send (GlobalCommands::askEQSwitch());
    else
        engine.send (GlobalCommands::askEQValue (index));
}

void GlobalReports::handleEQValue (const SysEx::FrameView& f)
{
    if (!ReportPayload::has (f, 12))
        return;
    const int p = f.u16At (0);
    auto& record = stores.globals.getGlobalRecord();
    // The index is at offset 0 and the value's 32-bit word at offset 4; the word is stored, then
    // read back as a float for the listeners.
    if (!record.set (GlobalRecord::globalEQParam.at (p), (std::int32_t)f.u32At (4)))
        return;
    const auto value = record.getFloat (GlobalRecord::globalEQParam.at (p));
    engine.raise<&MIDIListener::MIDIListener_globalEQValueChanged> ((short)p, value);
    // Only the awaited reply moves the chain on: after value 30, p + 1 = 31 = switchPending, so
    // the switch is asked for next.
    if (pendingEQ == p)
        requestEQ (p + 1);
}

void GlobalReports::handleEQSwitch (const SysEx::FrameView& f)
{
    if (!ReportPayload::has (f, 4))
        return;
    auto& record = stores.globals.getGlobalRecord();
    record.set (GlobalRecord::globalEQSwitch, f.u16At (0));
    // Ends the chain; a switch report outside the chain leaves pendingEQ unchanged.
    if (pendingEQ == switchPending)
        pendingEQ = -1;
    tell (tellEqSwitch, CMD_GLOBAL_EQ_SWITCH, (short)record.get (GlobalRecord::globalEQSwitch));
}

void GlobalReports::handleBlock (const SysEx::FrameView& f)
{
    // Each block word takes 8 payload offsets, so a frame short of any word is dropped whole.
    if (!ReportPayload::has (f, 8 * GlobalRecord::numBlockWords))
        return;
    auto& record = stores.globals.getGlobalRecord();
    for (int k = 0; k < GlobalRecord::numBlockWords; ++k)
        record.set (GlobalRecord::blockWord (k), (std::int32_t)f.u32At (8 * k));
    // The listeners hear globalSettingsLoaded only when isIdle holds; the words are stored either
    // way.
    if (isIdle())
        engine.raise<&MIDIListener::globalSettingsLoaded>();
}

void GlobalReports::handleDeviceInfo (const SysEx::FrameView& f)
{
    std::vector<std::uint8_t> bytes;
    // Reads exactly the device-info field's length; a shorter payload is dropped.
    if (!ReportPayload::readBytes (f, 0, GlobalRecord::deviceInfo.length, bytes))
        return;
    auto& record = stores.globals.getGlobalRecord();
    record.setTextBytes (GlobalRecord::deviceInfo, bytes.data(), (int)bytes.size());
    // The firmware version text is taken from the stored info and handed to the presets.
    stores.presets.setFirmwareVersion (record.getFirmwareVersionText());
}

void GlobalReports::handleCurrentPatch (const SysEx::FrameView& f)
{
    if (!ReportPayload::has (f, 4))
        return;
    // The number becomes an index of the stored patches: a report naming no
    // patch is dropped.
    const int n = f.u16At (0);
    if (!PresetManager::isValidPatch (n))
        return;
    // The number is stored even while busy; making the patch current and loading it happen only
    // when idle.
    stores.globals.getGlobalRecord().set (GlobalRecord::currentPatch, n);
    if (!isIdle())
        return;
    auto& presets = stores.presets;
    presets.makeCurrent (n);
    // A loaded patch gets currentPresetUpdated on a later turn. Any other patch gets a download,
    // posted through the group, so dropPostedCalls can cancel it.
    if (presets.getPatch (n).isDataLoaded())
        engine.post ([=] { engine.raise<&MIDIListener::currentPresetUpdated>(); });
    else
        post ([this, n] { requests.requestPatchDownload (n); });
}

namespace GlobalCommands
{
Request askEQValue (int index) { return Request::raw (CMD_GLOBAL_EQ_VALUE, SysEx::idx4 (index)); }

Request askEQSwitch() { return Request::raw (CMD_GLOBAL_EQ_SWITCH); }

Request askGlobalBlock() { return Request::raw (CMD_GLOBAL_BLOCK); }

Request currentPatch (int patch)
{
    SysEx::Bytes payload;
    SysEx::appendU16 (payload, patch);
    return Request::nibble (CMD_CURRENT_PATCH, payload);
}

Request setting (GlobalSetting setting, int value, int entry)
{
    const auto& row = GlobalSettingTable::row (setting);
    SysEx::Bytes payload;
    const auto putWord = [&payload] (int v)
    {
        // Only the value's low 16 bits go out: 70000 (0x11170) is sent as 11 70.
        payload.add ((juce::uint8) ((v >> 8) & 0xff));
        payload.add ((juce::uint8) (v & 0xff));
    };
    // The entry argument is ignored for word rows.
    if (row.payload == GlobalSettingRow::Payload::entryAndWord)
        putWord (entry);
    putWord (value);
    return Request::nibble (row.command, std::move (payload));
}
} // namespace GlobalCommands
