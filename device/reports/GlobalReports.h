#pragma once

#include "device/reports/GlobalSettingTable.h"
#include "device/reports/PatchRequests.h"
#include "device/reports/ReportGroup.h"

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

// The settings pages' edits the host sends, built from the rows the reports
// above decode.
namespace GlobalCommands
{
// The setting's value as its row's payload: {value} for a plain setting,
// {entry, value} for a footswitch function (entry = control-jack mode - 1);
// 16-bit words, most significant byte first (-5 is FF FB).
Request setting (GlobalSetting setting, int value, int entry = 0);
} // namespace GlobalCommands
