#pragma once

#include "device/reports/GlobalSettingTable.h"
#include "device/reports/PatchRequests.h"
#include "device/reports/ReportGroup.h"

// The global EQ edits the host sends; the reports above decode the same codes.

// The unit's global settings reports: each writes its field of the global
// record, then tells the listeners that show it. Also the global EQ read
// chain, the settings snapshot, the firmware version text and the unit's
// current patch number.
class GlobalReports : public ReportGroup
{
public:
    GlobalReports (MIDIMSGProcess& engine, DeviceStores& stores, PatchRequests& requests);

    // The EQ value the chain waits for: 0..30, switchPending after value 30,
    // -1 when no chain runs. Only the reply it waits for moves it on, so a
    // repeated or unasked value cannot start a second chain.
    static constexpr int switchPending = 31;
    // The code the EQ switch's report is told with (its listeners hear it
    // beside other codes).
    static bool isEQSwitchCode (int code) noexcept { return code == (int)CMD_GLOBAL_EQ_SWITCH; }
    int getPendingEQRequest() const noexcept { return pendingEQ; }
    // As just built.
    void reset()
    {
        pendingEQ = -1;
        dropPostedCalls();
    }

private:
    void handleSetting (const SysEx::FrameView& f, RecordField field, int tell, bool indexed);
    void handleEQValue (const SysEx::FrameView& f);
    void handleEQSwitch (const SysEx::FrameView& f);
    void requestEQ (int index);
    void handleBlock (const SysEx::FrameView& f);
    void handleDeviceInfo (const SysEx::FrameView& f);
    void handleCurrentPatch (const SysEx::FrameView& f);
    void tell (int tell, CommandCode command, short value);

    DeviceStores& stores;
    PatchRequests& requests;
    int pendingEQ = -1;
};

// The host's commands that the global reports answer.
namespace GlobalCommands
{
// Asks for global EQ value 0..30.
Request askEQValue (int index);
// Asks for the global EQ switch.
Request askEQSwitch();
// Asks for the whole global settings block.
Request askGlobalBlock();
// Makes the patch the unit's current one.
Request currentPatch (int patch);
// One EQ parameter (index 0..30 of the record's EQ words): {0, index, float32}.
Request eqValue (int index, float value);
// The EQ master switch: {0, 1} on, {0, 0} off.
Request eqSwitch (bool on);
// Back to the unit's own EQ; the unit answers with the same code.
Request eqReset();

// And the settings pages' edits the host sends, built from the rows the reports
// above decode.
// The setting's value as its row's payload: {value} for a plain setting,
// {entry, value} for a footswitch function (entry = control-jack mode - 1);
// 16-bit words, most significant byte first (-5 is FF FB).
Request setting (GlobalSetting setting, int value, int entry = 0);
} // namespace GlobalCommands
