#include "update/model/UpdateCheck.h"

UpdateCheck::UpdateCheck (VersionsManager& v, UpdateService service)
    : versions (v), asksService (!service.isNone()), query (std::move (service))
{
}

UpdateCheck::~UpdateCheck() = default;

void UpdateCheck::start()
{
    if (!asksService)
    {
        VersionList records;
        addVersionsFromXmlText (records, readStoredVersions());
        take (UpdateResult::noAnswer, records);
        return;
    }
    // The thread owns its copy of the query: it may outlive this object.
    check.run (
        [this, query = query] (const std::atomic<bool>& dropped) -> std::function<void()>
        {
            // The query ends within a second of the drop, and is bounded anyway.
            const auto outcome = query.fetch (dropped);
            if (!outcome.answered)
            {
                DBG ("update check: " << outcome.failure);
            }
            auto answer = outcome.answered ? readUpdateAnswerBytes (outcome.body.getData(), outcome.body.getSize())
                                           : UpdateAnswer{};
            // Dropped (the program ends): nothing more is stored or read.
            if (dropped)
                return {};
            if (answer.code == UpdateResult::done)
                storeVersions (answer.records);
            auto records = std::make_shared<VersionList>();
            addVersionsFromXmlText (*records, readStoredVersions());
            // Runs on the message thread only while this object counts the check.
            return [this, result = answer.code, records] { take (result, *records); };
        });
}

void UpdateCheck::take (int result, VersionList& records)
{
    versions.swapRecords (records);
    if (onResult)
        onResult (result);
}
