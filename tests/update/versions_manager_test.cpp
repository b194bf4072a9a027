/*
 * Checks the update model from parsing up to the offer decision. versionToInt and splitVersionList
 * turn text into numbers and pieces. addSoftware, addProduct and addFirmware keep keyed lists in
 * which a repeated key replaces the old entry. versionsToXmlText and addVersionsFromXmlText write
 * and read those lists as one line of XML, which storeVersions keeps under the "data" key of the
 * update settings file. A VersionsManager given records by swapRecords answers recordOfProduct and
 * firmwareToOffer from them.
 */
#include "support/TestSupport.h"
#include "update/UpdateFixtures.h"
#include "update/model/VersionsManager.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace
{
// Brackets the pieces joined by "|", so empty pieces show as neighbouring bars: {"1", "", "2"}
// gives "[1||2]". An empty array and an array of one empty text both give "[]".
juce::String pieces (const juce::StringArray& a) { return "[" + a.joinIntoString ("|") + "]"; }

// Whether a product's firmware list can be written past addFirmware, which
// keeps the product's map of entries in step with it.
template <typename T, typename = void>
struct FirmwaresWritable : std::false_type
{
};
// Chosen only when firmwares.clear() compiles on a non-const T, that is when the list is reachable
// and writable from outside; otherwise the primary template's false stands.
template <typename T>
struct FirmwaresWritable<T, std::void_t<decltype (std::declval<T&>().firmwares.clear())>> : std::true_type
{
};
} // namespace

TEST (Versions, ThreeNumbersOrNothing)
{
    struct Case
    {
        const char* text;
        std::int64_t value;
    };
    // A value is first × 1,000,000 + second × 1,000 + third, in 64 bits. " 1.-2.3" gives 1,000,000
    // − 2,000 + 3 = 998,003, and the int extremes give 2,147,483,647,000,000 − 2,147,483,648 =
    // 2,147,481,499,516,352 with no overflow. Anything but three dot-separated parts gives 0, and
    // an empty part counts 0, so "1..2" equals "1.0.2".
    const Case cases[] = {
        {"1.0.2", 1000002},
        {"2.0.0", 2000000},
        {"1.10.0", 1010000},
        {"0.0.7", 7},
        {"12.345.678", 12345678},
        {"1.3", 0},
        {"1.0.2.1", 0},
        {"", 0},
        {"1..2", 1000002},
        {"V1.2.3", 2003} /* atoi of "V1" is 0 */,
        {" 1.-2.3", 998003},
        {"3000.0.0", 3000000000},
        {"2147483647.0.-2147483648", 2147481499516352},
        // A part beyond atoi's range makes no version.
        {"99999999999999999999.0.0", 0},
        {"1.2147483648.0", 0},
        {"1.0.-2147483649", 0},
        {"99999999999999999999.99999999999999999999.9", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (versionToInt (c.text), c.value);
    }
    EXPECT_GT (versionToInt ("3000.0.0"), versionToInt ("2999.9.9"));
    EXPECT_GT (versionToInt ("1.10.0"), versionToInt ("1.9.9"));
}

TEST (Versions, SplitKeepsEmptyPieces)
{
    struct Case
    {
        const char* text;
        char separator;
        const char* pieces;
    };
    // Text is split at every separator, so a leading, doubled or trailing one yields empty pieces:
    // "1.0." gives three pieces, the last empty, and "," alone gives two empty ones.
    const Case cases[] = {
        {"", ',', "[]"},         {"1.2,1.3", ',', "[1.2|1.3]"}, {"1.2,", ',', "[1.2|]"}, {"1.0.2", '.', "[1|0|2]"},
        {"1..2", '.', "[1||2]"}, {"1.0.", '.', "[1|0|]"},       {"abc", ',', "[abc]"},   {",", ',', "[|]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (pieces (splitVersionList (c.text, (juce::juce_wchar)c.separator)), c.pieces);
    }
}

TEST (Versions, AddingReplacesTheSameKey)
{
    VersionList records;
    // The same version text means the same record: the third add replaces the first and goes to
    // the end, so b comes before c. The fourth differs by a trailing space and is kept as a new
    // record.
    for (auto [version, desc] : {std::pair{"1.0.3", "a"}, {"1.0.4", "b"}, {"1.0.3", "c"}, {"1.0.3 ", "d"}})
    {
        auto s = std::make_unique<SoftwareInfo>();
        s->version = version;
        s->desc = desc;
        addSoftware (records, std::move (s));
    }
    ASSERT_EQ (records.size(), 3);
    EXPECT_EQ (records[0]->desc, "b");
    EXPECT_EQ (records[1]->desc, "c");
    EXPECT_EQ (records[2]->desc, "d");

    ProductInfo product (6, 2);
    // Four adds are expected to leave three firmwares with "v1.4" last. It replaces the same
    // product's "V1.4", which differs only in letter case, while (7, "1.3") stays apart from (6,
    // "1.3").
    for (auto [id, version] : {std::pair{6, "1.3"}, {6, "V1.4"}, {7, "1.3"}, {6, "v1.4"}})
    {
        auto f = std::make_unique<FirmwareInfo>();
        f->productID = id;
        f->version = version;
        product.addFirmware (std::move (f));
    }
    ASSERT_EQ (product.getFirmwares().size(), 3);
    EXPECT_EQ (product.getFirmwares()[2]->version, "v1.4");
    static_assert (!FirmwaresWritable<ProductInfo>::value, "only addFirmware changes the list");

    // A product with the default entry's pair replaces it; another stands behind it.
    SoftwareInfo s;
    // The default record's only product is (6, 2). (6, 5) differs in softwareID, so it is appended
    // after it. Adding (6, 2) again removes the default entry and appends the new one, leaving (6,
    // 5) first.
    s.addProduct (std::make_unique<ProductInfo> (6, 5));
    ASSERT_EQ (s.products.size(), 2);
    EXPECT_EQ (s.products[0]->softwareID, 2);
    s.addProduct (std::make_unique<ProductInfo> (6, 2));
    ASSERT_EQ (s.products.size(), 2);
    EXPECT_EQ (s.products[1]->softwareID, 2);
}

TEST (Versions, DefaultRecordNeverPrompts)
{
    const SoftwareInfo s;
    EXPECT_EQ (s.productID, 6);
    EXPECT_EQ (s.version, "1.0.2");
    EXPECT_EQ (s.firmwareVersions, juce::StringArray ("1.3"));
    ASSERT_EQ (s.products.size(), 1);
    EXPECT_EQ (s.products[0]->productID, 6);
    EXPECT_EQ (s.products[0]->softwareID, 2);
    ASSERT_NE (s.latestFirmware, nullptr);
    // A latest version that converts to 0 is never larger than a unit's, as the firmwareToOffer
    // cases below show, so a default record offers no firmware.
    EXPECT_EQ (versionToInt (s.latestFirmware->version), 0);
    EXPECT_TRUE (s.fileURL.endsWith ("/support/3"));
    EXPECT_TRUE (s.latestFirmware->fileURL.startsWith ("https://"));
    EXPECT_TRUE (s.latestFirmware->fileURL.endsWith ("/download.html"));
}

TEST (Versions, StoredTextRoundTrips)
{
    VersionList records;
    auto s = std::make_unique<SoftwareInfo>();
    s->version = "1.1.0";
    s->fileURL = "https://x.example/a?b=1&c=\"2\"";
    s->desc = "<new> & improved";
    s->md5 = "abc";
    s->debug = -3;
    s->firmwareVersions = {"1.2", ""};
    auto p = std::make_unique<ProductInfo> (6, 9);
    auto f = std::make_unique<FirmwareInfo>();
    f->version = "1.4.0";
    f->md5 = "digest";
    p->addFirmware (std::move (f));
    s->addProduct (std::move (p));
    s->latestFirmware->version = "1.4.0";
    s->latestFirmware->md5 = "latest digest";
    addSoftware (records, std::move (s));

    const auto text = versionsToXmlText (records);
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_FALSE (text.startsWith ("<?xml"));
    EXPECT_TRUE (text.startsWith ("<KR-600><software productID=\"6\" version=\"1.1.0\""));

    VersionList back;
    addVersionsFromXmlText (back, text);
    ASSERT_EQ (back.size(), 1);
    const auto& r = *back[0];
    EXPECT_EQ (r.fileURL, "https://x.example/a?b=1&c=\"2\"");
    EXPECT_EQ (r.desc, "<new> & improved");
    EXPECT_EQ (r.md5, "abc");
    EXPECT_EQ (r.debug, -3);
    EXPECT_EQ (pieces (r.firmwareVersions), "[1.2|]");
    ASSERT_EQ (r.products.size(), 2);
    EXPECT_EQ (r.products[1]->softwareID, 9);
    ASSERT_EQ (r.products[1]->getFirmwares().size(), 1);
    EXPECT_EQ (r.products[1]->getFirmwares()[0]->version, "1.4.0");
    // Firmware digests are stored but not read back.
    EXPECT_EQ (r.products[1]->getFirmwares()[0]->md5, "");
    EXPECT_EQ (r.latestFirmware->md5, "");
    EXPECT_EQ (r.latestFirmware->version, "1.4.0");

    // Reloading the same text leaves the same records in the same order.
    addVersionsFromXmlText (back, text);
    EXPECT_EQ (versionsToXmlText (back), versionsToXmlText (records)
                                             .replace ("md5=\"digest\"", "md5=\"\"")
                                             .replace ("md5=\"latest digest\"", "md5=\"\""));
}

TEST (Versions, StoredTextReading)
{
    struct Case
    {
        const char* name;
        juce::String text;
        int startWith; // records already in the list
        const char* versions;
    };
    const juce::String deep =
        juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000);
    // Text the parser refuses acts like empty text. It gives the default record 1.0.2 only when
    // the list was empty; otherwise it leaves the list as it was. Reading adds to records already
    // present.
    const Case cases[] = {
        {"empty text, empty list: one default record", "", 0, "[1.0.2]"},
        {"malformed: one default record", "<KR-600><software version=\"1.2.3\"", 0, "[1.0.2]"},
        {"malformed with records: kept", "not xml", 1, "[0.9.0]"},
        {"nested 100,000 deep: treated as malformed", deep, 0, "[1.0.2]"},
        {"root without children: kept", "<KR-600/>", 1, "[0.9.0]"},
        {"any root tag, other children skipped", "<X><software version=\"1.2.3\"/><Software version=\"9\"/></X>", 0,
         "[1.2.3]"},
        {"same version twice: the second, at the end",
         "<KR-600><software version=\"2.0.0\" desc=\"a\"/><software version=\"1.0.0\"/>"
         "<software version=\"2.0.0\" desc=\"b\"/></KR-600>",
         0, "[1.0.0|2.0.0]"},
        {"not cleared first", "<KR-600><software version=\"1.2.3\"/></KR-600>", 1, "[0.9.0|1.2.3]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VersionList records;
        if (c.startWith > 0)
        {
            auto s = std::make_unique<SoftwareInfo>();
            s->version = "0.9.0";
            addSoftware (records, std::move (s));
        }
        addVersionsFromXmlText (records, c.text);
        juce::StringArray versions;
        for (const auto* r : records)
            versions.add (r->version);
        EXPECT_EQ (pieces (versions), c.versions);
    }

    // Missing attributes: empty texts and zero numbers; the children's rules.
    VersionList records;
    // debug="7x" reads as 7 and productID=" -4" as -4. The PRODUCT element carries the default
    // entry's pair (6, 2) and replaces it, leaving one product. Its child <any> is read as a
    // firmware, with productID 0 when the attribute is missing.
    addVersionsFromXmlText (records, "<KR-600><software version=\"2.0.0\" debug=\"7x\" productID=\" -4\">"
                                     "<PRODUCT productID=\"6\" softwareID=\"2\"><any version=\"1.5\"/></PRODUCT>"
                                     "<latestfirmware version=\"1.5.0\"/><other/></software></KR-600>");
    ASSERT_EQ (records.size(), 1);
    const auto& r = *records[0];
    EXPECT_EQ (r.productID, -4);
    EXPECT_EQ (r.debug, 7);
    EXPECT_EQ (r.fileURL, "");
    EXPECT_TRUE (r.firmwareVersions.isEmpty());
    ASSERT_EQ (r.products.size(), 1);
    ASSERT_EQ (r.products[0]->getFirmwares().size(), 1);
    EXPECT_EQ (r.products[0]->getFirmwares()[0]->productID, 0);
    EXPECT_EQ (r.latestFirmware->version, "1.5.0");
    EXPECT_EQ (r.latestFirmware->fileURL, "");
}

namespace
{
// A stored text of `releases` releases, each with `products` product
// elements of `firmwares` firmware elements each.
juce::String storedTextOfSize (int releases, int products, int firmwares)
{
    juce::String text = "<KR-600>";
    for (int r = 0; r < releases; ++r)
    {
        // Versions 1.0.r, softwareIDs 10 + p and firmware versions 1.4.f are all distinct, and
        // none uses the default entry's softwareID 2. So no element replaces another, and the
        // counts read back follow the counts written.
        text << "<software version=\"1.0." << r << "\">";
        for (int p = 0; p < products; ++p)
        {
            text << "<product productID=\"6\" softwareID=\"" << (10 + p) << "\">";
            for (int f = 0; f < firmwares; ++f)
                text << "<firmware version=\"1.4." << f << "\"/>";
            text << "</product>";
        }
        text << "</software>";
    }
    return text + "</KR-600>";
}
} // namespace

// Each add searched the list: 33,000 stored records kept the check busy
// for minutes. A text with more than an answer can give is refused whole.
TEST (Versions, StoredTextsOverTheLimitsAddNothing)
{
    using namespace VersionLimits;
    // Each case sits at a limit or one past it. A refused text leaves an empty list holding the
    // default record 1.0.2 alone, as malformed text does.
    const struct
    {
        int releases, products, firmwares;
        bool read;
    } cases[] = {
        {maxReleases, 1, 1, true},
        {maxReleases + 1, 0, 0, false},
        // The default entry is stored beside what the service sent.
        {1, maxProductsPerRelease + 1, 1, true},
        {1, maxProductsPerRelease + 2, 0, false},
        {1, 1, maxFirmwaresPerProduct, true},
        {1, 1, maxFirmwaresPerProduct + 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.releases) + " " + juce::String (c.products) + " " + juce::String (c.firmwares));
        const auto text = storedTextOfSize (c.releases, c.products, c.firmwares);
        VersionList records;
        addVersionsFromXmlText (records, text);
        if (!c.read)
        {
            EXPECT_EQ (updatefixtures::versionsOf (records), "1.0.2");
            // Records already there are kept, and nothing is added to them.
            addVersionsFromXmlText (records, text);
            EXPECT_EQ (updatefixtures::versionsOf (records), "1.0.2");
            continue;
        }
        ASSERT_EQ (records.size(), c.releases);
        // products[0] is the default entry, so the text's first product is at index 1 and the
        // count is one more than written.
        ASSERT_EQ (records[0]->products.size(), c.products + 1);
        EXPECT_EQ (records[0]->products[1]->getFirmwares().size(), c.firmwares);
    }
}

TEST (Versions, TheUpdateSettingsFileHasItsOwnName)
{
    testsupport::ScopedTempHome home;
    EXPECT_EQ (updateSettingsName(), "KR-6006");
    VersionList records;
    addSoftware (records, std::make_unique<SoftwareInfo>());
    ASSERT_TRUE (storeVersions (records));
    // As the README names it.
    EXPECT_EQ (updateSettingsFile().getFile(), home.folder.getChildFile (".KR-6006/KR-6006.settings"));
    EXPECT_TRUE (updateSettingsFile().getFile().existsAsFile());
    EXPECT_EQ (updateSettingsFile().getValue ("data"), versionsToXmlText (records));
    EXPECT_EQ (readStoredVersions(), versionsToXmlText (records));
    // What was written is read back by a fresh reading of the file.
    EXPECT_EQ (SettingsFile (updateSettingsFile().getFile()).getValue ("data"), versionsToXmlText (records));
}

TEST (Versions, TheRecordOfTheProductIsTheFirst)
{
    // A manager with no records finds none. swapRecords exchanges the lists, so the caller's list
    // comes back empty. The three records have distinct versions and are all kept, and
    // recordOfProduct (6) returns the earlier one, "2".
    VersionsManager versions;
    EXPECT_EQ (versions.recordOfProduct (6), nullptr);
    VersionList records;
    for (auto [id, version] : {std::pair{3, "1"}, {6, "2"}, {6, "3"}})
    {
        auto s = std::make_unique<SoftwareInfo>();
        s->productID = id;
        s->version = version;
        addSoftware (records, std::move (s));
    }
    versions.swapRecords (records);
    EXPECT_TRUE (records.isEmpty());
    ASSERT_NE (versions.recordOfProduct (6), nullptr);
    EXPECT_EQ (versions.recordOfProduct (6)->version, "2");
    EXPECT_EQ (versions.recordOfProduct (7), nullptr);
}

TEST (Versions, NewFirmwareIsOfferedOnlyWhenTheLatestIsNewerThanTheUnits)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, const char*>> records; // product, latest firmware
        const char* unit;
        const char* doNotShow;
        const char* offered;
    };
    // firmwareToOffer gives the product's latest version when it converts to a larger number than
    // the unit's, and "" otherwise. A two-part latest converts to 0 and is never larger, while a
    // two-part unit converts to 0, so any three-part latest beats it. A setting of "1" suppresses
    // the offer, and "x" acts like "0".
    const Case cases[] = {
        {"newer", {{6, "1.2.3"}}, "1.2.2", "0", "1.2.3"},
        {"the unit runs the latest", {{6, "1.2.3"}}, "1.2.3", "0", ""},
        {"the unit runs a later one", {{6, "1.2.3"}}, "1.3.0", "0", ""},
        {"newer by the first number only", {{6, "2.0.0"}}, "1.99.99", "0", "2.0.0"},
        {"tips off", {{6, "1.2.3"}}, "1.0.0", "1", ""},
        {"tips setting not a number", {{6, "1.2.3"}}, "1.0.0", "x", "1.2.3"},
        {"no record of the product", {{3, "9.9.9"}}, "1.0.0", "0", ""},
        {"only the product's first record counts", {{6, "1.0.0"}, {6, "1.2.3"}}, "1.0.0", "0", ""},
        {"a latest of two numbers", {{6, "1.3"}}, "1.0.0", "0", ""},
        {"a unit version of two numbers", {{6, "1.2.3"}}, "1.3", "0", "1.2.3"},
        {"a latest whose numbers do not fit", {{6, "99999999999999999999.99999999999999999999.9"}}, "1.0.0", "0", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto records = updatefixtures::firmwareRecords (c.records);
        VersionsManager versions;
        versions.swapRecords (records);
        EXPECT_EQ (versions.firmwareToOffer (6, c.unit, c.doNotShow), juce::String (c.offered));
    }
}
