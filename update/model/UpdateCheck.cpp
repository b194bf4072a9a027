#include "update/model/UpdateCheck.h"

CheckUpdateThread::CheckUpdateThread (Listener& l, UpdateService service)
    : juce::Thread ({}), listener (l), query (std::move (service))
{
}

CheckUpdateThread::~CheckUpdateThread() { stop(); }

void CheckUpdateThread::stop()
{
    stopRequested = true;
    signalThreadShouldExit();
    // The query ends within a second of the request and is bounded anyway.
    stopThread (UpdateQuery::totalLimitMs + 2000);
}

void CheckUpdateThread::run()
{
    const auto outcome = query.fetch (stopRequested);
    if (!outcome.answered)
    {
        DBG ("update check: " << outcome.failure);
    }
    auto answer =
        outcome.answered ? readUpdateAnswerBytes (outcome.body.getData(), outcome.body.getSize()) : UpdateAnswer{};

    int result = answer.code;
    if (result == UpdateResult::done)
    {
        storeVersions (answer.records);
        if (stopRequested)
            result = UpdateResult::stopped;
    }
    VersionList records;
    addVersionsFromXmlText (records, readStoredVersions());
    listener.checkUpdateFinishedWithResult (result, std::move (records));
}

UpdateCheck::UpdateCheck (VersionsManager& v, UpdateService service)
    : versions (v), asksService (!service.isNone()), alive (std::make_shared<UpdateCheck*> (this)), aliveRef (alive),
      checkThread (*this, std::move (service))
{
}

UpdateCheck::~UpdateCheck()
{
    alive = nullptr;
    checkThread.stop();
}

void UpdateCheck::start()
{
    if (asksService)
    {
        checkThread.startThread();
        return;
    }
    VersionList records;
    addVersionsFromXmlText (records, readStoredVersions());
    take (UpdateResult::noAnswer, records);
}

void UpdateCheck::checkUpdateFinishedWithResult (int result, VersionList records)
{
    auto handed = std::make_shared<VersionList> (std::move (records));
    juce::MessageManager::callAsync (
        [weak = aliveRef, result, handed]
        {
            if (auto self = weak.lock())
                (*self)->take (result, *handed);
        });
}

void UpdateCheck::take (int result, VersionList& records)
{
    versions.swapRecords (records);
    if (onResult)
        onResult (result);
}
