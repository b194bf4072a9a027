#pragma once

#include "update/model/UpdateAnswer.h"
#include "update/model/UpdateQuery.h"

#include "device/transport/OffThreadWork.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

// Runs the update service's query once on a thread of its own: asks,
// reads the answer, stores it, and rebuilds a new record list from what is
// stored (the stored records alone when there is no answer). The thread
// touches no shared record: the list is handed to the message thread, where
// it replaces the manager's records and `onResult` runs. Every reader of
// the records is on the message thread. Destroying it stops the query
// within about a second and waits for nothing: a query or a store still
// under way (a silent server, a stuck disk) is let go, and its result is
// dropped.
class UpdateCheck
{
public:
    UpdateCheck (VersionsManager& versions, UpdateService service);
    ~UpdateCheck();

    // With no service the stored records are taken at once, as `noAnswer`.
    void start();

    // On the message thread, after the records are swapped in.
    std::function<void (int result)> onResult;

private:
    void take (int result, VersionList& records);

    VersionsManager& versions;
    const bool asksService;
    const UpdateQuery query;
    JuceScheduler messageThread;
    // Last: it goes first, so no result reaches the rest once it goes.
    OffThreadWork check{messageThread};

    JUCE_DECLARE_NON_COPYABLE (UpdateCheck)
};
