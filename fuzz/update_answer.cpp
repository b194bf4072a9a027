// The update service's answer: any body gives one of the result codes, and
// the records read from it survive their stored form (the records a later
// start without network rebuilds).
#include "update/model/UpdateAnswer.h"

#include <cstdlib>

namespace
{
void check (bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto answer = readUpdateAnswerBytes (data, size);
    check (answer.code == UpdateResult::noAnswer || answer.code == UpdateResult::refused ||
           answer.code == UpdateResult::done);
    check (answer.code == UpdateResult::done || answer.records.isEmpty());

    const auto stored = versionsToXmlText (answer.records);
    VersionList back;
    addVersionsFromXmlText (back, stored);
    check (back.size() == answer.records.size());
    check (versionsToXmlText (back) == versionsToXmlText (back));
    for (int i = 0; i < back.size(); ++i)
    {
        check (back[i]->version == answer.records[i]->version);
        check (back[i]->fileURL == answer.records[i]->fileURL);
        check (back[i]->products.size() == answer.records[i]->products.size());
        check (versionToInt (back[i]->latestFirmware->version) ==
               versionToInt (answer.records[i]->latestFirmware->version));
    }
    return 0;
}
