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

    // The end of a transfer no job goes on with, in its order: the ending the
    // running job's starter gave it, else the connection road's step (its own
    // transfers, when there is a road); then the patch requests' (a single
    // patch download's end), then the listeners hear
    // bigData_transmission_complete.
    //  - an upload batch (import, IR upload): the pending transfers are
    //    emptied, which ends the batch, then its ending runs;
    //  - an export read: once the patch requests and the listeners have had
    //    the end, the read finishes (its last patch loaded, the unit's screen
    //    free), the job is emptied and its ending runs;
    //  - the current patch's settings read: its ending.
    void transferEnded (TRANSMISSION_TYPE type, TRANSMISSION_STATE state);
    // The export's files are written once its read has ended: the current
    // patch, read again meanwhile, stays marked unloaded, and the listeners
    // hear progressTextChanged (2, "Exporting...") now.
    void startExportWrite();
    // The export's files are written: the listeners hear transferFinished.
    void exportWritten();
    // An import batch the user declined before its first file: the
    // listeners hear transferFinished.
    void importDeclined();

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
    // The running job's end, when the transfer was one of a job's.
    bool endJob (TRANSMISSION_TYPE type);
    void exportReadEnded();

    MIDIMSGProcess& engineRef;
    std::function<void (TRANSMISSION_TYPE, TRANSMISSION_STATE)> roadTransferStep;
    // Moved on by a reset: calls posted before it are dropped.
    int postGeneration = 0;

    // Posted calls hold the link weakly, so none reaches a link that is gone.
    JUCE_DECLARE_WEAK_REFERENCEABLE (DeviceDataLink)
    JUCE_DECLARE_NON_COPYABLE (DeviceDataLink)
};
