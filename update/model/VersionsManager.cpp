/*
 * Holds the update records and converts them to and from their stored XML text. ProductInfo,
 * SoftwareInfo and VersionList each pair an owning array with a lookup on what must stay unique,
 * so adding a duplicate drops the older entry and appends the new one. addVersionsFromXmlText
 * checks the whole parsed tree against VersionLimits before building anything, and reads numbers
 * through leadingNumber so no text overflows. versionsToXmlText writes the same tags back.
 * VersionsManager answers queries from a list swapped in whole, and the helpers at the end read
 * and write that text in the update settings file.
 */
#include "update/model/VersionsManager.h"

#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/XmlReader.h"

#include <limits>

void ProductInfo::addFirmware (std::unique_ptr<FirmwareInfo> firmware)
{
    // Taking the map slot by reference inserts a null slot for a new key. When the slot is taken,
    // the old entry is deleted from the array and the slot is pointed at the new entry, which goes
    // last. Upper-casing makes "1.3a" and "1.3A" one key. firmware must not be null.
    auto& slot = firmwareByKey[{firmware->productID, firmware->version.toUpperCase()}];
    if (slot != nullptr)
        firmwares.removeObject (slot);
    slot = firmwares.add (firmware.release());
}

// Every new release starts with one product entry: deviceProductId with software id 2. A stored
// entry with the same two ids replaces it through addProduct, which is why the stored form may
// hold one entry beyond maxProductsPerRelease.
SoftwareInfo::SoftwareInfo() { products.add (new ProductInfo (UpdateIds::deviceProductId, 2)); }

void SoftwareInfo::addProduct (std::unique_ptr<ProductInfo> product)
{
    // Walks backwards, so removing index i leaves the indices still to visit unchanged.
    for (int i = products.size(); --i >= 0;)
        if (products[i]->productID == product->productID && products[i]->softwareID == product->softwareID)
            products.remove (i);
    products.add (product.release());
}

void VersionList::add (std::unique_ptr<SoftwareInfo> record)
{
    // Uses the same slot scheme as addFirmware, but compares version text exactly, so "1.0.2" and
    // "1.0.2 " are two records.
    auto& slot = byVersion[record->version];
    if (slot != nullptr)
        records.removeObject (slot);
    slot = records.add (record.release());
}

void VersionList::swapWith (VersionList& other) noexcept
{
    // The array and the map are swapped together, so each map pointer stays with the list that
    // owns its record.
    records.swapWith (other.records);
    byVersion.swap (other.byVersion);
}

void addSoftware (VersionList& records, std::unique_ptr<SoftwareInfo> record) { records.add (std::move (record)); }

namespace
{
// atoi's reading (white space, a sign, digits) with the magnitude held at
// `limit`, so no text can overflow; `fits` is cleared when the number
// was larger.
std::int64_t leadingNumber (const juce::String& text, std::int64_t limit, bool* fits = nullptr)
{
    auto p = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (*p++ == '-');
    std::int64_t value = 0;
    bool held = false;
    while (*p >= '0' && *p <= '9')
    {
        // value never exceeds limit, here at most 2147483648, so value * 10 + 9 stays far inside
        // 64 bits. Once the limit is passed, held stays set and the remaining digits are still
        // consumed.
        const auto next = value * 10 + (*p - '0');
        held = held || next > limit;
        value = std::min (limit, next);
        ++p;
    }
    if (fits != nullptr)
        *fits = !held;
    // The held magnitude is negated, so "-9999999999" with limit 2147483648 gives -2147483648.
    return negative ? -value : value;
}
} // namespace

int atoiClamped (const juce::String& text)
{
    // A limit one above INT_MAX lets "-2147483648" reach INT_MIN exactly. On the positive side,
    // "3000000000" is held at 2147483648 and jlimit brings it down to 2147483647.
    const auto v = leadingNumber (text, std::int64_t (std::numeric_limits<int>::max()) + 1);
    return (int)juce::jlimit<std::int64_t> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v);
}

std::int64_t versionToInt (const juce::String& version)
{
    const auto parts = splitVersionList (version, '.');
    if (parts.size() != 3)
        return 0;
    // A part beyond atoi's range is no number, so the text is no version;
    // the rest gives a sum far inside 64 bits.
    std::int64_t value[3];
    for (int i = 0; i < 3; ++i)
    {
        bool fits = false;
        value[i] = leadingNumber (parts[i], std::int64_t (std::numeric_limits<int>::max()) + 1, &fits);
        // A part that lands exactly on the limit, such as "2147483648", keeps fits set, so the
        // range test is what turns it into 0. "-2147483648" passes.
        if (!fits || value[i] > std::numeric_limits<int>::max() || value[i] < std::numeric_limits<int>::min())
            return 0;
    }
    // No part's magnitude exceeds 2147483647, so the sum stays below about 2.2e15.
    return value[0] * 1000000 + value[1] * 1000 + value[2];
}

// "1,,2" gives "1", "" and "2", and "a," gives "a" and "". Because the empty text gives no pieces,
// an empty firmwareVersions list written as "" reads back empty.
juce::StringArray splitVersionList (const juce::String& text, juce::juce_wchar separator)
{
    juce::StringArray pieces;
    if (text.isEmpty())
        return pieces;
    auto start = text.getCharPointer();
    for (auto p = start;; ++p)
    {
        if (*p == 0 || *p == separator)
        {
            pieces.add (juce::String (start, p));
            if (*p == 0)
                break;
            start = p + 1;
        }
    }
    return pieces;
}

namespace
{
void writeFirmware (juce::XmlElement& e, const FirmwareInfo& f)
{
    e.setAttribute (AppConstants::productID, f.productID);
    e.setAttribute (AppConstants::version, f.version);
    e.setAttribute (AppConstants::fileURL, f.fileURL);
    e.setAttribute (AppConstants::pageURL, f.pageURL);
    e.setAttribute (AppConstants::desc, f.desc);
    e.setAttribute (AppConstants::md5, f.md5);
    e.setAttribute (AppConstants::debug, f.debug);
}

// Every stored field but the digest, which is not read back.
std::unique_ptr<FirmwareInfo> readFirmware (const juce::XmlElement& e)
{
    auto f = std::make_unique<FirmwareInfo>();
    f->productID = atoiClamped (e.getStringAttribute (AppConstants::productID));
    f->version = e.getStringAttribute (AppConstants::version);
    f->fileURL = e.getStringAttribute (AppConstants::fileURL);
    f->pageURL = e.getStringAttribute (AppConstants::pageURL);
    f->desc = e.getStringAttribute (AppConstants::desc);
    f->debug = atoiClamped (e.getStringAttribute (AppConstants::debug));
    return f;
}
} // namespace

// Each release's latestFirmware is dereferenced, so it must be set. Releases, product entries and
// firmware are written in array order, which the reader keeps.
juce::String versionsToXmlText (const VersionList& records)
{
    juce::XmlElement root (AppConstants::modelCode);
    for (const auto* s : records)
    {
        auto* e = root.createNewChildElement (AppConstants::software);
        e->setAttribute (AppConstants::productID, s->productID);
        e->setAttribute (AppConstants::version, s->version);
        e->setAttribute (AppConstants::fileURL, s->fileURL);
        e->setAttribute (AppConstants::pageURL, s->pageURL);
        e->setAttribute (AppConstants::desc, s->desc);
        e->setAttribute (AppConstants::md5, s->md5);
        e->setAttribute (AppConstants::debug, s->debug);
        e->setAttribute (AppConstants::firmwareVersions, s->firmwareVersions.joinIntoString (","));
        for (const auto* p : s->products)
        {
            auto* pe = e->createNewChildElement (AppConstants::product);
            pe->setAttribute (AppConstants::productID, p->productID);
            pe->setAttribute (AppConstants::softwareID, p->softwareID);
            for (const auto* f : p->getFirmwares())
                writeFirmware (*pe->createNewChildElement (AppConstants::firmware), *f);
        }
        writeFirmware (*e->createNewChildElement (AppConstants::latestFirmware), *s->latestFirmware);
    }
    return root.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
}

namespace
{
// Counted before anything is added, so a text over the limits adds nothing.
bool storedTextWithinLimits (const juce::XmlElement& root)
{
    // Uses the reader's own tag tests: exact for the release tag, case-insensitive for the product
    // tag. Every child of a product is counted, just as the reader turns each into a firmware, so
    // the counts match what would be built.
    int releases = 0;
    for (const auto* e : root.getChildIterator())
    {
        if (e->getTagName() != AppConstants::software)
            continue;
        if (++releases > VersionLimits::maxReleases)
            return false;
        int products = 0;
        for (const auto* child : e->getChildIterator())
        {
            if (!child->getTagName().equalsIgnoreCase (AppConstants::product))
                continue;
            // The stored form holds the default entry too.
            if (++products > VersionLimits::maxProductsPerRelease + 1 ||
                child->getNumChildElements() > VersionLimits::maxFirmwaresPerProduct)
                return false;
        }
    }
    return true;
}
} // namespace

void addVersionsFromXmlText (VersionList& records, const juce::String& text)
{
    const auto root = xmlreader::parse (text);
    // A rejected text leaves a non-empty list untouched. On this path an empty list gets a single
    // default record.
    if (root == nullptr || !storedTextWithinLimits (*root))
    {
        if (records.isEmpty())
            addSoftware (records, std::make_unique<SoftwareInfo>());
        return;
    }

    for (const auto* e : root->getChildIterator())
    {
        // Exactly "software"; other children are skipped.
        if (e->getTagName() != AppConstants::software)
            continue;
        // Starts from the defaults. Absent attributes still overwrite the text fields with empty
        // text, but the default product entry and latest firmware stay unless the stored text
        // supplies replacements.
        auto s = std::make_unique<SoftwareInfo>();
        s->productID = atoiClamped (e->getStringAttribute (AppConstants::productID));
        s->version = e->getStringAttribute (AppConstants::version);
        s->fileURL = e->getStringAttribute (AppConstants::fileURL);
        s->pageURL = e->getStringAttribute (AppConstants::pageURL);
        s->desc = e->getStringAttribute (AppConstants::desc);
        s->md5 = e->getStringAttribute (AppConstants::md5);
        s->debug = atoiClamped (e->getStringAttribute (AppConstants::debug));
        s->firmwareVersions = splitVersionList (e->getStringAttribute (AppConstants::firmwareVersions), ',');
        for (const auto* child : e->getChildIterator())
        {
            if (child->getTagName().equalsIgnoreCase (AppConstants::product))
            {
                auto p =
                    std::make_unique<ProductInfo> (atoiClamped (child->getStringAttribute (AppConstants::productID)),
                                                   atoiClamped (child->getStringAttribute (AppConstants::softwareID)));
                for (const auto* f : child->getChildIterator())
                    p->addFirmware (readFirmware (*f));
                s->addProduct (std::move (p));
            }
            else if (child->getTagName().equalsIgnoreCase (AppConstants::latestFirmware))
            {
                // A later latestFirmware child replaces an earlier one.
                s->latestFirmware = readFirmware (*child);
            }
        }
        // A repeated version replaces the earlier record and moves it to the end, as
        // VersionList::add does.
        addSoftware (records, std::move (s));
    }
}

const SoftwareInfo* VersionsManager::recordOfProduct (int productId) const
{
    // Returns the first match in list order. Any later records of the same product are not
    // consulted.
    for (const auto* s : records)
        if (s->productID == productId)
            return s;
    return nullptr;
}

juce::String VersionsManager::firmwareToOffer (int productId, const juce::String& unitVersion,
                                               const juce::String& doNotShowTips) const
{
    const auto* record = recordOfProduct (productId);
    // Unit "1.2.9" against latest "1.3.0" compares 1002009 with 1003000, so "1.3.0" is offered. A
    // latest version that is not three parts, like the default "1.3", reads 0 and is offered only
    // to a unit version reading below 0. Any tips text reading nonzero, such as "1", hides the
    // offer.
    if (record == nullptr || atoiClamped (doNotShowTips) != 0 ||
        versionToInt (unitVersion) >= versionToInt (record->latestFirmware->version))
        return {};
    return record->latestFirmware->version;
}

juce::String updateSettingsName() { return AppConstants::modelCode + juce::String (UpdateIds::deviceProductId); }

SettingsFile& updateSettingsFile() { return settingsFileNamed (updateSettingsName()); }

juce::String readUpdateSetting (const juce::String& key, const juce::String& defaultValue)
{
    return updateSettingsFile().getValue (key, defaultValue);
}

bool writeUpdateSetting (const juce::String& key, const juce::var& value)
{
    // The value is stored in text form, and the result is whatever the settings file's setValue
    // reports.
    return updateSettingsFile().setValue (key, value.toString());
}

// The text stored under AppConstants::data, or an empty text when nothing is stored.
juce::String readStoredVersions() { return readUpdateSetting (AppConstants::data); }

bool storeVersions (const VersionList& records)
{
    // The whole list is written as one value, replacing the earlier stored text.
    return writeUpdateSetting (AppConstants::data, versionsToXmlText (records));
}
