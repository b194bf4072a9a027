#pragma once

#include "update/model/UpdateAnswer.h"
#include "update/model/UpdateQuery.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

// The one start-up query of the update service, on its own thread: asks,
// reads the answer, stores it, and rebuilds a new record list from what is
// stored (the stored records alone when there is no answer). It touches no
// shared record: the list goes to the listener with the result.
class CheckUpdateThread : public juce::Thread
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // Called once per run, on this thread, as the last thing it does.
        virtual void checkUpdateFinishedWithResult (int result, VersionList records) = 0;
    };

    CheckUpdateThread (Listener& listener, UpdateService service);
    ~CheckUpdateThread() override;

    // Ends a query in progress within about a second and waits for the thread.
    void stop();
    void run() override;

private:
    Listener& listener;
    UpdateQuery query;
    std::atomic<bool> stopRequested{false};
};

// Runs the query once and hands its result to the message thread, where the
// new list replaces the manager's records and `onResult` runs. Every reader
// of the records is on the message thread. Destroying it stops the query; a
// result still on its way is then dropped.
class UpdateCheck : private CheckUpdateThread::Listener
{
public:
    UpdateCheck (VersionsManager& versions, UpdateService service);
    ~UpdateCheck() override;

    // With no service the stored records are taken at once, as `noAnswer`.
    void start();

    // On the message thread, after the records are swapped in.
    std::function<void (int result)> onResult;

private:
    void checkUpdateFinishedWithResult (int result, VersionList records) override;
    void take (int result, VersionList& records);

    VersionsManager& versions;
    const bool asksService;
    // Cleared on the message thread when this goes; the posted result checks it.
    std::shared_ptr<UpdateCheck*> alive;
    const std::weak_ptr<UpdateCheck*> aliveRef;
    CheckUpdateThread checkThread;

    JUCE_DECLARE_NON_COPYABLE (UpdateCheck)
};
