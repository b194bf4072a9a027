#pragma once

#include "device/reports/PatchRequests.h"
#include "device/reports/ReadOutReports.h"

// Single messages that report events on the unit: the current patch after a
// query, a save, a move or swap of patches, the unit's lock and factory
// reset, DSP overload and usage, level meters, an algorithm's state, a
// reload of the current patch, a template name, and two free-form messages.
class UnitEventReports : public ReportGroup
{
public:
    UnitEventReports (MIDIMSGProcess& engine, DeviceStores& stores, PatchRequests& requests, ReadOutReports& readOut,
                      const TransferJobs& jobs);

private:
    void handleQueryCurrentPatch (const SysEx::FrameView& f);
    void handleMeters (const SysEx::FrameView& f, int firstMeter);
    void handleDeviceLocked();
    void handleMove (const SysEx::FrameView& f);
    void handleSwap (const SysEx::FrameView& f);
    void handleFactoryReset (const SysEx::FrameView& f);
    void handleDeviceText (const SysEx::FrameView& f);
    void handleTemplateName (const SysEx::FrameView& f);

    DeviceStores& stores;
    PatchRequests& requests;
    ReadOutReports& readOut;
    const TransferJobs& jobs;
};
