#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Constants every part of the program shares: settings keys, the version
// code, language codes, the widget property that carries a device parameter
// id, the model code and the names used in the stored version data.
// Compare them by text (or Identifier equality), never by address.
namespace AppConstants
{
inline const juce::String softwareVersion{"softwareVersion"};
inline const juce::String appVersionCode{"102"};
inline const juce::String Language{"Language"};
inline const juce::String CurrentDir{"CurrentDir"};
inline const juce::String FirmwareDir{"FirmwareDir"};
inline const juce::String IRFilePath{"IRFilePath"};
// The key that answers the unit's challenge at the end of a firmware update.
inline const juce::String firmwareVerifyKey{"FirmwareVerifyKey"};
inline const juce::String Rate{"Rate"};
inline const juce::String languageChinese{"cn"};
inline const juce::String languageEnglish{"en"};
inline const juce::String rateChoice10{"Rate 1.0"};
inline const juce::String rateChoice12{"Rate 1.2"};
inline const juce::Identifier PARAM_ID{"PARAM_ID"};
inline const juce::String donotShowUpdateTips{"donotShowUpdateTips"};
inline const juce::String data{"data"};
inline const juce::String modelCode{"KR-600"};
inline const juce::String softwareID{"softwareID"};
inline const juce::String desc{"desc"};
inline const juce::String software{"software"};
inline const juce::String version{"version"};
inline const juce::String fileURL{"fileURL"};
inline const juce::String pageURL{"pageURL"};
inline const juce::String md5{"md5"};
inline const juce::String debug{"debug"};
inline const juce::String firmwareVersions{"firmwareVersions"};
inline const juce::String product{"product"};
inline const juce::String firmware{"firmware"};
inline const juce::String latestFirmware{"latestFirmware"};
inline const juce::String productID{"productID"};

// Firmware-update message bodies (framed as F0 .. F7 by the sender).
inline const std::vector<std::uint8_t> deviceQueryMessage{0x7E, 0x5A, 0x01};
inline const std::vector<std::uint8_t> updateResultOk{0x7E, 0x5A, 0x03, 0x7F};
inline const std::vector<std::uint8_t> updateResultError{0x7E, 0x5A, 0x03, 0x7E};

// Built on first use, so they are torn down before JUCE's leak counters.
// "P00-1" .. "P99-3": bank (index / 3) and patch (index % 3 + 1).
const juce::StringArray& presetSlotNames();
// "01" .. "20".
const juce::StringArray& twoDigitNumbers();
} // namespace AppConstants
