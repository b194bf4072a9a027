#pragma once

#include "constants/SettingsFile.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

// The update service's product id of this unit and the program's own
// version, as the service and the stored records know them.
namespace UpdateIds
{
inline constexpr int deviceProductId = 6;
inline const juce::String appVersion{"1.0.2"};
// The pages the default records point at.
inline const juce::String supportPage{"http://www.lumora-deck.example/support/3"};
inline const juce::String firmwarePage{"https://www.lumora-deck.example/download.html"};
} // namespace UpdateIds

// One firmware release.
struct FirmwareInfo
{
    int productID = UpdateIds::deviceProductId;
    juce::String version{"1.3"};
    juce::String fileURL{UpdateIds::firmwarePage};
    juce::String pageURL{UpdateIds::firmwarePage};
    juce::String desc;
    juce::String md5;
    int debug = 0;
};

// The service answers with a handful of releases, each with a product
// entry or two holding a few firmware releases. An answer or a stored text
// with more than these is refused whole: tens of thousands of records in
// under 1 MB kept the update check busy for minutes.
namespace VersionLimits
{
inline constexpr int maxReleases = 64;
inline constexpr int maxProductsPerRelease = 16; // the default entry besides
inline constexpr int maxFirmwaresPerProduct = 64;
// The records' stored text, a quarter of what their settings file may hold
// (the file holds it spread over indented lines).
inline constexpr juce::int64 maxStoredTextBytes = SettingsFile::maxBytes / 4;
} // namespace VersionLimits

// One product entry of a software release.
struct ProductInfo
{
    ProductInfo (int productId, int softwareId) : productID (productId), softwareID (softwareId) {}

    // Replaces an entry with the same product and version (ignoring case).
    void addFirmware (std::unique_ptr<FirmwareInfo> firmware);
    const juce::OwnedArray<FirmwareInfo>& getFirmwares() const noexcept { return firmwares; }

    int productID;
    int softwareID;

private:
    // Written by addFirmware only, so that the map below never points at a
    // removed entry.
    juce::OwnedArray<FirmwareInfo> firmwares;
    // Product and upper-case version (how equalsIgnoreCase compares) of
    // each entry.
    std::map<std::pair<int, juce::String>, FirmwareInfo*> firmwareByKey;
};

// One software release of the service.
struct SoftwareInfo
{
    SoftwareInfo();

    // Drops every entry with the new one's product and software id, then
    // appends it.
    void addProduct (std::unique_ptr<ProductInfo> product);

    int productID = UpdateIds::deviceProductId;
    juce::String version{UpdateIds::appVersion};
    juce::String fileURL{UpdateIds::supportPage};
    juce::String pageURL{UpdateIds::supportPage};
    juce::String desc;
    juce::String md5;
    int debug = 0;
    juce::StringArray firmwareVersions{"1.3"};
    juce::OwnedArray<ProductInfo> products;
    std::unique_ptr<FirmwareInfo> latestFirmware = std::make_unique<FirmwareInfo>();
};

// Software records in order, each version text at most once.
class VersionList
{
public:
    int size() const noexcept { return records.size(); }
    bool isEmpty() const noexcept { return records.isEmpty(); }
    const SoftwareInfo* operator[] (int index) const noexcept { return records[index]; }
    const SoftwareInfo* const* begin() const noexcept { return records.begin(); }
    const SoftwareInfo* const* end() const noexcept { return records.end(); }

    // Replaces the record with the same version text (exactly) and appends
    // the new one at the end.
    void add (std::unique_ptr<SoftwareInfo> record);
    void swapWith (VersionList& other) noexcept;

private:
    juce::OwnedArray<SoftwareInfo> records;
    std::map<juce::String, SoftwareInfo*> byVersion;
};

// VersionList::add.
void addSoftware (VersionList& records, std::unique_ptr<SoftwareInfo> record);

// "a.b.c" as a * 1000000 + b * 1000 + c, each part read as atoi reads it;
// anything that is not three parts, or has a part beyond the int range,
// gives 0. In 64 bits, so every three-number version orders right.
std::int64_t versionToInt (const juce::String& version);

// The pieces between separators, empty pieces included; the empty text gives
// none.
juce::StringArray splitVersionList (const juce::String& text, juce::juce_wchar separator);

// atoi, held inside the int range instead of overflowing.
int atoiClamped (const juce::String& text);

// The stored form: one line of XML without declaration.
juce::String versionsToXmlText (const VersionList& records);
// Adds the records of a stored text to `records` (kept, not cleared). A text
// that is no XML (or nested absurdly deep, or over VersionLimits) adds one
// default record when the list is empty.
void addVersionsFromXmlText (VersionList& records, const juce::String& text);

// The version records the prompts read. Lives on the message thread: the
// update check builds a new list on its own thread and hands it over here.
class VersionsManager
{
public:
    const VersionList& getRecords() const noexcept { return records; }
    void swapRecords (VersionList& other) noexcept { records.swapWith (other); }

    // The first record of the product, if any.
    const SoftwareInfo* recordOfProduct (int productId) const;

    // The version of the product's latest firmware when it is newer than
    // the unit's and the update prompts are allowed (the stored
    // "donotShowUpdateTips" text reads 0); empty otherwise.
    juce::String firmwareToOffer (int productId, const juce::String& unitVersion,
                                  const juce::String& doNotShowTips) const;

private:
    VersionList records;
};

// The update records' own settings file, "KR-6006.settings" (model code and
// product id), in "~/.KR-6006/" on Linux.
juce::String updateSettingsName();
SettingsFile& updateSettingsFile();
juce::String readUpdateSetting (const juce::String& key, const juce::String& defaultValue = {});
bool writeUpdateSetting (const juce::String& key, const juce::var& value);

// The stored records' text and its replacement, saved at once. Safe off the
// message thread.
juce::String readStoredVersions();
bool storeVersions (const VersionList& records);
