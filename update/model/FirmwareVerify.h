#pragma once

#include "device/reports/FirmwareUpdateReports.h"

#include <juce_core/juce_core.h>

// The answer to the unit's challenge at the end of an update. The key is a
// setting (AppConstants::firmwareVerifyKey) whose default is ours; it is
// sent to the unit and never logged or shown, so this class offers no text
// of it.
class FirmwareVerifyKey
{
public:
    using Bytes = std::array<std::uint8_t, FirmwareUpdateCommands::verifyKeySize>;

    // Our own key.
    FirmwareVerifyKey();
    // The setting's value when it is 128 printable ASCII characters (it
    // travels inside a System Exclusive message), our own key otherwise.
    static FirmwareVerifyKey fromSetting (const juce::String& settingValue);

    const Bytes& bytes() const noexcept { return key; }

private:
    Bytes key;
};

namespace FirmwareVerify
{
// Mixes the challenge in place with the key and our byte table, and
// returns its first 8 bytes: the response. Each byte passes the table
// twice, the first pass carrying forward and the second carrying on from
// the end, so every challenge byte reaches every response byte. A challenge
// shorter than 8 bytes gets zeros after its end.
std::array<std::uint8_t, FirmwareUpdateCommands::responseSize> respond (std::vector<std::uint8_t>& challenge,
                                                                        const FirmwareVerifyKey& key);
// Our 256-entry byte table (a permutation of 0..255).
const std::array<std::uint8_t, 256>& table();
} // namespace FirmwareVerify
