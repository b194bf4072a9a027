// The Update Firmware page of the settings: the ".bin" chooser, the version
// shown, Update and its two questions, built as the settings window builds it
// and handing its file to the cautions as the main component wires them.
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/SupportLinks.h"
#include "settings/SettingsPageRig.h"
#include "support/NamedPipe.h"
#include "support/WindowSupport.h"
#include "update/FirmwareChoice.h"
#include "update/model/FirmwareFixtures.h"

#include <filesystem>

using settingstest::PageRig;

namespace
{
const juce::String wrongPath = "alert Firmware Update / Wrong file path [OK]";

// The page's reads, held where a test says until it lets them go: before
// the header, or after it with the rest still unread.
struct ReadGate
{
    enum class Hold
    {
        none,
        beforeHeader,
        afterHeader
    };

    FirmwareRead read (const juce::File& file, const FirmwareFile::HeaderRead& told,
                       const FirmwareFile::Stopped& stopped)
    {
        ++reads;
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            readOnMessageThread = true;
        if (hold == Hold::beforeHeader)
            wait();
        return FirmwareFile::read (
            file,
            [&] (const FirmwareFileHeader& header)
            {
                told (header);
                if (afterHeader)
                    afterHeader (file);
                if (hold == Hold::afterHeader)
                    wait();
            },
            [&]
            {
                if (stopped())
                    return true;
                ++piecesRead;
                return false;
            });
    }
    void wait()
    {
        holding = true;
        testsupport::awaitEvent ("the page's held read was not let go", released);
        holding = false;
    }
    void letGo() { released.signal(); }

    // Set before the read starts.
    Hold hold = Hold::none;
    // Runs on the reading thread once the header is told.
    std::function<void (const juce::File&)> afterHeader;
    std::atomic<bool> holding{false};
    juce::WaitableEvent released{true};
    std::atomic<int> reads{0};
    // Pieces read after the header.
    std::atomic<int> piecesRead{0};
    std::atomic<bool> readOnMessageThread{false};
};

// The page on its own settings home, with the files a test chooses.
struct PageUnderTest
{
    PageUnderTest()
    {
        page = std::make_unique<UpdateFirmware> (
            rig.dialogs, rig.links, rig.clock,
            [this] (const juce::File& file, const FirmwareFile::HeaderRead& told, const FirmwareFile::Stopped& stopped)
            { return gate.read (file, told, stopped); });
        page->setSize (597, 459);
        page->setUpdateStart (
            [this] (const juce::File& file, std::shared_ptr<const FirmwareRead> read)
            {
                choice.confirm (
                    [this, path = file.getFullPathName(), read]
                    {
                        handedOver.add (path);
                        handedReads.push_back (read);
                    });
            });
    }

    ~PageUnderTest()
    {
        // The page's end waits for no read: one let go must not outlive the gate.
        gate.letGo();
        if (page != nullptr)
            awaitPageRead();
        page = nullptr;
        testsupport::awaitLetGoThreads ("the settings page's firmware read");
    }

    UpdateFirmwareContent& content() { return page->getContent(); }

    // The browse button's chooser answers with `file`; its read may go on.
    void chooseWithoutWaiting (const juce::File& file)
    {
        rig.dialogs.chosenFile = file;
        content().getFileChooser().getBrowseButton()->triggerClick();
        testsupport::pumpMessages (5);
    }
    // Until `state` holds, the page's clock running.
    bool waitFor (std::function<bool()> state)
    {
        return testsupport::pumpUntil (
            [&]
            {
                rig.clock.runPending();
                return state();
            });
    }
    juce::String version() { return content().getVersionLabel().getText(); }

    // The browse button's chooser answers with `file`.
    void browseTo (const juce::File& file)
    {
        rig.dialogs.chosenFile = file;
        content().getFileChooser().getBrowseButton()->triggerClick();
        settle();
    }
    // Text typed into the path box.
    void type (const juce::String& text)
    {
        content().getFileChooser().setCurrentFile (juce::File::getCurrentWorkingDirectory().getChildFile (text), true);
        settle();
    }
    // A click on Update as the button delivers it (also when it is disabled).
    void clickUpdate()
    {
        content().buttonClicked (&content().getUpdateButton());
        settle();
        rig.clock.advance (UpdateFirmwareContent::confirmationDelayMs);
    }
    // The page's read of its file has ended (its result waits on the clock).
    void awaitPageRead()
    {
        testsupport::awaitThreads ("the settings page's firmware read",
                                   [this] (int ms) { return content().getLoader().waitForThreads (ms); });
    }
    // The chosen file's read has ended and its result is on the page.
    void settle()
    {
        testsupport::pumpMessages (5);
        awaitPageRead();
        rig.clock.runPending();
    }

    testsupport::ScopedTempHome home;
    PageRig rig;
    firmwaretest::TempFolder files;
    ReadGate gate;
    std::unique_ptr<UpdateFirmware> page;
    juce::StringArray handedOver;
    std::vector<std::shared_ptr<const FirmwareRead>> handedReads;
    ZDAlertWindowLookAndFeel alertLook;
    FirmwareChoice choice{rig.dialogs, alertLook, rig.clock};
};
} // namespace

TEST (UpdateFirmwarePage, StartsWhereTheLastFileWasAndTheBrowserFollows)
{
    struct Case
    {
        const char* name;
        // The stored path, made from the temporary folder; "" for none.
        const char* stored;
        bool exists;
    };
    const Case cases[] = {
        {"nothing stored", "", false},
        {"a file that is still there", "kept.bin", true},
        {"a file that has gone", "gone.bin", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        testsupport::ScopedTempHome home;
        firmwaretest::TempFolder files;
        const auto stored = juce::String (c.stored).isEmpty() ? juce::File() : files.folder.getChildFile (c.stored);
        if (c.exists)
            files.write (c.stored, firmwaretest::makeFirmwareFile (firmwaretest::fourSections()));
        if (stored != juce::File())
            writeAppSetting (AppConstants::FirmwareDir, stored.getFullPathName());

        PageRig rig;
        UpdateFirmware page (rig.dialogs, rig.links, rig.clock);
        const auto start = c.exists ? stored : documentsOrHomeFolder();
        auto& content = page.getContent();
        EXPECT_EQ (content.getFileChooser().getRecentlyUsedFilenames(), juce::StringArray (start.getFullPathName()));
        EXPECT_EQ (readAppSetting (AppConstants::CurrentDir), start.getFullPathName());
        EXPECT_TRUE (content.getFileChooser().getCurrentFileText().isEmpty());
        EXPECT_FALSE (content.getUpdateButton().isEnabled());
        EXPECT_TRUE (content.getVersionLabel().getText().isEmpty());

        // The browser starts there, through the program's chooser, under
        // the toolkit's title for a file chooser.
        rig.dialogs.chosenFile = juce::File();
        content.getFileChooser().getBrowseButton()->triggerClick();
        testsupport::pumpMessages (5);
        EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("chooser *.bin"));
        EXPECT_EQ (rig.dialogs.startedIn, start);
        EXPECT_EQ (rig.dialogs.chooserTitle, "Choose a new file");
    }
}

TEST (UpdateFirmwarePage, ABinFileShowsItsVersionAndAnyOtherChoiceTakesUpdateAway)
{
    PageUnderTest t;
    auto& content = t.content();
    const auto firmware = t.files.write ("kr600.bin", firmwaretest::makeFirmwareFile ({}, 1, 3, 12));
    const auto text = t.files.write ("notes.txt", {1, 2, 3});
    const auto upper = t.files.write ("KR600.BIN", firmwaretest::makeFirmwareFile ({}, 2, 0, 1));
    const auto folder = t.files.folder.getChildFile ("folder.bin");
    folder.createDirectory();
    // Read on the message thread, a named pipe would block it for good.
    testsupport::NamedPipe pipe (t.files.folder.getChildFile ("x.bin"));
    ASSERT_TRUE (pipe.wasMade());
    const auto device = t.files.folder.getChildFile ("zero.bin");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, true));

    t.browseTo (firmware);
    EXPECT_TRUE (content.getUpdateButton().isEnabled());
    EXPECT_EQ (content.getVersionLabel().getText(), "The selected file is firmware V1.3.12");
    EXPECT_EQ (readAppSetting (AppConstants::FirmwareDir), firmware.getFullPathName());
    EXPECT_EQ (content.getFileChooser().getRecentlyUsedFilenames(), juce::StringArray (firmware.getFullPathName()));

    // Whatever is chosen next is remembered, but only a ".bin" file may be sent.
    for (const auto& other : {text, upper, folder, pipe.file, device})
    {
        SCOPED_TRACE (other.getFileName());
        t.browseTo (firmware);
        ASSERT_TRUE (content.getUpdateButton().isEnabled());
        t.type (other.getFullPathName());
        EXPECT_FALSE (content.getUpdateButton().isEnabled());
        EXPECT_TRUE (content.getVersionLabel().getText().isEmpty());
        EXPECT_EQ (readAppSetting (AppConstants::FirmwareDir), other.getFullPathName());
        EXPECT_EQ (content.getFileChooser().getRecentlyUsedFilenames(), juce::StringArray (other.getFullPathName()));

        // A click that still gets through hands nothing over.
        t.rig.dialogs.shown.clear();
        t.rig.dialogs.answers = {1, 1};
        t.clickUpdate();
        EXPECT_EQ (t.rig.dialogs.shown, juce::StringArray (wrongPath));
        EXPECT_TRUE (t.handedOver.isEmpty());
    }
    EXPECT_FALSE (pipe.readerWasBlocked());
}

// Update greyed out without a word leaves the user guessing: whatever cannot
// hold firmware is said to be no firmware file.
TEST (UpdateFirmwarePage, WhatHoldsNoFirmwareIsSaidSoAndTakesUpdateAway)
{
    PageUnderTest t;
    auto& content = t.content();
    const juce::String noFirmware =
        "alert Firmware Update / Wrong firmware file or damaged firmware file. Please reselect. [OK]";
    const auto firmware = t.files.write ("kr600.bin", firmwaretest::makeFirmwareFile ({}, 1, 3, 12));
    const auto header = firmwaretest::makeFirmwareFile ({}, 1, 3, 12);
    const auto folder = t.files.folder.getChildFile ("folder.bin");
    ASSERT_TRUE (folder.createDirectory());
    const auto plainFolder = t.files.folder.getChildFile ("firmware");
    ASSERT_TRUE (plainFolder.createDirectory());
    testsupport::NamedPipe pipe (t.files.folder.getChildFile ("x.bin"));
    ASSERT_TRUE (pipe.wasMade());

    const struct
    {
        const char* name;
        juce::File file;
        // What a click that still gets through says.
        juce::String clicked;
    } cases[] = {
        {"empty", t.files.write ("empty.bin", {}), noFirmware},
        {"a header cut short", t.files.write ("cut.bin", firmwaretest::Bytes (header.begin(), header.end() - 1)),
         noFirmware},
        {"a folder", folder, wrongPath},
        {"a folder by another name", plainFolder, wrongPath},
        {"a named pipe", pipe.file, wrongPath},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        t.browseTo (firmware);
        ASSERT_TRUE (content.getUpdateButton().isEnabled());
        t.rig.dialogs.shown.clear();
        t.type (c.file.getFullPathName());
        EXPECT_EQ (t.rig.dialogs.shown, juce::StringArray (noFirmware));
        EXPECT_FALSE (content.getUpdateButton().isEnabled());
        EXPECT_TRUE (content.getVersionLabel().getText().isEmpty());

        t.rig.dialogs.shown.clear();
        t.rig.dialogs.answers = {1, 1};
        t.clickUpdate();
        EXPECT_EQ (t.rig.dialogs.shown, juce::StringArray (c.clicked));
        EXPECT_TRUE (t.handedOver.isEmpty());
    }

    // Any other name is passed over in silence, as before.
    t.rig.dialogs.shown.clear();
    t.type (t.files.write ("notes.txt", {1, 2, 3}).getFullPathName());
    EXPECT_TRUE (t.rig.dialogs.shown.isEmpty());
    EXPECT_FALSE (content.getUpdateButton().isEnabled());
    EXPECT_FALSE (pipe.readerWasBlocked());
}

// The chosen file is read once, off the message thread: its version shows
// and Update comes once that read is back, and Update hands over what it
// found without reading the file again.
TEST (UpdateFirmwarePage, TheChosenFileIsReadOnceOffTheMessageThread)
{
    PageUnderTest t;
    const auto firmware =
        t.files.write ("kr600.bin", firmwaretest::makeFirmwareFile (firmwaretest::fourSections(), 1, 4, 0));
    t.rig.dialogs.chosenFile = firmware;
    t.content().getFileChooser().getBrowseButton()->triggerClick();
    testsupport::pumpMessages (5);
    t.awaitPageRead();
    // Read, but handed over only by the page's own clock.
    EXPECT_TRUE (t.content().getVersionLabel().getText().isEmpty());
    EXPECT_FALSE (t.content().getUpdateButton().isEnabled());
    t.rig.clock.runPending();
    EXPECT_EQ (t.content().getVersionLabel().getText(), "The selected file is firmware V1.4.0");
    EXPECT_TRUE (t.content().getUpdateButton().isEnabled());

    t.rig.dialogs.answers = {1, 1};
    t.content().buttonClicked (&t.content().getUpdateButton());
    EXPECT_FALSE (t.content().getLoader().isLoading()) << "Update reads nothing again";
    t.rig.clock.advance (UpdateFirmwareContent::confirmationDelayMs);
    ASSERT_EQ (t.handedReads.size(), 1u);
    EXPECT_EQ (t.handedReads[0]->version(), "1.4.0");
    ASSERT_NE (t.handedReads[0]->image, nullptr);
    EXPECT_EQ (t.handedReads[0]->image->sectionLength (0), 1000u);
}

// The largest file allowed is read once, off the message thread, and shows
// its version while the rest of it is still read; Update clicked then waits
// for the read, saying so, and goes on by itself once the read is back.
TEST (UpdateFirmwarePage, TheVersionOfTheLargestFileShowsWhileTheRestIsRead)
{
    // Pictures and all, for the screenshot of the waiting click.
    testsupport::ScopedStagedResources staged;
    PageUnderTest t;
    // Sparse: one section of zeros over the whole file.
    auto bytes = firmwaretest::makeFirmwareFile ({}, 4, 2, 1);
    const auto put32 = [&] (size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + (size_t)i] = (std::uint8_t) (v >> (8 * i));
    };
    put32 (4, (std::uint32_t) (FirmwareFile::maximumFileSize - 48));
    put32 (52, (std::uint32_t) (FirmwareFile::maximumFileSize - 80));
    std::uint8_t sum = 0;
    for (size_t i = 48; i < 80; ++i)
        sum = (std::uint8_t) (sum + bytes[i]);
    bytes[14] = sum;
    const auto largest = t.files.write ("largest.bin", bytes);
    std::filesystem::resize_file (largest.getFullPathName().toStdString(),
                                  (std::uintmax_t)FirmwareFile::maximumFileSize);

    t.gate.hold = ReadGate::Hold::afterHeader;
    t.chooseWithoutWaiting (largest);
    ASSERT_TRUE (t.waitFor ([&] { return t.version().isNotEmpty(); }));
    EXPECT_EQ (t.version(), "The selected file is firmware V4.2.1");
    EXPECT_TRUE (t.gate.holding) << "the read is still open";
    EXPECT_TRUE (t.content().getLoader().isLoading());
    EXPECT_TRUE (t.content().getUpdateButton().isEnabled());
    EXPECT_TRUE (t.content().getStatusLabel().getText().isEmpty());

    // Update now: nothing is asked yet, and the page says why.
    t.rig.dialogs.shown.clear();
    t.rig.dialogs.answers = {1, 1};
    t.content().getUpdateButton().triggerClick();
    ASSERT_TRUE (t.waitFor ([&] { return t.content().getStatusLabel().getText().isNotEmpty(); }));
    EXPECT_EQ (t.content().getStatusLabel().getText(), UpdateFirmwareContent::stillCheckingText());
    testsupport::saveScreenshot (*t.page, "update_firmware_page_click_waits_for_the_read");
    t.rig.clock.advance (10 * UpdateFirmwareContent::confirmationDelayMs);
    EXPECT_TRUE (t.rig.dialogs.shown.isEmpty());
    EXPECT_TRUE (t.handedOver.isEmpty());

    // The read ends: the click goes on with what it found.
    t.gate.letGo();
    ASSERT_TRUE (t.waitFor ([&] { return !t.content().getLoader().isLoading(); }));
    EXPECT_TRUE (t.content().getStatusLabel().getText().isEmpty());
    t.rig.clock.advance (UpdateFirmwareContent::confirmationDelayMs);
    EXPECT_EQ (t.rig.dialogs.shown, juce::StringArray (firmwaretest::cautionQuestion, firmwaretest::backupQuestion));
    ASSERT_EQ (t.handedOver, juce::StringArray (largest.getFullPathName()));
    EXPECT_EQ (t.handedReads[0]->problem, FirmwareFileProblem::none);
    ASSERT_NE (t.handedReads[0]->image, nullptr);
    EXPECT_EQ (t.handedReads[0]->image->sectionLength (0), (std::uint32_t) (FirmwareFile::maximumFileSize - 80));
    EXPECT_EQ (t.gate.reads, 1) << "read once, for the version and the update alike";
    EXPECT_FALSE (t.gate.readOnMessageThread);
}

// A click that waited for a read goes on once: the next file chosen waits
// for a click of its own.
TEST (UpdateFirmwarePage, AClickThatWaitedForTheReadGoesOnOnce)
{
    PageUnderTest t;
    const auto first = t.files.write ("first.bin", firmwaretest::makeFirmwareFile (firmwaretest::fourSections()));
    const auto second =
        t.files.write ("second.bin", firmwaretest::makeFirmwareFile (firmwaretest::fourSections(), 1, 5, 0));
    t.gate.hold = ReadGate::Hold::afterHeader;
    t.chooseWithoutWaiting (first);
    ASSERT_TRUE (t.waitFor ([&] { return t.version().isNotEmpty(); }));
    t.rig.dialogs.answers = {1, 1};
    t.content().buttonClicked (&t.content().getUpdateButton());
    t.gate.hold = ReadGate::Hold::none;
    t.gate.letGo();
    ASSERT_TRUE (t.waitFor ([&] { return !t.content().getLoader().isLoading(); }));
    t.rig.clock.advance (UpdateFirmwareContent::confirmationDelayMs);
    ASSERT_EQ (t.handedOver, juce::StringArray (first.getFullPathName()));

    t.rig.dialogs.shown.clear();
    t.rig.dialogs.answers = {1, 1};
    t.browseTo (second);
    EXPECT_EQ (t.version(), "The selected file is firmware V1.5.0");
    t.rig.clock.advance (10 * UpdateFirmwareContent::confirmationDelayMs);
    EXPECT_EQ (t.rig.dialogs.shown, juce::StringArray ("chooser *.bin")) << "nothing asked";
    EXPECT_EQ (t.handedOver, juce::StringArray (first.getFullPathName()));
}

// Another choice while the last file is still read: whatever that read
// finds, early or late, is never shown, and a click waiting for it is
// forgotten.
TEST (UpdateFirmwarePage, AChoiceWhileTheLastFileIsReadLeavesNothingOfIt)
{
    const struct
    {
        const char* name;
        ReadGate::Hold hold;
        // The next choice: a text file or a folder.
        bool folder;
        bool clickedFirst;
    } cases[] = {
        {"a text file before the header", ReadGate::Hold::beforeHeader, false, false},
        {"a folder before the header", ReadGate::Hold::beforeHeader, true, false},
        {"a text file after the header", ReadGate::Hold::afterHeader, false, false},
        {"a folder after the header and a click", ReadGate::Hold::afterHeader, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageUnderTest t;
        const auto firmware =
            t.files.write ("kr600.bin", firmwaretest::makeFirmwareFile (firmwaretest::fourSections()));
        const auto text = t.files.write ("notes.txt", {1, 2, 3});
        const auto folder = t.files.folder.getChildFile ("folder");
        ASSERT_TRUE (folder.createDirectory());

        t.gate.hold = c.hold;
        t.chooseWithoutWaiting (firmware);
        ASSERT_TRUE (t.waitFor ([&] { return t.gate.holding.load(); }));
        if (c.hold == ReadGate::Hold::afterHeader)
        {
            ASSERT_TRUE (t.waitFor ([&] { return t.version().isNotEmpty(); }));
        }
        t.rig.dialogs.answers = {1, 1};
        if (c.clickedFirst)
            t.content().buttonClicked (&t.content().getUpdateButton());

        t.content().getFileChooser().setCurrentFile (c.folder ? folder : text, true);
        testsupport::pumpMessages (5);
        EXPECT_TRUE (t.version().isEmpty());
        EXPECT_FALSE (t.content().getUpdateButton().isEnabled());

        t.rig.dialogs.shown.clear();
        t.gate.letGo();
        t.awaitPageRead();
        t.rig.clock.advance (UpdateFirmwareContent::confirmationDelayMs);
        testsupport::pumpMessages (5);
        t.rig.clock.advance (UpdateFirmwareContent::confirmationDelayMs);
        EXPECT_TRUE (t.version().isEmpty());
        EXPECT_FALSE (t.content().getUpdateButton().isEnabled());
        EXPECT_TRUE (t.content().getStatusLabel().getText().isEmpty());
        EXPECT_TRUE (t.rig.dialogs.shown.isEmpty()) << t.rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_TRUE (t.handedOver.isEmpty());
        EXPECT_EQ (t.gate.piecesRead, 0) << "the dropped read went on";
    }
}

// A file written while the page reads it holds no one version: the version
// its header showed goes, Update with it, and a click waiting for the read
// goes no further.
TEST (UpdateFirmwarePage, AFileWrittenWhileThePageReadsItIsToldAndNotShown)
{
    const juce::String changed =
        "alert Firmware Update / The firmware file has changed since it was chosen. Please choose it again. [OK]";
    for (const bool clicked : {false, true})
    {
        SCOPED_TRACE (clicked ? "clicked while read" : "not clicked");
        PageUnderTest t;
        const auto firmware =
            t.files.write ("kr600.bin", firmwaretest::makeFirmwareFile (firmwaretest::fourSections(), 1, 4, 0));
        t.gate.afterHeader = [&t] (const juce::File&)
        { t.files.rewrite ("kr600.bin", firmwaretest::makeFirmwareFile (firmwaretest::fourSections(), 1, 5, 0)); };
        t.gate.hold = ReadGate::Hold::afterHeader;
        t.chooseWithoutWaiting (firmware);
        ASSERT_TRUE (t.waitFor ([&] { return t.version().isNotEmpty(); }));
        EXPECT_EQ (t.version(), "The selected file is firmware V1.4.0");
        t.rig.dialogs.shown.clear();
        t.rig.dialogs.answers = {1, 1};
        if (clicked)
            t.content().buttonClicked (&t.content().getUpdateButton());

        t.gate.letGo();
        ASSERT_TRUE (t.waitFor ([&] { return !t.content().getLoader().isLoading(); }));
        t.rig.clock.advance (UpdateFirmwareContent::confirmationDelayMs);
        EXPECT_EQ (t.rig.dialogs.shown, juce::StringArray (changed));
        EXPECT_TRUE (t.version().isEmpty());
        EXPECT_FALSE (t.content().getUpdateButton().isEnabled());
        EXPECT_TRUE (t.content().getStatusLabel().getText().isEmpty());
        EXPECT_TRUE (t.handedOver.isEmpty());
    }
}

// A file written after its version was shown: the user is told so, sees
// the version it holds now, and may update with it; choosing the same path
// again reads it again too.
TEST (UpdateFirmwarePage, AFileChangedSinceItsVersionWasShownIsToldAndShownAgain)
{
    const juce::String changed = "alert Firmware Update / The firmware file has changed since it was chosen. Check the "
                                 "version it holds now, then click Update again. [OK]";
    const auto shown = firmwaretest::makeFirmwareFile (firmwaretest::fourSections(), 1, 4, 0);
    const auto sameSize = firmwaretest::makeFirmwareFile (firmwaretest::fourSections(), 1, 5, 2);
    const auto otherSize = firmwaretest::makeFirmwareFile ({}, 2, 0, 0);
    const struct
    {
        const char* name;
        firmwaretest::Bytes now;
        juce::String versionNow;
    } cases[] = {
        {"unchanged", shown, "1.4.0"},
        {"the same size, another version", sameSize, "1.5.2"},
        {"another size", otherSize, "2.0.0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const bool unchanged = c.now == shown;
        PageUnderTest t;
        const auto firmware = t.files.write ("kr600.bin", shown);
        t.browseTo (firmware);
        ASSERT_EQ (t.content().getVersionLabel().getText(), "The selected file is firmware V1.4.0");
        if (!unchanged)
            t.files.rewrite ("kr600.bin", c.now);

        t.rig.dialogs.shown.clear();
        t.rig.dialogs.answers = {1, 1};
        t.clickUpdate();
        EXPECT_EQ (t.rig.dialogs.shown.contains (changed), !unchanged) << t.rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_EQ (t.content().getVersionLabel().getText(), "The selected file is firmware V" + c.versionNow);
        EXPECT_TRUE (t.content().getUpdateButton().isEnabled());
        ASSERT_EQ (t.handedOver.size(), unchanged ? 1 : 0);
        if (unchanged)
            continue;

        // Update again: what is shown now is what is handed over.
        t.rig.dialogs.shown.clear();
        t.rig.dialogs.answers = {1, 1};
        t.clickUpdate();
        EXPECT_FALSE (t.rig.dialogs.shown.contains (changed));
        ASSERT_EQ (t.handedOver.size(), 1);
        EXPECT_EQ (t.handedOver[0], firmware.getFullPathName());
        EXPECT_EQ (t.handedReads[0]->version(), c.versionNow);

        // The same path chosen again after another change shows that one.
        t.files.rewrite ("kr600.bin", firmwaretest::makeFirmwareFile ({}, 3, 1, 0));
        t.browseTo (firmware);
        EXPECT_EQ (t.content().getVersionLabel().getText(), "The selected file is firmware V3.1.0");
    }
}

TEST (UpdateFirmwarePage, AMissingPathIsWrongAndStoresNothing)
{
    PageUnderTest t;
    auto& content = t.content();
    const auto firmware = t.files.write ("kr600.bin", firmwaretest::makeFirmwareFile ({}, 1, 3, 12));
    t.browseTo (firmware);

    // A typed path to nothing: the alert, and the page as it was.
    t.rig.dialogs.shown.clear();
    t.type (t.files.folder.getChildFile ("typo.bin").getFullPathName());
    EXPECT_EQ (t.rig.dialogs.shown, juce::StringArray (wrongPath));
    EXPECT_EQ (readAppSetting (AppConstants::FirmwareDir), firmware.getFullPathName());
    EXPECT_TRUE (content.getUpdateButton().isEnabled());

    // The chosen file deleted before the click.
    t.browseTo (firmware);
    ASSERT_TRUE (firmware.deleteFile());
    t.rig.dialogs.shown.clear();
    t.rig.dialogs.answers = {1, 1};
    t.clickUpdate();
    EXPECT_EQ (t.rig.dialogs.shown, juce::StringArray (wrongPath));
    EXPECT_TRUE (t.handedOver.isEmpty());
}

TEST (UpdateFirmwarePage, UpdateAsksTwiceAfterAPauseAndHandsTheClickedPathOverOnce)
{
    struct Case
    {
        const char* name;
        std::deque<int> answers;
        int questions;
        bool handedOver;
    };
    const Case cases[] = {
        {"cancel at the first", {0}, 1, false},
        {"cancel at the second", {1, 0}, 2, false},
        {"continue twice", {1, 1}, 2, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageUnderTest t;
        const auto firmware = t.files.write ("kr600.bin", firmwaretest::makeFirmwareFile ({}));
        const auto later = t.files.write ("later.bin", firmwaretest::makeFirmwareFile ({}));
        t.browseTo (firmware);
        t.rig.dialogs.shown.clear();
        t.rig.dialogs.answers = c.answers;

        t.content().buttonClicked (&t.content().getUpdateButton());
        t.rig.clock.advance (UpdateFirmwareContent::confirmationDelayMs - 1);
        EXPECT_TRUE (t.rig.dialogs.shown.isEmpty());
        // A choice made while the questions are pending does not count.
        t.browseTo (later);
        t.rig.clock.advance (1);
        juce::StringArray expected (firmwaretest::cautionQuestion);
        if (c.questions == 2)
            expected.add (firmwaretest::backupQuestion);
        expected.insert (0, "chooser *.bin");
        EXPECT_EQ (t.rig.dialogs.shown, expected);
        EXPECT_EQ (t.handedOver, c.handedOver ? juce::StringArray (firmware.getFullPathName()) : juce::StringArray());
        // Nothing of it reaches the unit.
        t.rig.settle();
        EXPECT_TRUE (t.rig.received().isEmpty());
    }
}

TEST (UpdateFirmwarePage, APageClosedBeforeTheFirstQuestionAsksNothing)
{
    PageUnderTest t;
    t.browseTo (t.files.write ("kr600.bin", firmwaretest::makeFirmwareFile ({})));
    t.rig.dialogs.shown.clear();
    t.rig.dialogs.answers = {1, 1};
    t.content().buttonClicked (&t.content().getUpdateButton());
    t.page = nullptr;
    t.rig.clock.advance (1000);
    EXPECT_TRUE (t.rig.dialogs.shown.isEmpty());
    EXPECT_TRUE (t.handedOver.isEmpty());
}

// Settings closed while the chosen file is read from a stuck disk: the page
// goes without waiting for the read, which stops at its next piece once let
// go, and nothing it read reaches anyone.
TEST (UpdateFirmwarePage, APageClosedWhileItsFileIsReadWaitsForNothing)
{
    for (auto hold : {ReadGate::Hold::beforeHeader, ReadGate::Hold::afterHeader})
    {
        SCOPED_TRACE (hold == ReadGate::Hold::beforeHeader ? "before the header" : "after the header");
        PageUnderTest t;
        t.gate.hold = hold;
        t.rig.dialogs.answers = {1, 1};
        t.chooseWithoutWaiting (t.files.write ("large.bin", firmwaretest::severalPiecesLong()));
        ASSERT_TRUE (t.waitFor ([&] { return t.gate.holding.load(); }));
        t.content().buttonClicked (&t.content().getUpdateButton());
        t.rig.dialogs.shown.clear();

        t.page = nullptr;
        EXPECT_TRUE (t.gate.holding) << "the page's end waited for its read";

        t.gate.letGo();
        ASSERT_TRUE (testsupport::awaitLetGoThreads ("the settings page's firmware read"));
        t.rig.clock.advance (UpdateFirmwareContent::confirmationDelayMs);
        testsupport::pumpMessages (5);
        t.rig.clock.runPending();
        EXPECT_EQ (t.gate.piecesRead, 0) << "the read went on after the page had gone";
        EXPECT_TRUE (t.handedOver.isEmpty());
        EXPECT_TRUE (t.rig.dialogs.shown.isEmpty()) << t.rig.dialogs.shown.joinIntoString ("\n");
    }
}

TEST (UpdateFirmwarePage, TheLayoutFollowsTheScale)
{
    for (float scale : {1.0f, 1.2f})
    {
        SCOPED_TRACE (scale);
        ConstVar::getInstance()->rate = scale;
        PageUnderTest t;
        auto& content = t.content();
        const auto at = [scale] (int x, int y, int w, int h)
        { return juce::Rectangle<int> ((int)(x * scale), (int)(y * scale), (int)(w * scale), (int)(h * scale)); };
        EXPECT_EQ (t.page->getViewport().getBounds(), juce::Rectangle<int> (0, 0, (int)(567 * scale) + 18, 449));
        EXPECT_EQ (content.getBounds(), at (0, 0, 567, 627));
        EXPECT_EQ (content.getFileChooser().getBounds(), at (52, 92, 489, 28));
        EXPECT_EQ (content.getUpdateButton().getBounds(), at (447, 132, 100, 25));
        EXPECT_EQ (content.getDownloadLink().getBounds(), at (280, 170, 270, 18));
        // The browse button is a square beside the box, 0.8 of the chooser's height.
        const int side = (int)(0.8f * (float)content.getFileChooser().getHeight());
        EXPECT_EQ (content.getFileChooser().getBrowseButton()->getBounds(),
                   juce::Rectangle<int> ((int)((float)content.getFileChooser().getWidth() -
                                               0.8f * (float)content.getFileChooser().getHeight()),
                                         0, side, side));
        ConstVar::getInstance()->rate = 1.0f;
    }
}

TEST (UpdateFirmwarePage, TheDownloadLinkOpensTheFirmwarePage)
{
    PageUnderTest t;
    EXPECT_EQ (t.content().getDownloadLink().getButtonText(), "Don't have a new firmware yet? To download >");
    t.content().getDownloadLink().triggerClick();
    testsupport::pumpMessages (5);
    EXPECT_EQ (t.rig.links.opened, juce::StringArray (SupportLinks::firmwarePage));
}
