#pragma once

#include "update/model/VersionsManager.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// Answers of the update service as the tests and the fuzz seeds use them.
namespace updatefixtures
{
// Version records, one per (product, latest firmware) pair in order, the
// record's own version its position.
inline VersionList firmwareRecords (const std::vector<std::pair<int, const char*>>& productAndFirmware)
{
    VersionList records;
    for (const auto& [product, firmware] : productAndFirmware)
    {
        auto record = std::make_unique<SoftwareInfo>();
        record->version = juce::String (records.size());
        record->productID = product;
        record->latestFirmware->version = firmware;
        addSoftware (records, std::move (record));
    }
    return records;
}

// The records' versions, joined with "|".
inline juce::String versionsOf (const VersionList& records)
{
    juce::StringArray v;
    for (const auto* r : records)
        v.add (r->version);
    return v.joinIntoString ("|");
}

// Three releases: 1.0.3, 1.1.0 and 1.0.4, each with its own page.
inline const char* threeReleases = R"({"code": 200, "data": [
  {"name": "KR-600", "product_id": 6, "version": "1.0.3", "site_page": "https://a.example/103",
   "down_url": "https://a.example/d103", "description": "fixes", "md5": "m103", "fmwr_ver": "1.2,1.3", "debug": 0,
   "products": [{"id": 6, "software_id": 2, "firewares": [
       {"product_id": 6, "version": "1.4.0", "site_page": "https://a.example/f140", "down_url": "https://a.example/g140",
        "software_id": "2", "md5": "fm", "debug": 0}]}],
   "latest_firmware": {"product_id": 6, "version": "1.4.0", "site_page": "https://a.example/f140",
                       "down_url": "https://a.example/g140", "software_id": "2", "md5": "fm", "debug": 0}},
  {"product_id": 6, "version": "1.1.0", "site_page": "https://a.example/110"},
  {"product_id": 6, "version": "1.0.4", "site_page": "https://a.example/104"}
]})";
} // namespace updatefixtures
