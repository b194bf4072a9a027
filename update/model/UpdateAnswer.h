#pragma once

#include "update/model/VersionsManager.h"

// What one update query came to. The listener gets one of these codes.
namespace UpdateResult
{
// No connection, no acceptable answer, an empty body or one that is not JSON.
inline constexpr int noAnswer = 4096;
// The answer's "code" is not 200.
inline constexpr int refused = 4097;
// The answer was stored, but the checker was going away.
inline constexpr int stopped = 4098;
// The answer was stored and the records rebuilt.
inline constexpr int done = 4099;
} // namespace UpdateResult

// The update service's JSON answer read into version records.
struct UpdateAnswer
{
    int code = UpdateResult::noAnswer;
    // In the answer's order; only with `done`.
    VersionList records;
};

// Reads the body of an answer. Never fails on any input: what is not an
// answer, holds more than VersionLimits allow or gives records whose stored
// text the next start could not read back gives `noAnswer`. Product entries
// of other products are dropped.
UpdateAnswer readUpdateAnswer (const juce::String& body, int productId = UpdateIds::deviceProductId);
UpdateAnswer readUpdateAnswerBytes (const void* data, size_t size, int productId = UpdateIds::deviceProductId);
