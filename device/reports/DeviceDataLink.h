#pragma once

#include "device/reports/GlobalReports.h"
#include "device/reports/PatchReports.h"
#include "device/reports/PatchRequests.h"
#include "device/reports/ReadOutReports.h"
#include "device/reports/UnitEventReports.h"
#include "device/reports/UserIRNames.h"
#include "device/transfers/BulkTransferLink.h"

// The mirror of the unit: the stores wired to the engine through every
// report handler, the host's requests that fill them, and the bulk transfers
// that download and upload whole records. Built by the device context.
class DeviceDataLink
{
public:
    // productId: the unit's product, which picks the frames a download replays.
    DeviceDataLink (MIDIMSGProcess& engine, DeviceStores stores, int productId);
    ~DeviceDataLink();

    // The end of a transfer no job goes on with, in its order: the connection
    // road's step (when there is a road), the patch requests' (a single patch
    // download's end), then the listeners hear bigData_transmission_complete.
    void transferEnded (TRANSMISSION_TYPE type, TRANSMISSION_STATE state);
    // As just built: the jobs, report groups and bulk transfer; the stores
    // are the context's to reset.
    void reset();

    // The road's step; null removes it.
    void setRoadTransferStep (std::function<void (TRANSMISSION_TYPE, TRANSMISSION_STATE)> step)
    {
        roadTransferStep = std::move (step);
    }

    DeviceStores stores;
    TransferJobs jobs;
    PatchRequests requests;
    ReadOutReports readOut;
    GlobalReports globalReports;
    PatchReports patchReports;
    UnitEventReports unitEvents;
    UserIRNames irNames;
    BulkTransferLink bulk;

private:
    MIDIMSGProcess& engineRef;
    std::function<void (TRANSMISSION_TYPE, TRANSMISSION_STATE)> roadTransferStep;

    JUCE_DECLARE_NON_COPYABLE (DeviceDataLink)
};
