/*
 * Feeds update-service answers, as JSON text or raw bytes, to readUpdateAnswer and checks the
 * result code and the records it builds, including the defaults for absent or mistyped keys,
 * duplicate versions and products of other units. The stored form from versionsToXmlText is
 * checked as well, and records are read back through addVersionsFromXmlText or, after
 * storeVersions, from the settings file, to show that what an answer yields survives the next
 * start. answerOfSize builds answers at and just over VersionLimits. A table pins which bad bodies
 * give noAnswer, refused or done, and each of those bodies must leave no records.
 */
#include "support/TestSupport.h"
#include "update/UpdateFixtures.h"
#include "update/model/UpdateAnswer.h"

#include <gtest/gtest.h>

TEST (UpdateAnswer, ReleasesBecomeRecordsAndTheirStoredForm)
{
    const auto answer = readUpdateAnswer (updatefixtures::threeReleases);
    ASSERT_EQ (answer.code, UpdateResult::done);
    // Records keep the answer's order (1.0.3, 1.1.0, 1.0.4), not an order sorted by version.
    EXPECT_EQ (updatefixtures::versionsOf (answer.records), "1.0.3|1.1.0|1.0.4");
    const auto& first = *answer.records[0];
    EXPECT_EQ (first.fileURL, "https://a.example/103");
    EXPECT_EQ (first.pageURL, "https://a.example/d103");
    EXPECT_EQ (first.desc, "fixes");
    EXPECT_EQ (first.firmwareVersions, juce::StringArray ("1.2", "1.3"));
    // The service's product replaces the default entry of the same pair.
    ASSERT_EQ (first.products.size(), 1);
    ASSERT_EQ (first.products[0]->getFirmwares().size(), 1);
    EXPECT_EQ (first.products[0]->getFirmwares()[0]->desc, "2");
    EXPECT_EQ (first.latestFirmware->version, "1.4.0");

    // Absent keys: the tables' defaults.
    const auto& second = *answer.records[1];
    // The second release lacks these keys, so each field takes its table default: text fields
    // "0.0" or "KR-600", debug 1, and "-1" for the fields of latestFirmware.
    EXPECT_EQ (second.pageURL, "0.0");
    EXPECT_EQ (second.desc, "KR-600");
    EXPECT_EQ (second.md5, "0.0");
    EXPECT_EQ (second.firmwareVersions, juce::StringArray ("1.0"));
    EXPECT_EQ (second.debug, 1);
    EXPECT_EQ (second.latestFirmware->version, "-1");
    EXPECT_EQ (second.latestFirmware->md5, "1");
    EXPECT_EQ (second.latestFirmware->debug, -1);
    EXPECT_EQ (second.latestFirmware->productID, -1);
    // The placeholder version "-1" converts to 0 through versionToInt.
    EXPECT_EQ (versionToInt (second.latestFirmware->version), 0);

    // The single entry has no "product_id", no "desc" and no page key of its own, and "site_page"
    // feeds fileURL, so the expected text shows which fields the defaults fill.
    const auto one =
        readUpdateAnswer (R"({"code":200,"data":[{"version":"1.1.0","site_page":"https://a.example/x?a=1&b=2",
        "fmwr_ver":"1.2,","products":[{"id":6,"software_id":3,"firewares":[{"version":"1.4"}]}]}]})");
    // The stored form escapes the '&' of the URL as "&amp;" and keeps "1.2," exactly as given. The
    // default product (6, softwareID 2) comes first, and the service's product (6, 3) follows it
    // because it is a different pair.
    EXPECT_EQ (versionsToXmlText (one.records),
               "<KR-600><software productID=\"6\" version=\"1.1.0\" fileURL=\"https://a.example/x?a=1&amp;b=2\" "
               "pageURL=\"0.0\" desc=\"KR-600\" md5=\"0.0\" debug=\"1\" firmwareVersions=\"1.2,\">"
               "<product productID=\"6\" softwareID=\"2\"/>"
               "<product productID=\"6\" softwareID=\"3\"><firmware productID=\"-1\" version=\"1.4\" fileURL=\"-1\" "
               "pageURL=\"-1\" desc=\"-1\" md5=\"-1\" debug=\"1\"/></product>"
               "<latestFirmware productID=\"-1\" version=\"-1\" fileURL=\"-1\" pageURL=\"-1\" desc=\"-1\" md5=\"1\" "
               "debug=\"-1\"/></software></KR-600>");
}

TEST (UpdateAnswer, EntryRules)
{
    // Two entries with one version: the second, once.
    auto a = readUpdateAnswer (R"({"code":200,"data":[{"version":"1.2.0","desc":"x","description":"first"},
                                                      {"version":"1.2.0","description":"second"}]})");
    // The second entry with version 1.2.0 replaces the first, so one record remains. Its desc
    // comes from "description"; the first entry's "desc":"x" has no effect on it.
    ASSERT_EQ (a.records.size(), 1);
    EXPECT_EQ (a.records[0]->desc, "second");

    // A product of another unit is dropped whole; the default entry stays.
    a = readUpdateAnswer (R"({"code":200,"data":[{"version":"1.2.0","products":[
        {"id":7,"software_id":2,"firewares":[{"version":"9.9.9"}]}, {"software_id":5}]}]})");
    // The product with id 7 goes along with its firmware 9.9.9. The entry that has only a
    // software_id is dropped too, so the default pair (softwareID 2, no firmwares) is all that is
    // left.
    ASSERT_EQ (a.records.size(), 1);
    ASSERT_EQ (a.records[0]->products.size(), 1);
    EXPECT_EQ (a.records[0]->products[0]->softwareID, 2);
    EXPECT_TRUE (a.records[0]->products[0]->getFirmwares().isEmpty());

    // "code" as text counts; so does a number with a fraction.
    EXPECT_EQ (readUpdateAnswer (R"({"code":"200","data":[]})").code, UpdateResult::done);
    EXPECT_EQ (readUpdateAnswer (R"({"code":200.7,"data":[]})").code, UpdateResult::done);
    EXPECT_EQ (readUpdateAnswer (R"({"code":" 200abc"})").code, UpdateResult::done);
}

TEST (UpdateAnswer, WrongTypesAndNullsGiveDefaults)
{
    // Every field is given a value of the wrong type, and the trailing entries 7, "text" and null
    // are not objects at all.
    const auto a = readUpdateAnswer (R"({"code":200,"data":[
        {"version":null,"product_id":null,"debug":"x","site_page":12.5,"md5":true,"fmwr_ver":["a"],
         "products":{"id":6},"latest_firmware":[1,2],"description":{"a":1}},
        7, "text", null,
        {"version":"2.0.0","product_id":1e300,"debug":-1e300,"products":[5,null,{"id":"6","firewares":"no"}],
         "latest_firmware":{"version":3,"debug":"9999999999999"}}]})");
    ASSERT_EQ (a.code, UpdateResult::done);
    // Entries that are no objects give records of defaults, which share a version.
    EXPECT_EQ (updatefixtures::versionsOf (a.records), "|0.0|2.0.0");
    const auto& nulls = *a.records[0];
    // A key that is present with the wrong type is converted rather than defaulted: null and "x"
    // give 0 (an absent debug gives 1), 12.5 gives "12.5", true gives "1", and an array or an
    // object gives empty text.
    EXPECT_EQ (nulls.productID, 0);
    EXPECT_EQ (nulls.debug, 0);
    EXPECT_EQ (nulls.fileURL, "12.5");
    EXPECT_EQ (nulls.md5, "1");
    EXPECT_TRUE (nulls.firmwareVersions.isEmpty());
    EXPECT_EQ (nulls.desc, "");
    // Because "products" is an object, not an array, only the default product remains.
    EXPECT_EQ (nulls.products.size(), 1);
    EXPECT_EQ (nulls.latestFirmware->version, "-1");

    const auto& big = *a.records[2];
    // Numbers out of int range are clamped: 1e300 gives INT_MAX, -1e300 gives INT_MIN, and the
    // text "9999999999999" for debug also gives INT_MAX.
    EXPECT_EQ (big.productID, std::numeric_limits<int>::max());
    EXPECT_EQ (big.debug, std::numeric_limits<int>::min());
    // In the products array, 5 and null are skipped. {"id":"6"} counts as this unit even though
    // the id is text; it has no software_id, so it gets -1 and sits beside the default entry.
    ASSERT_EQ (big.products.size(), 2);
    EXPECT_EQ (big.products[1]->softwareID, -1);
    EXPECT_EQ (big.latestFirmware->version, "3");
    EXPECT_EQ (big.latestFirmware->debug, std::numeric_limits<int>::max());
}

TEST (UpdateAnswer, BadBodies)
{
    struct Case
    {
        const char* name;
        juce::String body;
        int code;
    };
    // noAnswer and refused are told apart case by case here. An empty body is noAnswer, but a body
    // of white space only is refused. A bare number is noAnswer, but a top-level array is refused.
    // A readable object is done even when "data" is missing or is not an array.
    const Case cases[] = {
        {"empty", "", UpdateResult::noAnswer},
        {"not JSON", "<html>busy</html>", UpdateResult::noAnswer},
        {"cut off", R"({"code":200,"data":[{"version":"1.2.0")", UpdateResult::noAnswer},
        {"a bare value", "200", UpdateResult::noAnswer},
        {"white space only", " \r\n\t ", UpdateResult::refused},
        {"a top-level array", R"([{"code":200}])", UpdateResult::refused},
        {"no code", R"({"data":[]})", UpdateResult::refused},
        {"code 500", R"({"code":500,"data":[{"version":"9.9.9"}]})", UpdateResult::refused},
        {"data not an array", R"({"code":200,"data":{"version":"9.9.9"}})", UpdateResult::done},
        {"data missing", R"({"code":200})", UpdateResult::done},
        {"nested 100,000 deep", juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000),
         UpdateResult::noAnswer},
        {"nested objects",
         "{\"code\":200,\"data\":" + juce::String::repeatedString ("{\"a\":", 100000) + "1" +
             juce::String::repeatedString ("}", 100000) + "}",
         UpdateResult::noAnswer},
        {"an integer too long for 64 bits", R"({"code":200,"data":[],"x":123456789012345678901234567890})",
         UpdateResult::noAnswer},
        {"an empty key", R"({"code":200,"data":[{"" : 1}]})", UpdateResult::noAnswer},
        {"a key that reads as empty", R"({"code":200,"\u0000x":1})", UpdateResult::noAnswer},
        {"a sign without digits", R"({"code":200,"data":[],"x":-})", UpdateResult::noAnswer},
        {"an exponent too long for an int", R"({"code":200,"data":[-2e77777777777777])", UpdateResult::noAnswer},
        {"a signed exponent too long for an int", R"({"code":200,"data":[],"x":1.5E-0000077777})",
         UpdateResult::noAnswer},
        {"exponents of 4 digits", R"({"code":200,"data":[],"x":[1e5,2.5E-3,-7e+9999]})", UpdateResult::done},
        {"a negative number", R"({"code":200,"data":[],"x":- 12})", UpdateResult::done},
        {"nesting hidden behind quoted braces",
         "{\"code\":200,\"x\":['" + juce::String::repeatedString ("]", 100) + "'," +
             juce::String::repeatedString ("[", 100) + juce::String::repeatedString ("]", 100) + "]}",
         UpdateResult::noAnswer},
        {"an empty text as a value", R"({"code":200,"data":[],"x":["",""],"y":""})", UpdateResult::done},
        {"long digits inside a text are text", R"({"code":200,"data":[],"x":"123456789012345678901234567890"})",
         UpdateResult::done},
    };
    // Every case, done included, must yield zero records.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto a = readUpdateAnswer (c.body);
        EXPECT_EQ (a.code, c.code);
        EXPECT_TRUE (a.records.isEmpty());
    }

    // Bytes that are not UTF-8 are no answer.
    const char notText[] = {'{', '"', 'c', (char)0xff, '"', ':', '1', '}'};
    EXPECT_EQ (readUpdateAnswerBytes (notText, sizeof (notText)).code, UpdateResult::noAnswer);
    // A null pointer with length 0 reads as no answer, and so does a byte order mark with nothing
    // after it, the same as the empty-body case.
    EXPECT_EQ (readUpdateAnswerBytes (nullptr, 0).code, UpdateResult::noAnswer);
    EXPECT_EQ (readUpdateAnswerBytes ("\xEF\xBB\xBF", 3).code, UpdateResult::noAnswer);
}

TEST (UpdateAnswer, AByteOrderMarkBeforeTheAnswerIsPassedOver)
{
    const juce::String body (updatefixtures::threeReleases);
    const auto withMark = "\xEF\xBB\xBF" + body.toStdString();
    const auto answer = readUpdateAnswerBytes (withMark.data(), withMark.size());
    EXPECT_EQ (answer.code, UpdateResult::done);
    EXPECT_EQ (updatefixtures::versionsOf (answer.records), "1.0.3|1.1.0|1.0.4");
    // Only at the start.
    const auto markInside = "{\xEF\xBB\xBF" + body.toStdString().substr (1);
    // Placed after the opening brace, the same mark makes the body unreadable.
    EXPECT_EQ (readUpdateAnswerBytes (markInside.data(), markInside.size()).code, UpdateResult::noAnswer);
}

namespace
{
// An answer of `releases` releases, each with `products` entries of this
// unit (none the default pair) of `firmwares` firmware releases each.
juce::String answerOfSize (int releases, int products, int firmwares)
{
    juce::StringArray entries;
    for (int r = 0; r < releases; ++r)
    {
        juce::StringArray productList;
        for (int p = 0; p < products; ++p)
        {
            juce::StringArray firmwareList;
            for (int f = 0; f < firmwares; ++f)
                firmwareList.add ("{\"version\":\"1.4." + juce::String (f) + "\"}");
            // Every product uses id 6, this unit, with software_id 10 and up, so none matches the
            // default pair's softwareID 2. Each one is therefore added after the default entry and
            // never replaces it.
            productList.add ("{\"id\":6,\"software_id\":" + juce::String (10 + p) + ",\"firewares\":[" +
                             firmwareList.joinIntoString (",") + "]}");
        }
        entries.add ("{\"version\":\"1.0." + juce::String (r) + "\",\"products\":[" + productList.joinIntoString (",") +
                     "]}");
    }
    return "{\"code\":200,\"data\":[" + entries.joinIntoString (",") + "]}";
}
} // namespace

// Each add searched the list: 33,000 records kept the check busy for
// minutes. The service sends a handful; far more is no answer.
TEST (UpdateAnswer, AnswersOverTheLimitsAreNoAnswer)
{
    using namespace VersionLimits;
    // Each limit is tested at its bound and one past it. The over-limit rows set the other counts
    // to 0, so only the exceeded count can cause the rejection.
    const struct
    {
        int releases, products, firmwares;
        bool read;
    } cases[] = {
        {maxReleases, 1, 1, true},
        {maxReleases + 1, 0, 0, false},
        {1, maxProductsPerRelease, 1, true},
        {1, maxProductsPerRelease + 1, 0, false},
        {1, 1, maxFirmwaresPerProduct, true},
        {1, 1, maxFirmwaresPerProduct + 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.releases) + " " + juce::String (c.products) + " " + juce::String (c.firmwares));
        const auto answer = readUpdateAnswer (answerOfSize (c.releases, c.products, c.firmwares));
        EXPECT_EQ (answer.code, c.read ? UpdateResult::done : UpdateResult::noAnswer);
        if (!c.read)
        {
            EXPECT_TRUE (answer.records.isEmpty());
            continue;
        }
        ASSERT_EQ (answer.records.size(), c.releases);
        // The extra 1 is the default product entry, so products[1] is the first generated product.
        ASSERT_EQ (answer.records[0]->products.size(), c.products + 1);
        EXPECT_EQ (answer.records[0]->products[1]->getFirmwares().size(), c.firmwares);
        // What the answer gave, stored, is read back whole.
        const auto stored = versionsToXmlText (answer.records);
        VersionList back;
        addVersionsFromXmlText (back, stored);
        // On the way back, the md5 values "-1" and "1" read as empty, so both are rewritten in the
        // expectation before the two texts are compared.
        EXPECT_EQ (versionsToXmlText (back),
                   stored.replace ("md5=\"-1\"", "md5=\"\"").replace ("md5=\"1\"", "md5=\"\""));
    }
}

// The answer is stored and the next start reads the records from the
// settings file: an answer that start could not read back is none.
TEST (UpdateAnswer, WhatAnAnswerGivesTheNextStartReadsBack)
{
    // The text goes into the JSON unescaped, so callers pass only characters that need no JSON
    // escaping.
    const auto withDescription = [] (const juce::String& text)
    { return "{\"code\":200,\"data\":[{\"version\":\"1.0.0\",\"description\":\"" + text + "\"}]}"; };
    const struct
    {
        const char* label;
        juce::String body;
        bool read;
    } cases[] = {
        {"three releases", updatefixtures::threeReleases, true},
        // Near the bound of the stored text, in its smallest elements.
        {"2,432 firmware releases", answerOfSize (VersionLimits::maxReleases, 1, 38), true},
        {"a Chinese description",
         withDescription (juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe4\xbd\xa0"), 500)), true},
        {"40,960 firmware releases in 0.9 MB",
         answerOfSize (VersionLimits::maxReleases, VersionLimits::maxProductsPerRelease, 40), false},
        {"a description of 300,000 ampersands", withDescription (juce::String::repeatedString ("&", 300000)), false},
        {"a Chinese description of 20,000 characters",
         withDescription (juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe4\xbd\xa0"), 20000)), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A fresh temporary home for each case means storeVersions writes into its own settings
        // file.
        testsupport::ScopedTempHome home;
        const auto answer = readUpdateAnswer (c.body);
        EXPECT_EQ (answer.code, c.read ? UpdateResult::done : UpdateResult::noAnswer);
        if (answer.code != UpdateResult::done)
            continue;
        ASSERT_TRUE (storeVersions (answer.records));
        // The value is read straight from the settings file on disk, not from memory, as the next
        // start would read it.
        const auto stored = SettingsFile (updateSettingsFile().getFile()).getValue ("data");
        EXPECT_TRUE (stored == versionsToXmlText (answer.records)); // (too long to print)
        VersionList back;
        addVersionsFromXmlText (back, stored);
        EXPECT_EQ (back.size(), answer.records.size());
    }
}
