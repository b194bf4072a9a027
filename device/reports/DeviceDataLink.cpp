/*
 * Wires every report group over one shared set of stores and jobs, and routes the end of each bulk
 * transfer. transferEnded first lets endJob close an upload batch, an export read or a
 * patch-settings read. It passes any other transfer to the road's step, then tells the patch
 * requests and the listeners. reset puts everything back as built and moves postGeneration on, so
 * calls posted earlier do nothing.
 */
#include "device/reports/DeviceDataLink.h"

DeviceDataLink::DeviceDataLink (MIDIMSGProcess& engine, DeviceStores s, int productId)
    : stores (s), requests (engine, stores.presets, jobs), readOut (engine, stores, jobs.partialRead()),
      globalReports (engine, stores, requests), patchReports (engine, stores, jobs.partialRead()),
      unitEvents (engine, stores, requests, readOut, jobs), irNames (engine, stores.irs),
      bulk (engine, productId, jobs), engineRef (engine)
{
    // Whenever the engine drops its pending work, the jobs and the IR-names-only refresh are
    // dropped with it, so neither outlives that work.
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
    // A call that endJob posted before this reset now sees a different generation and returns
    // without acting.
    ++postGeneration;
}

void DeviceDataLink::transferEnded (TRANSMISSION_TYPE type, TRANSMISSION_STATE state)
{
    // The road's step hears only transfers that no job claimed; the patch requests and the
    // listeners hear every one.
    if (!endJob (type) && roadTransferStep)
        roadTransferStep (type, state);
    requests.transferEnded (type, state);
    engineRef.raise<&MIDIListener::bigData_transmission_complete> (type, state);
}

void DeviceDataLink::startExportWrite()
{
    requests.markNextDownloadQuiet();
    engineRef.broadcast<&MIDIListener::progressTextChanged> (2, TRANS ("Exporting..."));
}

void DeviceDataLink::exportWritten() { engineRef.raise<&MIDIListener::transferFinished>(); }

void DeviceDataLink::importDeclined() { engineRef.raise<&MIDIListener::transferFinished>(); }

bool DeviceDataLink::endJob (TRANSMISSION_TYPE type)
{
    if (jobs.uploadBatchActive())
    {
        auto ending = jobs.takeBatchEnding (type);
        // The batch is over: the unit's current-patch reports count again.
        engineRef.clearPendingTransfers();
        if (ending)
            ending();
        return true;
    }
    if (jobs.fetch().active())
    {
        // The patch requests tell a single download from an export's by the
        // job being active: it finishes once they and every listener have
        // had the end.
        engineRef.post (
            [link = juce::WeakReference<DeviceDataLink> (this), generation = postGeneration]
            {
                // Does nothing when the link is gone, was reset after posting, or the fetch job
                // has already ended.
                if (link != nullptr && link->postGeneration == generation && link->jobs.fetch().active())
                    link->exportReadEnded();
            });
        return true;
    }
    if (type == TRANSMISSION_PATCH_SETTINGS)
    {
        if (auto ending = jobs.patchSettings().takeEnding())
            ending();
        return true;
    }
    return false;
}

void DeviceDataLink::exportReadEnded()
{
    auto& fetch = jobs.fetch();
    // The job is finished, its patch marked loaded, and the job cleared before its ending runs, so
    // the ending sees an empty job.
    fetch.finish();
    engineRef.setDeviceScreenLocked (0, true);
    if (auto* patch = stores.presets.findPatch (fetch.currentPatch()))
        patch->setDataLoaded (true);
    auto ending = fetch.takeEnding();
    fetch.clear();
    if (ending)
        ending();
}

// The hook's lambda captures this, so it must be removed before the link goes away.
DeviceDataLink::~DeviceDataLink() { engineRef.setPendingWorkHook (nullptr); }
