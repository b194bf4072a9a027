/*
 * Runs the update checker against a loopback HTTP server and records which question it asked and
 * which page it handed to the launcher. PromptRig fixes one response body per rig. Its run can
 * write the do-not-show setting and queue the dialog answers, then builds a CheckUpdate aimed at
 * the server's "/info" and pumps messages until the finished callback reports a code. answerWith
 * builds the JSON bodies for the table of cases. The last test destroys the checker while its
 * answer is already posted, and checks that the answer then has no effect.
 */
#include "constants/AppConstants.h"
#include "shell/ShellFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "update/CheckUpdate.h"
#include "update/UpdateFixtures.h"

#include <gtest/gtest.h>

namespace
{
using Server = testsupport::LoopbackHttpServer;

// The checker against a test server answering `body` (status 200), with
// dialogs and links answered by the test.
struct PromptRig
{
    // Every request gets status 200 and the same body, whatever path or method it asks for.
    explicit PromptRig (const juce::String& body)
        : server (
              [body] (const juce::String&) {
                  return Server::Reply{200, body};
              })
    {
    }

    int run (const juce::String& doNotShow = {}, std::deque<int> answers = {})
    {
        // An empty doNotShow writes nothing, so the check sees the temporary home's own setting;
        // the "0" case writes the setting explicitly.
        if (doNotShow.isNotEmpty())
            writeUpdateSetting (AppConstants::donotShowUpdateTips, doNotShow);
        dialogs.answers = std::move (answers);
        CheckUpdate check (versions, dialogs, launcher, UpdateService::at (server.address ("/info")));
        // -1 means not finished yet, so run returns -1 if pumpUntil gives up before the callback
        // arrives.
        int code = -1;
        check.setCheckFinished ([&] (int c) { code = c; });
        check.start();
        testsupport::pumpUntil ([&] { return code != -1; });
        return code;
    }

    // Declared first, so the temporary home exists before the server, the versions or the checker
    // are built.
    testsupport::ScopedTempHome home;
    Server server;
    VersionsManager versions;
    shelltest::RecordingDialogs dialogs;
    shelltest::RecordingLauncher launcher;
};

juce::String answerWith (std::initializer_list<const char*> versions)
{
    juce::StringArray entries;
    for (auto* v : versions)
        entries.add (juce::String (R"({"version":")") + v + R"(","site_page":"https://a.example/)" + v + "\"}");
    return R"({"code":200,"data":[)" + entries.joinIntoString (",") + "]}";
}
} // namespace

TEST (SoftwarePrompt, TheNewestReleaseIsOfferedAndItsPageOpened)
{
    PromptRig rig (updatefixtures::threeReleases);
    EXPECT_EQ (rig.run ({}, {1}), UpdateResult::done);
    EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("question Software Update / New software version (V1.1.0) "
                                                     "detected. Download now? [Download Now]"));
    EXPECT_EQ (rig.launcher.opened, juce::StringArray ("https://a.example/110"));
}

TEST (SoftwarePrompt, WhenItIsShownAndWhatOpens)
{
    struct Case
    {
        const char* name;
        juce::String body;
        const char* doNotShow;
        std::deque<int> answers;
        int code;
        const char* shown; // the version offered, or nothing
        const char* opened;
    };
    const Case cases[] = {
        {"cancel opens nothing", answerWith ({"1.0.3"}), "", {0}, UpdateResult::done, "1.0.3", ""},
        {"tips off", answerWith ({"1.0.3"}), "1", {1}, UpdateResult::done, "", ""},
        {"tips explicitly on",
         answerWith ({"1.0.3"}),
         "0",
         {1},
         UpdateResult::done,
         "1.0.3",
         "https://a.example/1.0.3"},
        {"nothing newer",
         answerWith ({"1.0.2", "1.0.1", "2.0", "1.0.2.1", "0.9.9"}),
         "",
         {1},
         UpdateResult::done,
         "",
         ""},
        {"no records", answerWith ({}), "", {1}, UpdateResult::done, "", ""},
        // One value, two texts: the first text is shown, the last page opens.
        {"same value twice",
         answerWith ({"1.0.03", "1.0.3"}),
         "",
         {1},
         UpdateResult::done,
         "1.0.03",
         "https://a.example/1.0.3"},
        {"far future",
         answerWith ({"2999.9.9", "3000.0.0"}),
         "",
         {1},
         UpdateResult::done,
         "3000.0.0",
         "https://a.example/3000.0.0"},
        {"refused", R"({"code":404})", "", {1}, UpdateResult::refused, "", ""},
        {"no answer", "oops", "", {1}, UpdateResult::noAnswer, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PromptRig rig (c.body);
        EXPECT_EQ (rig.run (c.doNotShow, c.answers), c.code);
        // An empty shown means no dialog at all; otherwise exactly one question naming that
        // version's text.
        if (juce::String (c.shown).isEmpty())
            EXPECT_TRUE (rig.dialogs.shown.isEmpty()) << rig.dialogs.shown.joinIntoString ("\n");
        else
            EXPECT_EQ (rig.dialogs.shown,
                       juce::StringArray ("question Software Update / New software version (V" +
                                          juce::String (c.shown) + ") detected. Download now? [Download Now]"));
        // Joined with "|", so an empty opened list compares equal to the empty string in the
        // table.
        EXPECT_EQ (rig.launcher.opened.joinIntoString ("|"), c.opened);
    }
}

TEST (SoftwarePrompt, AResultArrivingAfterTheCheckerIsGoneDoesNothing)
{
    PromptRig rig (updatefixtures::threeReleases);
    {
        CheckUpdate check (rig.versions, rig.dialogs, rig.launcher, UpdateService::at (rig.server.address ("/info")));
        check.start();
        // The answer comes and is posted; the checker goes before it runs.
        // No message is pumped meanwhile, or the posted answer would run.
        for (int waited = 0; rig.server.requests().size() != 1 && waited < 8000; waited += 5)
            juce::Thread::sleep (5);
        // A single request proves the answer was sent; the 300 ms sleep gives the reply time to be
        // posted before the scope ends and the checker goes.
        ASSERT_EQ (rig.server.requests().size(), 1);
        juce::Thread::sleep (300);
    }
    // Pumping only now delivers the posted answer after the checker is gone; it must neither ask
    // anything nor fill the version records.
    testsupport::pumpMessages (100);
    EXPECT_TRUE (rig.dialogs.shown.isEmpty());
    EXPECT_TRUE (rig.versions.getRecords().isEmpty());
}
