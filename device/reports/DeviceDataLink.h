#pragma once

#include "device/BulkTransferLink.h"
#include "device/reports/GlobalReports.h"
#include "device/reports/PatchReports.h"
#include "device/reports/PatchRequests.h"
#include "device/reports/ReadOutReports.h"
#include "device/reports/UnitEventReports.h"
#include "device/reports/UserIRNames.h"

// The mirror of the unit: the stores wired to the engine through every
// report handler, the host's requests that fill them, and the bulk transfers
// that download and upload whole records. The process-wide
// instance joins the singletons; tests build their own.
class DeviceDataLink : public juce::DeletedAtShutdown
{
public:
    DeviceDataLink (MIDIMSGProcess& engine, DeviceStores stores);
    ~DeviceDataLink() override;

    static DeviceDataLink* getInstance();

    DeviceStores stores;
    PatchRequests requests;
    ReadOutReports readOut;
    GlobalReports globalReports;
    PatchReports patchReports;
    UnitEventReports unitEvents;
    UserIRNames irNames;
    BulkTransferLink bulk;

private:
    static DeviceDataLink* instance;

    JUCE_DECLARE_NON_COPYABLE (DeviceDataLink)
};
