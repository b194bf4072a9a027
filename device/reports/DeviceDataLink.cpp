#include "device/reports/DeviceDataLink.h"

DeviceDataLink::DeviceDataLink (MIDIMSGProcess& engine, DeviceStores s, int productId)
    : stores (s), requests (engine, stores.presets, jobs), readOut (engine, stores, jobs.partialRead()),
      globalReports (engine, stores, requests), patchReports (engine, stores, jobs.partialRead()),
      unitEvents (engine, stores, requests, readOut, jobs), irNames (engine, stores.irs),
      bulk (engine, productId, jobs), engineRef (engine)
{
    engine.setPendingWorkHook (
        [this]
        {
            jobs.clear();
            readOut.dropIRNamesOnlyRefresh();
        });
    bulk.setCompletionStep ([this] (TRANSMISSION_TYPE type, TRANSMISSION_STATE state) { transferEnded (type, state); });
}

void DeviceDataLink::reset()
{
    jobs.reset();
    requests.reset();
    readOut.reset();
    globalReports.reset();
    patchReports.dropPostedCalls();
    unitEvents.dropPostedCalls();
    bulk.reset();
}

void DeviceDataLink::transferEnded (TRANSMISSION_TYPE type, TRANSMISSION_STATE state)
{
    if (roadTransferStep)
        roadTransferStep (type, state);
    requests.transferEnded (type, state);
    engineRef.raise<&MIDIListener::bigData_transmission_complete> (type, state);
}

DeviceDataLink::~DeviceDataLink() { engineRef.setPendingWorkHook (nullptr); }
