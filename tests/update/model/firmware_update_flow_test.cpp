#include "device/engine/ConnectionCommands.h"
#include "simunit/DeviceLinkRig.h"
#include "support/NamedPipe.h"
#include "update/model/FirmwareFixtures.h"
#include "update/model/FirmwareUpdateFlow.h"
#include "update/model/UpdateModeLink.h"

#include <gtest/gtest.h>

#include <future>
#include <utility>

using namespace firmwaretest;
using Ending = FirmwareUpdateFlow::Ending;
using Next = FirmwareUpdateFlow::Next;
using State = FirmwareUpdateFlow::State;
using Step = simunit::SimFirmwareUpdate::Step;

namespace
{
// The flow on the engine's port with the simulated unit in its update mode
// behind it, on the test clock; the endings it tells are recorded.
struct FlowRig
{
    FlowRig()
    {
        link.unit.mode = 0;
        FirmwareUpdateFlow::Callbacks calls;
        calls.onBegin = [this] { ++begins; };
        calls.onEnded = [this] (Ending e) { endings.push_back (e); };
        flow = std::make_unique<FirmwareUpdateFlow> (link.engine, FirmwareVerifyKey(), std::move (calls));
    }

    // Plugged in and ready in its update mode.
    void connect() { connectInUpdateMode (link); }

    // A file written and read as the chooser reads it.
    std::pair<juce::File, std::shared_ptr<const FirmwareRead>> chosen (const Bytes& bytes)
    {
        const auto file = temp.write ("kr600.bin", bytes);
        return {file, std::make_shared<const FirmwareRead> (FirmwareFile::read (file))};
    }

    // The unit plugged in again in `mode`, its handshake answered.
    void plugInAgain (int mode)
    {
        link.unit.mode = mode;
        link.unit.plugIn();
        for (int i = 0; i < 40 && link.engine.deviceMode() != mode; ++i)
            link.ticks (1);
        ASSERT_EQ (link.engine.deviceMode(), mode);
    }

    void unplug()
    {
        link.unit.unplug();
        link.ticks (2);
    }

    // The replies held back and let through until the unit has taken `step`.
    void runUntilTheUnitTakes (Step step)
    {
        link.faults.holdHostward = true;
        for (int i = 0; i < 400 && link.unit.updateMode.received (step) == 0; ++i)
        {
            link.faults.releaseHeld();
            link.clock.runPending();
        }
        ASSERT_EQ (link.unit.updateMode.received (step), 1);
    }

    simunit::DeviceLinkRig link;
    TempFolder temp;
    int begins = 0;
    std::vector<Ending> endings;
    std::unique_ptr<FirmwareUpdateFlow> flow;
};
} // namespace

TEST (FirmwareUpdateFlow, AChosenPathMustBeARegularFile)
{
    TempFolder temp;
    const auto firmware = temp.write ("kr600.bin", makeFirmwareFile ({}));
    const auto folder = temp.folder.getChildFile ("folder.bin");
    ASSERT_TRUE (folder.createDirectory());
    testsupport::NamedPipe pipe (temp.folder.getChildFile ("pipe.bin"));
    ASSERT_TRUE (pipe.wasMade());

    EXPECT_EQ (FirmwareUpdateFlow::judgeChoice (firmware), std::nullopt);
    // Its contents are the update's to judge, once the unit is in its update mode.
    EXPECT_EQ (FirmwareUpdateFlow::judgeChoice (temp.write ("notes.bin", {1, 2, 3})), std::nullopt);
    for (const auto& refused : {juce::File(), folder, pipe.file, temp.folder.getChildFile ("gone.bin")})
    {
        SCOPED_TRACE (refused.getFullPathName());
        EXPECT_EQ (FirmwareUpdateFlow::judgeChoice (refused), Ending::fileRefused);
    }
    EXPECT_FALSE (pipe.readerWasBlocked());
}

TEST (FirmwareUpdateFlow, TheCautionsAreAskedInOrderAndAnythingButContinueDeclines)
{
    using Answer = FirmwareUpdateFlow::Confirmation::Answer;
    const juce::String first = "CAUTION: TO PREVENT ANY POSSSIBLE ACCIDENT DURING FIRMWARE UPDATE, \n PLEASE BACKUP "
                               "YOUR USER PATCHES FIRST. \n Are you sure to continue?";
    const juce::String second = "CAUTION: PLEASE MAKE SURE ALL YOUR PATCHES ARE BACKED UP PROPEALY. \n Are you sure "
                                "to continue?";
    struct Case
    {
        const char* name;
        std::vector<int> answers;
        std::vector<Answer> expected;
    };
    const Case cases[] = {
        {"declined at the first", {0}, {Answer::declined}},
        {"closed at the first", {-1}, {Answer::declined}},
        {"declined at the second", {1, 0}, {Answer::askNext, Answer::declined}},
        {"continue twice", {1, 1}, {Answer::askNext, Answer::confirmed}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FirmwareUpdateFlow::Confirmation confirmation;
        std::vector<Answer> got;
        for (size_t i = 0; i < c.answers.size(); ++i)
        {
            EXPECT_EQ (confirmation.question(), i == 0 ? first : second);
            got.push_back (confirmation.answer (c.answers[i]));
        }
        EXPECT_EQ (got, c.expected);
    }
}

TEST (FirmwareUpdateFlow, WhatFollowsTheUpdateModeIsDecidedByTheRequest)
{
    struct Case
    {
        const char* name;
        // Nothing: no request; "": a request without a file.
        std::optional<juce::String> requested;
        Next inUpdateMode, readyInUpdateMode;
        State state;
    };
    const Case cases[] = {
        {"no request", std::nullopt, Next::showConnectedView, Next::chooseFile, State::idle},
        {"a request without a file", juce::String(), Next::queryReady, Next::chooseFile, State::requested},
        {"a request with a file", juce::String ("/tmp/fw.bin"), Next::startRequested, Next::startRequested,
         State::requested},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FlowRig rig;
        if (c.requested)
            rig.flow->request (c.requested->isEmpty() ? juce::File() : juce::File (*c.requested), nullptr);
        EXPECT_EQ (rig.flow->whenInUpdateMode(), c.inUpdateMode);
        // The unit asked whether it is ready.
        rig.flow->readinessAsked();
        EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), c.readyInUpdateMode);
        EXPECT_EQ (rig.flow->getState(), c.state);
        EXPECT_EQ (rig.flow->isRequested(), c.requested.has_value());
    }
}

TEST (FirmwareUpdateFlow, EveryEndingIsToldOnceAndForgetsTheRequest)
{
    struct Case
    {
        const char* name;
        std::function<void (FlowRig&)> act;
        Ending ending;
        bool verified;
        // The requested file is no firmware of the unit's.
        bool badFile = false;
    };
    const Case cases[] = {
        {"update done", [] (FlowRig&) {}, Ending::done, true},
        {"not a firmware file", [] (FlowRig&) {}, Ending::fileInvalid, false, true},
        {"interrupted mid packets",
         [] (FlowRig& rig)
         {
             rig.runUntilTheUnitTakes (Step::packet);
             rig.link.unit.unplug();
             rig.link.faults.dropHeld();
         },
         Ending::interrupted, false},
        {"cut at the verify block",
         [] (FlowRig& rig)
         {
             rig.runUntilTheUnitTakes (Step::verify);
             rig.link.unit.unplug();
             rig.link.faults.dropHeld();
         },
         Ending::cutAtVerify, true},
        {"the window's Cancel",
         [] (FlowRig& rig)
         {
             rig.runUntilTheUnitTakes (Step::packet);
             rig.flow->windowEnded (true);
             rig.link.faults.holdHostward = false;
             rig.link.faults.releaseHeld();
         },
         Ending::cancelled, false},
        {"a transfer given up",
         [] (FlowRig& rig)
         {
             rig.runUntilTheUnitTakes (Step::sectionStart);
             rig.flow->transferTimedOut();
             rig.link.faults.dropHeld();
         },
         Ending::timedOut, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FlowRig rig;
        rig.connect();
        const auto [file, read] =
            rig.chosen (c.badFile ? Bytes{'N', 'O', 'P', 'E'} : makeFirmwareFile (fourSections()));
        rig.flow->request (file, read);
        // The flow is started with the request's file; a second start while
        // it runs starts nothing again.
        rig.flow->startRequested();
        rig.flow->startRequested();
        EXPECT_EQ (rig.flow->getState(), State::running);
        c.act (rig);
        for (int i = 0; i < 400 && rig.endings.empty(); ++i)
            rig.link.ticks (1);

        EXPECT_EQ (rig.endings, std::vector<Ending>{c.ending});
        EXPECT_EQ (rig.flow->getLastEnding(), c.ending);
        EXPECT_EQ (rig.flow->getState(), State::idle);
        EXPECT_FALSE (rig.flow->isRequested());
        EXPECT_EQ (rig.flow->getRequestedFile(), juce::File());
        EXPECT_EQ (rig.link.unit.updateMode.verified(), c.verified);
        EXPECT_EQ (rig.begins, 1);

        // Nothing later: no second ending, whatever the unit or the window says.
        rig.flow->windowEnded (false);
        rig.link.clock.advance (200000);
        rig.link.ticks (5);
        EXPECT_EQ (rig.endings.size(), 1u);
    }
}

// The file was read when it was chosen: the update sends that image, not a
// copy and not a second read.
TEST (FirmwareUpdateFlow, WhatTheChoiceReadIsWhatIsSent)
{
    FlowRig rig;
    rig.connect();
    const auto [file, read] = rig.chosen (makeFirmwareFile (fourSections()));
    rig.flow->start (file, read);
    EXPECT_EQ (rig.flow->getState(), State::running);
    EXPECT_EQ (rig.flow->getUpdate().getState(), FirmwareUpdate::FW_STATE_DEVICE_QUERY);
    EXPECT_EQ (&rig.flow->getUpdate().getImage(), read->image.get());
    rig.link.ticks (2);
    EXPECT_EQ (rig.link.unit.updateMode.received (Step::query), 1);
}

// The version the user saw is that of the file as chosen and read; written
// since, the user is told rather than sent bytes never shown or a file read
// again behind the version shown.
TEST (FirmwareUpdateFlow, AFileChangedSinceItWasChosenIsToldAndNothingIsSent)
{
    const auto chosen = makeFirmwareFile (fourSections(), 1, 4, 0);
    const auto otherVersion = makeFirmwareFile (fourSections(), 1, 3, 12);
    ASSERT_EQ (otherVersion.size(), chosen.size());
    const struct
    {
        const char* name;
        std::function<void (FlowRig&, const juce::File&)> change;
        Ending ending;
    } cases[] = {
        {"unchanged", [] (FlowRig&, const juce::File&) {}, Ending::done},
        {"the same size, other bytes",
         [&] (FlowRig& rig, const juce::File&) { rig.temp.rewrite ("kr600.bin", otherVersion); }, Ending::fileChanged},
        {"another size",
         [] (FlowRig& rig, const juce::File&) {
             rig.temp.rewrite ("kr600.bin", makeFirmwareFile ({{0, sectionBytes (1500, 1)}}, 1, 4, 0));
         },
         Ending::fileChanged},
        {"removed", [] (FlowRig&, const juce::File& f) { f.deleteFile(); }, Ending::fileChanged},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FlowRig rig;
        rig.connect();
        const auto [file, read] = rig.chosen (chosen);
        ASSERT_EQ (read->version(), "1.4.0");
        rig.flow->request (file, read);
        c.change (rig, file);

        rig.flow->startRequested();
        for (int i = 0; i < 400 && rig.endings.empty(); ++i)
            rig.link.ticks (1);
        EXPECT_EQ (rig.endings, std::vector<Ending>{c.ending});
        EXPECT_EQ (rig.link.unit.updateMode.received (Step::query), c.ending == Ending::done ? 1 : 0);
        EXPECT_FALSE (rig.flow->isRequested());
        EXPECT_TRUE (rig.flow->getUpdate().getImage().held == nullptr) << "nothing kept after the end";
    }
}

// The request waits through the unit's own restart into its update mode.
// Once the unit is back, a pulled cable is a cut like the others: told, and
// the request is gone, so the unit plugged in again starts nothing nobody
// started.
TEST (FirmwareUpdateFlow, APulledCableOnceTheUnitIsBackEndsTheRequest)
{
    const struct
    {
        const char* name;
        // The unit in normal mode when the request is made.
        bool fromNormalMode;
    } cases[] = {
        {"requested in normal mode, the unit restarted", true},
        {"requested in update mode", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FlowRig rig;
        rig.plugInAgain (c.fromNormalMode ? 1 : 0);
        const auto [file, read] = rig.chosen (makeFirmwareFile (fourSections()));
        rig.flow->request (file, read);
        if (c.fromNormalMode)
        {
            // The unit's own restart: gone, and back in its update mode.
            rig.unplug();
            EXPECT_TRUE (rig.endings.empty());
            EXPECT_TRUE (rig.flow->isRequested()) << "the request waits through the restart";
            rig.plugInAgain (0);
            EXPECT_EQ (rig.flow->whenInUpdateMode(), Next::startRequested);
        }

        // Pulled before the update starts.
        rig.unplug();
        EXPECT_EQ (rig.endings, std::vector<Ending>{Ending::interrupted});
        EXPECT_EQ (rig.flow->getState(), State::idle);
        EXPECT_FALSE (rig.flow->isRequested());

        rig.plugInAgain (0);
        EXPECT_EQ (rig.flow->whenInUpdateMode(), Next::showConnectedView);
        rig.link.clock.advance (200000);
        rig.link.ticks (5);
        EXPECT_EQ (rig.link.unit.updateMode.received (Step::query), 0);
        EXPECT_EQ (rig.endings, std::vector<Ending>{Ending::interrupted});
    }
}

// The readiness query is repeated until answered, so a late answer comes
// twice. From the update-mode chooser to the update's end, an answer opens
// and starts nothing, and no start begins over the update under way: one
// chooser, one update, which ends.
TEST (FirmwareUpdateFlow, FromTheChoiceToTheEndAReadinessAnswerOpensAndStartsNothing)
{
    FlowRig rig;
    rig.connect();
    const auto [file, read] = rig.chosen (makeFirmwareFile (fourSections()));
    // What a readiness answer (or another start) at each moment may do.
    const auto answeredAgain = [&, file = file, read = read] (const char* moment)
    {
        SCOPED_TRACE (moment);
        EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::nothing);
        rig.flow->start (file, read);
        rig.flow->startRequested();
        rig.flow->choiceOpened();
        rig.link.ticks (2);
        EXPECT_LE (rig.link.unit.updateMode.received (Step::query), 1);
    };

    rig.flow->readinessAsked();
    EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::chooseFile);
    rig.flow->choiceOpened();
    EXPECT_EQ (rig.flow->getState(), State::choosing);
    answeredAgain ("at the choice");
    EXPECT_EQ (rig.flow->getState(), State::choosing) << "nothing started while the chooser is open";
    EXPECT_EQ (rig.link.unit.updateMode.received (Step::query), 0);

    rig.flow->fileChosen (file);
    EXPECT_EQ (rig.flow->getState(), State::running);
    EXPECT_TRUE (rig.flow->isReadingChoice());
    answeredAgain ("during the read");
    EXPECT_EQ (rig.link.unit.updateMode.received (Step::query), 0) << "nothing sent before the read ends";

    rig.flow->fileRead (read);
    EXPECT_FALSE (rig.flow->isReadingChoice());
    rig.runUntilTheUnitTakes (Step::packet);
    answeredAgain ("during the sending");
    EXPECT_EQ (rig.flow->getUpdate().getState(), FirmwareUpdate::FW_STATE_DATA_PACKETS) << "not reset mid-way";

    rig.link.faults.holdHostward = false;
    rig.link.faults.releaseHeld();
    for (int i = 0; i < 400 && rig.endings.empty(); ++i)
        rig.link.ticks (1);
    EXPECT_EQ (rig.endings, std::vector<Ending>{Ending::done});
    EXPECT_EQ (rig.link.unit.updateMode.received (Step::query), 1);
    EXPECT_TRUE (rig.link.unit.updateMode.verified());
    EXPECT_EQ (rig.begins, 1);
    // Ended: a late answer to the old question opens nothing; the next
    // question's answer opens a chooser again.
    EXPECT_EQ (rig.flow->getState(), State::idle);
    EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::nothing);
    rig.flow->readinessAsked();
    EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::chooseFile);
}

// A readiness question opens at most one chooser: closed without a file,
// its file refused or the unit gone, later answers to it open nothing, and
// the flow is idle; a question asked anew opens one again.
TEST (FirmwareUpdateFlow, AReadinessQuestionOpensAtMostOneChooser)
{
    FlowRig rig;
    rig.connect();
    EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::nothing) << "an answer to no question";
    rig.flow->readinessAsked();
    EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::chooseFile);
    rig.flow->readinessAsked();
    EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::chooseFile) << "asked twice, still one chooser to open";
    rig.flow->choiceOpened();
    EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::nothing);
    rig.flow->choiceDropped();
    EXPECT_EQ (rig.flow->getState(), State::idle);
    EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::nothing) << "a late answer after the chooser closed";
    EXPECT_TRUE (rig.endings.empty());

    rig.flow->readinessAsked();
    EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::chooseFile);

    // Asked of a unit that has gone: the unit back answers no question.
    rig.unplug();
    rig.plugInAgain (0);
    EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::nothing);
    EXPECT_TRUE (rig.endings.empty());
}

// The unit in its update mode never answers the readiness query, which the
// link gives up. The open question is then closed and told once: a late
// answer opens no chooser, and a question asked anew and given up again is
// told again. The query given up never ends a running update.
TEST (FirmwareUpdateFlow, AReadinessQuestionGivenUpIsToldOnceAndOpensNothing)
{
    FlowRig rig;
    rig.connect();
    struct GiveUps : MIDIListener
    {
        void requestGivenUp (int command) override { commands.push_back (command); }
        std::vector<int> commands;
    } giveUps;
    rig.link.engine.addListener (&giveUps);
    // The unit's answers held back: they come after the give-up.
    rig.link.faults.holdHostward = true;
    // Asked as the update button asks; the command the link gave up.
    const auto askedAndGivenUp = [&]
    {
        giveUps.commands.clear();
        rig.flow->readinessAsked();
        rig.link.engine.send (ConnectionCommands::queryReady());
        for (int i = 0; i < 100 && giveUps.commands.empty(); ++i)
            rig.link.ticks (1);
        EXPECT_EQ (giveUps.commands.size(), 1u);
        return giveUps.commands.empty() ? 0 : giveUps.commands.front();
    };

    for (const int round : {1, 2})
    {
        SCOPED_TRACE (round);
        const int command = askedAndGivenUp();
        EXPECT_TRUE (rig.flow->givenUp (command)) << "told";
        EXPECT_FALSE (rig.flow->givenUp (command)) << "told once";
        EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::nothing) << "a late answer";
        EXPECT_EQ (rig.flow->getState(), State::idle);
        rig.link.faults.releaseHeld();
        rig.link.ticks (2);
    }
    rig.flow->readinessAsked();
    EXPECT_EQ (rig.flow->whenReadyInUpdateMode(), Next::chooseFile) << "asked anew";

    // Given up while an update runs (a question asked before its start).
    const int command = askedAndGivenUp();
    const auto [file, read] = rig.chosen (makeFirmwareFile (fourSections()));
    rig.flow->request (file, read);
    rig.flow->startRequested();
    EXPECT_FALSE (rig.flow->givenUp (command));
    EXPECT_EQ (rig.flow->getState(), State::running);
    rig.link.faults.holdHostward = false;
    rig.link.faults.releaseHeld();
    for (int i = 0; i < 400 && rig.endings.empty(); ++i)
        rig.link.ticks (1);
    EXPECT_EQ (rig.endings, std::vector<Ending>{Ending::done});
    rig.link.engine.removeListener (&giveUps);
}

// From the choice the update is under way while its file is read: the
// window's Cancel or the unit's loss end it then as at any other moment,
// and the read, when it ends, starts nothing.
TEST (FirmwareUpdateFlow, AnEndingWhileTheChoiceIsReadLeavesTheReadNothingToStart)
{
    const struct
    {
        const char* name;
        std::function<void (FlowRig&)> end;
        Ending ending;
    } cases[] = {
        {"the window's Cancel", [] (FlowRig& rig) { rig.flow->windowEnded (true); }, Ending::cancelled},
        {"the window closed", [] (FlowRig& rig) { rig.flow->windowEnded (false); }, Ending::finished},
        {"the unit's loss", [] (FlowRig& rig) { rig.unplug(); }, Ending::interrupted},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FlowRig rig;
        rig.connect();
        const auto [file, read] = rig.chosen (makeFirmwareFile (fourSections()));
        rig.flow->choiceOpened();
        rig.flow->fileChosen (file);
        c.end (rig);
        EXPECT_EQ (rig.endings, std::vector<Ending>{c.ending});
        EXPECT_EQ (rig.flow->getState(), State::idle);
        EXPECT_FALSE (rig.flow->isReadingChoice());

        rig.flow->fileRead (read);
        rig.link.clock.advance (200000);
        rig.link.ticks (5);
        EXPECT_EQ (rig.flow->getState(), State::idle);
        EXPECT_EQ (rig.link.unit.updateMode.received (Step::query), 0);
        EXPECT_EQ (rig.endings.size(), 1u);
        EXPECT_EQ (rig.begins, 0);
    }
}
