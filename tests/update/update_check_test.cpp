/*
 * Drives UpdateCheck against a loopback HTTP server and checks what it reports and what it keeps.
 * CheckRig gives each test a temporary home holding one stored record, version 1.0.9. check() then
 * starts an UpdateCheck on the rig's VersionsManager and pumps the message loop until onResult
 * fires or ten seconds pass, returning the code, the record versions and the time taken. The tests
 * compare the server's logged requests, the stored text and the records that remain. UpdateService
 * decides which addresses, redirect targets included, may be asked at all.
 */
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "update/UpdateFixtures.h"
#include "update/model/UpdateCheck.h"

#include <gtest/gtest.h>

namespace
{
using Server = testsupport::LoopbackHttpServer;
using Reply = Server::Reply;

// The query path, which must reach the server exactly as written, query string included.
const juce::String servicePath{"/software_info/tp5/public/index.php?s=/getAppInfo/6/1.0.2"};

// A check on a fresh home, with records stored by an earlier run, reading
// the records on the message thread the way the new-firmware check does
// while the query runs.
struct CheckRig
{
    CheckRig()
    {
        // An earlier run's single record: version 1.0.9 with latest firmware 1.5.0. Failed checks
        // must leave exactly this record.
        VersionList earlier;
        auto s = std::make_unique<SoftwareInfo>();
        s->version = "1.0.9";
        s->latestFirmware->version = "1.5.0";
        addSoftware (earlier, std::move (s));
        storeVersions (earlier);
    }

    struct Run
    {
        int code = -1;
        juce::String versions;
        double seconds = 0;
    };

    Run check (const UpdateService& service)
    {
        Run run;
        UpdateCheck check (versions, service);
        check.onResult = [&] (int code) { run.code = code; };
        const auto started = juce::Time::getMillisecondCounterHiRes();
        check.start();
        // Each pump counts once in newerFirmwareSeen if product 6's record has a latest firmware
        // above 1.0.0. The loop stops when onResult sets a code or after 10,000 ms.
        testsupport::pumpUntil (
            [&]
            {
                if (const auto* record = versions.recordOfProduct (6))
                    newerFirmwareSeen +=
                        versionToInt (record->latestFirmware->version) > versionToInt ("1.0.0") ? 1 : 0;
                return run.code != -1;
            },
            10000);
        run.seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
        run.versions = updatefixtures::versionsOf (versions.getRecords());
        return run;
    }

    // Members are built in declaration order, so the temporary home exists before the
    // VersionsManager is created.
    testsupport::ScopedTempHome home;
    VersionsManager versions;
    int newerFirmwareSeen = 0;
};

struct CheckFixture : testing::Test, CheckRig
{
};
} // namespace

TEST_F (CheckFixture, TheAnswerIsStoredAndServesOffline)
{
    Server server ([] (const juce::String&) { return Reply{200, updatefixtures::threeReleases}; });
    const auto run = check (UpdateService::at (server.address (servicePath)));
    EXPECT_EQ (run.code, UpdateResult::done);
    // The stored text holds exactly the answer's records, rebuilt from it.
    EXPECT_EQ (run.versions, "1.0.3|1.1.0|1.0.4");
    // One request, sent as a GET with the path unchanged.
    EXPECT_EQ (server.requests(), juce::StringArray ("GET " + servicePath + " HTTP/1.1"));
    auto expected = readUpdateAnswer (updatefixtures::threeReleases).records;
    EXPECT_EQ (readStoredVersions(), versionsToXmlText (expected));

    // A later start without the service rebuilds the same records.
    VersionsManager later;
    UpdateCheck offline (later, UpdateService::none());
    int code = -1;
    offline.onResult = [&] (int c) { code = c; };
    offline.start();
    // With UpdateService::none the result arrives inside start(), before any message is pumped, so
    // code can be tested at once.
    EXPECT_EQ (code, UpdateResult::noAnswer);
    // A new manager given no answer holds the same records, which can only have come from the
    // stored text.
    EXPECT_EQ (versionsToXmlText (later.getRecords()), versionsToXmlText (versions.getRecords()));
}

TEST_F (CheckFixture, TheProgramAsksItsOwnServiceOverHttpsWithThePathAsWritten)
{
    const auto service = UpdateService::program();
    EXPECT_TRUE (service.address.startsWith ("https://"));
    EXPECT_TRUE (service.address.endsWith (servicePath));
    EXPECT_FALSE (service.loopbackHttpAllowed);

    struct Case
    {
        const char* address;
        bool program, test;
    };
    const Case cases[] = {
        {"https://x.example/a", true, true},
        {"http://x.example/a", false, false},
        {"http://127.0.0.1:8080/a", false, true},
        {"http://127.0.0.1/a", false, true},
        {"http://127.0.0.1.x.example/a", false, false},
        {"http://user@127.0.0.1:8080/a", false, false},
        {"http://localhost:8080/a", false, false},
        {"ftp://127.0.0.1/a", false, false},
        {"file:///etc/passwd", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (service.allows (c.address), c.program);
        EXPECT_EQ (UpdateService::at ("http://127.0.0.1/").allows (c.address), c.test);
    }
}

TEST_F (CheckFixture, RedirectsAreFollowedOnlyWhereAllowedAndOnlyFive)
{
    Server server (
        [&] (const juce::String& target)
        {
            Reply r;
            if (target == "/answer")
                return Reply{200, updatefixtures::threeReleases};
            r.status = 302;
            if (target == "/to-http")
                r.headers.set ("Location", "http://updates.example/answer");
            else if (target == "/loop")
                r.headers.set ("Location", "/loop");
            else
                r.headers.set ("Location", "/answer");
            return r;
        });

    auto run = check (UpdateService::at (server.address ("/moved")));
    EXPECT_EQ (run.code, UpdateResult::done);
    // /moved redirects to /answer, so there are two requests in all. The server's log adds up
    // across the checks below.
    EXPECT_EQ (server.requests().size(), 2);

    run = check (UpdateService::at (server.address ("/to-http")));
    EXPECT_EQ (run.code, UpdateResult::noAnswer);
    // The redirect to a plain-http host is refused without being requested, so only /to-http
    // itself is added.
    EXPECT_EQ (server.requests().size(), 3);

    run = check (UpdateService::at (server.address ("/loop")));
    EXPECT_EQ (run.code, UpdateResult::noAnswer);
    // The first request and five redirects.
    EXPECT_EQ (server.requests().size(), 3 + 6);
}

TEST_F (CheckFixture, BadAnswersLeaveTheStoredRecords)
{
    struct Case
    {
        const char* name;
        Reply reply;
        int code;
        const char* versions;
    };
    // The body is built to exactly `size` characters: the prefix, then size minus the prefix
    // length minus 2 'x' characters, then the two closing characters "\"}".
    auto bodyOfSize = [] (size_t size)
    {
        juce::String body = R"({"code":200,"data":[],"pad":")";
        body << juce::String::repeatedString ("x", (int)(size - (size_t)body.length() - 2)) << "\"}";
        return body;
    };
    // Non-200 statuses give noAnswer even with a valid body. An accepted answer with empty data
    // replaces 1.0.9 with no records, as the "" rows show.
    const Case cases[] = {
        {"404", {404, updatefixtures::threeReleases}, UpdateResult::noAnswer, "1.0.9"},
        {"500", {500, updatefixtures::threeReleases}, UpdateResult::noAnswer, "1.0.9"},
        {"empty body", {200, ""}, UpdateResult::noAnswer, "1.0.9"},
        {"not JSON", {200, "<html>maintenance</html>"}, UpdateResult::noAnswer, "1.0.9"},
        {"nested 100,000 deep", {200, juce::String::repeatedString ("[", 100000)}, UpdateResult::noAnswer, "1.0.9"},
        {"white space", {200, "  \n"}, UpdateResult::refused, "1.0.9"},
        {"a top-level array", {200, "[]"}, UpdateResult::refused, "1.0.9"},
        {"code 201", {200, R"({"code":201,"data":[{"version":"9.9.9"}]})"}, UpdateResult::refused, "1.0.9"},
        {"body of exactly 1 MB", {200, bodyOfSize (UpdateQuery::maxBodyBytes)}, UpdateResult::done, ""},
        {"body over 1 MB", {200, bodyOfSize (UpdateQuery::maxBodyBytes + 1)}, UpdateResult::noAnswer, "1.0.9"},
        {"data not an array: no entries", {200, R"({"code":200,"data":"1.1.0"})"}, UpdateResult::done, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh rig for each case so that every case starts from the stored 1.0.9 record.
        CheckRig fresh;
        Server server ([&] (const juce::String&) { return c.reply; });
        const auto run = fresh.check (UpdateService::at (server.address (servicePath)));
        EXPECT_EQ (run.code, c.code);
        EXPECT_EQ (run.versions, c.versions);
    }
}

TEST_F (CheckFixture, NoServerNoAnswer)
{
    int port = 0;
    {
        // The server is destroyed at the end of this block, which leaves a port with nothing
        // listening on it.
        Server gone ([] (const juce::String&) { return Reply{}; });
        port = gone.port;
    }
    auto run = check (UpdateService::at ("http://127.0.0.1:" + juce::String (port) + servicePath));
    EXPECT_EQ (run.code, UpdateResult::noAnswer);
    EXPECT_EQ (run.versions, "1.0.9");

    // A host that is not the loopback address is never looked up in a test.
    run = check (UpdateService::at ("http://unknown-host.invalid" + servicePath));
    EXPECT_EQ (run.code, UpdateResult::noAnswer);
    EXPECT_EQ (run.versions, "1.0.9");
    // No name lookup takes place, so the check fails in well under a second.
    EXPECT_LT (run.seconds, 1.0);
}

TEST_F (CheckFixture, SilentAndTricklingServersEndWithinTheLimit)
{
    for (auto manner : {Server::Manner::silent, Server::Manner::trickle})
    {
        SCOPED_TRACE (manner == Server::Manner::silent ? "silent" : "trickle");
        Server server (
            [&] (const juce::String&)
            {
                Reply r;
                r.manner = manner;
                return r;
            });
        const auto run = check (UpdateService::at (server.address (servicePath)));
        EXPECT_EQ (run.code, UpdateResult::noAnswer);
        EXPECT_EQ (run.versions, "1.0.9");
        // Both a silent server and a trickling one must end within the total limit plus 1.5 s of
        // slack.
        EXPECT_LT (run.seconds, UpdateQuery::totalLimitMs / 1000.0 + 1.5);
    }
}

TEST_F (CheckFixture, QuittingWhileTheServerIsSilentIsQuick)
{
    Server server (
        [] (const juce::String&)
        {
            Reply r;
            r.manner = Server::Manner::silent;
            return r;
        });
    int code = -1;
    auto check = std::make_unique<UpdateCheck> (versions, UpdateService::at (server.address (servicePath)));
    check->onResult = [&] (int c) { code = c; };
    check->start();
    // Waits until the request has arrived so that the check is destroyed while the query is in
    // flight.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return server.requests().size() == 1; }));
    const auto started = juce::Time::getMillisecondCounterHiRes();
    // Destroying the check must return within 2 s even though the server never answers.
    check = nullptr;
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0);
    // The result on its way is dropped with the check.
    testsupport::pumpMessages (50);
    EXPECT_EQ (code, -1);
    // The manager is left with no records, although the rig stored 1.0.9 before the check started.
    EXPECT_TRUE (versions.getRecords().isEmpty());
}
