// The firmware file's chooser and the two cautions that every entrance to
// the firmware update asks through.
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "shell/ShellFixtures.h"
#include "support/NamedPipe.h"
#include "update/FirmwareChoice.h"
#include "update/model/FirmwareFixtures.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

namespace
{

// Members are built in declaration order, so choice is built last, after dialogs, look and clock,
// and is destroyed before any of them.
struct ChoiceRig
{
    testsupport::ScopedTempHome home;
    shelltest::RecordingDialogs dialogs;
    ZDAlertWindowLookAndFeel look;
    firmwaretest::TempFolder files;
    ManualScheduler clock;
    std::unique_ptr<FirmwareChoice> choice = std::make_unique<FirmwareChoice> (dialogs, look, clock);

    // The chosen file's read has ended and been handed over.
    void settle()
    {
        // The pump lets the chooser's posted result run and start the read. The bounded wait then
        // lets the read thread end, and only after that does runPending on the manual clock
        // deliver its handed-over result.
        testsupport::pumpMessages (5);
        testsupport::awaitThreads ("the chosen firmware file's read",
                                   [this] (int ms) { return choice->waitForRead (ms); });
        clock.runPending();
    }
};
} // namespace

TEST (FirmwareChoice, BothCautionsMustBeAnsweredWithContinue)
{
    struct Case
    {
        const char* name;
        std::deque<int> answers;
        juce::StringArray shown;
        bool confirmed;
    };
    // The answers are 0 for Cancel, -1 for a closed dialog and 1 for Continue. The second caution
    // appears only after a Continue to the first, and confirmation follows only two Continues.
    const Case cases[] = {
        {"cancel at the first", {0}, {firmwaretest::cautionQuestion}, false},
        {"closed at the first", {-1}, {firmwaretest::cautionQuestion}, false},
        {"cancel at the second", {1, 0}, {firmwaretest::cautionQuestion, firmwaretest::backupQuestion}, false},
        {"continue twice", {1, 1}, {firmwaretest::cautionQuestion, firmwaretest::backupQuestion}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChoiceRig rig;
        rig.dialogs.answers = c.answers;
        int confirmed = 0;
        // No messages are pumped before the checks, so both cautions are asked and answered inside
        // confirm itself.
        rig.choice->confirm ([&] { ++confirmed; });
        EXPECT_EQ (rig.dialogs.shown, c.shown);
        EXPECT_EQ (confirmed, c.confirmed ? 1 : 0);
    }
}

TEST (FirmwareChoice, AnAnswerAfterTheChoiceHasGoneIsDropped)
{
    // Holds the question's answer until the test gives it.
    struct HoldingDialogs : shelltest::RecordingDialogs
    {
        void askQuestion (const juce::String&, const juce::String&, const juce::String&, juce::LookAndFeel&,
                          std::function<void (int)> answer) override
        {
            // The answer callback is kept rather than called, so the test decides when each answer
            // arrives and what has happened by then.
            held = std::move (answer);
        }
        std::function<void (int)> held;
    };
    HoldingDialogs dialogs;
    ZDAlertWindowLookAndFeel look;
    ManualScheduler clock;
    auto choice = std::make_unique<FirmwareChoice> (dialogs, look, clock);
    int confirmed = 0;
    choice->confirm ([&] { ++confirmed; });
    // Clearing held separates the first question's callback from the one the second caution will
    // store.
    auto first = std::exchange (dialogs.held, nullptr);
    ASSERT_TRUE (first != nullptr);
    // Continue at the first caution makes the choice ask the second, which is held in the same
    // way.
    first (1);
    choice = nullptr;
    // The second caution's Continue comes after the choice has gone.
    auto second = std::exchange (dialogs.held, nullptr);
    ASSERT_TRUE (second != nullptr);
    second (1);
    EXPECT_EQ (confirmed, 0);
}

TEST (FirmwareChoice, TheChooserTakesOnlyARegularFileAndRemembersIt)
{
    struct Case
    {
        const char* name;
        // "" for a cancelled chooser.
        const char* file;
        bool goOn;
        const char* outcome;
    };
    // gone.bin is never written, folder.bin becomes a directory and pipe.bin a named pipe, so all
    // three are refused. With goOn false, even a good file reports no outcome at all.
    const Case cases[] = {
        {"cancelled", "", true, "cancelled"},
        {"a firmware file", "kr600.bin", true, "chosen"},
        {"a file that has gone", "gone.bin", true, "refused"},
        {"a folder", "folder.bin", true, "refused"},
        {"a named pipe", "pipe.bin", true, "refused"},
        {"a file, but no more wanted", "kr600.bin", false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChoiceRig rig;
        const auto firmware = rig.files.write ("kr600.bin", firmwaretest::makeFirmwareFile ({}));
        rig.files.folder.getChildFile ("folder.bin").createDirectory();
        // Made in every case, so the final check shows that no case, not even the one that picks
        // it, blocks reading the pipe.
        testsupport::NamedPipe pipe (rig.files.folder.getChildFile ("pipe.bin"));
        ASSERT_TRUE (pipe.wasMade());
        const juce::String name (c.file);
        // An empty File makes the recorded chooser return as cancelled.
        rig.dialogs.chosenFile = name.isEmpty() ? juce::File() : rig.files.folder.getChildFile (name);

        juce::StringArray outcomes;
        juce::File chosen;
        std::shared_ptr<const FirmwareRead> read;
        FirmwareChoice::Handlers handlers;
        handlers.cancelled = [&] { outcomes.add ("cancelled"); };
        handlers.goOn = [&] { return c.goOn; };
        handlers.refused = [&] { outcomes.add ("refused"); };
        handlers.chosen = [&] (const juce::File& f)
        {
            outcomes.add ("chosen");
            chosen = f;
            // The chosen handler starts the read itself; its result is set into read only when
            // settle runs the clock.
            rig.choice->read (f, [&] (std::shared_ptr<const FirmwareRead> r) { read = std::move (r); });
        };
        rig.choice->choose (std::move (handlers));
        rig.settle();

        EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("chooser *.bin"));
        EXPECT_EQ (outcomes.joinIntoString (","), c.outcome);
        const bool wasChosen = juce::String (c.outcome) == "chosen";
        EXPECT_EQ (chosen, wasChosen ? firmware : juce::File());
        // Read once, off the message thread.
        EXPECT_EQ (read != nullptr, wasChosen);
        if (read != nullptr)
        {
            EXPECT_EQ (read->problem, FirmwareFileProblem::none);
            EXPECT_TRUE (read->isStill (firmware));
        }
        // The next chooser starts at the file taken, and only then.
        EXPECT_EQ (readAppSetting (AppConstants::FirmwareDir), wasChosen ? firmware.getFullPathName() : juce::String());
        EXPECT_FALSE (pipe.readerWasBlocked());
    }
}
