// The settings window's content and its pages, built the way the window
// builds them, against the simulated unit.
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ResourceFolder.h"
#include "constants/SupportLinks.h"
#include "effects/model/CatalogueXml.h"
#include "settings/SettingsPageRig.h"
#include "settings/SettingsTestAccess.h"
#include "support/EngineTestAccess.h"
#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"

#include <sys/stat.h>

using settingstest::PageRig;
using S = GlobalSetting;

namespace
{
// Wraps the General page's content in its test-access type, so each test reaches the page's
// controls by their field names instead of searching the component tree.
GeneralSettingContentTestAccess general (SettingView& view)
{
    return GeneralSettingContentTestAccess (view.generalSettings().getContent());
}

// Sets the shared rate for one scope, so views built while it lives lay out at that scale.
struct ScopedRate
{
    explicit ScopedRate (float rate) { ConstVar::getInstance()->rate = rate; }
    // Resets the rate to 1.0, not to the value found at construction, so tests after it start from
    // the unscaled layout.
    ~ScopedRate() { ConstVar::getInstance()->rate = 1.0f; }
};

// Gives the index of the first toggled button in an option row, or -1 when none is on. For
// example, with buttons off, on and off it returns 1.
int onOption (const GeneralSettingContent::Options& row)
{
    // The first toggled button wins, so a row showing two options at once would still read as the
    // lower index.
    for (int i = 0; i < (int)row.size(); ++i)
        if (row[(size_t)i]->getToggleState())
            return i;
    return -1;
}
} // namespace

TEST (SettingsFrame, TabsStayInTheCornerAndPagesGrowWithTheScale)
{
    PageRig rig;
    {
        // The scoped block means the view built at 1.2 is gone and the rate is back to 1.0 before
        // the second view opens.
        const ScopedRate rate (1.2f);
        auto view = rig.openView();
        for (int i = 0; i < SettingView::numTabs; ++i)
        {
            SCOPED_TRACE (i);
            // Tabs step down by their own 36 px height and keep these coordinates at 1.2. For
            // example, tab 3 is expected at (19, 128, 166, 36), because 20 + 36 * 3 = 128.
            EXPECT_EQ (view->tab (i).getBounds(), juce::Rectangle<int> (19, 20 + 36 * i, 166, 36));
            EXPECT_EQ (view->page (i).getX(), 206);
            EXPECT_EQ (view->page (i).getY(), 24);
        }
    }
    // At 1.0, a view 499 high: the General and Global EQ pages run 20 further.
    auto view = rig.openView();
    // At this height, pages 0 and 2 get 479 = 499 - 20 and the others get 459 = 499 - 40.
    view->setSize (770, 499);
    const int heights[] = {479, 459, 479, 459, 459, 459, 459};
    for (int i = 0; i < SettingView::numTabs; ++i)
        EXPECT_EQ (view->page (i).getHeight(), heights[i]) << i;

    // General first; a tab shows its page, also when clicked twice.
    EXPECT_EQ (view->shownPage(), 0);
    EXPECT_TRUE (view->tab (0).getToggleState());
    EXPECT_EQ (view->tab (0).getButtonText(), "General Settings");
    // A second click on the tab already shown must not toggle it off or move to another page.
    PageRig::click (view->tab (2));
    PageRig::click (view->tab (2));
    EXPECT_EQ (view->shownPage(), 2);
    EXPECT_TRUE (view->tab (2).getToggleState());
    EXPECT_FALSE (view->tab (0).getToggleState());
    PageRig::click (view->tab (6));
    EXPECT_EQ (view->shownPage(), 6);

    // Opening and looking around asks nothing of the unit or the user.
    rig.settle();
    // Checked after settle(), so any send queued by opening the view or switching tabs would
    // already be in the log.
    EXPECT_TRUE (rig.received().isEmpty());
    EXPECT_TRUE (rig.dialogs.shown.isEmpty());
}

TEST (GeneralPage, AnAllZeroRecordShowsTheFirstChoices)
{
    PageRig rig;
    auto view = rig.openView();
    auto page = general (*view);
    // Every option row must show its first button, because each held value is zero.
    for (auto* row :
         {&page.inputAButtons, &page.inputBButtons, &page.outputLevelButtons, &page.bypassButtons, &page.out1Buttons,
          &page.out2Buttons, &page.playModeButtons, &page.initialWaitButtons, &page.controlJackButtons})
        EXPECT_EQ (onOption (*row), 0);
    EXPECT_EQ (page.inputAButtons[0]->getButtonText(), "E.GT");
    EXPECT_EQ (page.playModeButtons[0]->getButtonText(), "Patch Mode");
    for (auto& slider : page.levelSliders)
        EXPECT_EQ (slider->getTextFromValue (slider->getValue()), "0 dB");
    EXPECT_EQ (page.usbOut1Box->getText(), "Setting Off");
    EXPECT_EQ (page.usbOut2Box->getText(), "Setting Off");
    EXPECT_FALSE (page.generalSwitchButton->getToggleState());
    // With the control-jack mode at zero, neither footswitch list can be changed. The same zero
    // shows no text in fs1Box but an item in fs2Box.
    EXPECT_FALSE (page.fs1Box->isEnabled());
    EXPECT_FALSE (page.fs2Box->isEnabled());
    EXPECT_EQ (page.fs1Box->getText(), "");
    EXPECT_EQ (page.fs2Box->getText(), "Looper Rec/Play");
    EXPECT_EQ (page.controlJackPictureName, "settings_bg_general_Controls_exp.png");
    EXPECT_EQ (page.languageBox.getText(), "English");
    rig.settle();
    EXPECT_TRUE (rig.received().isEmpty());
}

TEST (GeneralPage, LevelsSendEveryValueOfADragAndStopAtTheirTop)
{
    PageRig rig;
    auto view = rig.openView();
    auto page = general (*view);
    auto& level1 = *page.levelSliders[0];
    // Each step of the drag sends its own message, even for values that are immediately replaced.
    // The log shows each value as two bytes of 16-bit two's complement: -1 is FF FF and -5 is FF
    // FB.
    for (int v = -1; v >= -5; --v)
        level1.setValue (v, juce::sendNotificationSync);
    rig.settle();
    EXPECT_EQ (rig.received(), juce::StringArray ({"00000800: FF FF", "00000800: FF FE", "00000800: FF FD",
                                                   "00000800: FF FC", "00000800: FF FB"}));
    // The last sent value, -5, ends up both in the page's record and in the simulated unit's
    // model.
    EXPECT_EQ (rig.field (S::level1), -5);
    EXPECT_EQ (rig.model.globalValues.at (0x00000800), -5);

    auto& level5 = *page.levelSliders[4];
    // Level 5 stops at 6 while level 1 allows 20, so the sliders do not share one range.
    level5.setValue (20, juce::sendNotificationSync);
    EXPECT_EQ (level5.getValue(), 6.0);
    EXPECT_EQ (page.levelSliders[0]->getMaximum(), 20.0);
    // -61 lies below -60, shows as "Mute" and still reaches the record as -61.
    level5.setValue (-61, juce::sendNotificationSync);
    EXPECT_EQ (level5.getTextFromValue (level5.getValue()), "Mute");
    EXPECT_EQ (level5.getTextFromValue (-60), "-60 dB");
    rig.settle();
    EXPECT_EQ (rig.field (S::level5), -61);
}

TEST (GeneralPage, OptionsAndFootswitchesFollowTheControlJackMode)
{
    PageRig rig;
    // The third argument picks the table entry. In "Single FS" the boxes show entry 0, and in
    // "Dual FS" they show entry 1, each with item Id = value + 1.
    rig.hold (S::controlJackMode, 1);
    rig.hold (S::fs1Function, 3, 0);
    rig.hold (S::fs1Function, 9, 1);
    rig.hold (S::fs2Function, 12, 1);
    auto view = rig.openView();
    auto page = general (*view);
    EXPECT_TRUE (page.fs1Box->isEnabled());
    EXPECT_FALSE (page.fs2Box->isEnabled());
    // Id 4 comes from entry 0, which holds 3, because mode 1 is "Single FS".
    EXPECT_EQ (page.fs1Box->getSelectedId(), 4);

    // An option sends once, and again when clicked again.
    PageRig::click (*page.inputAButtons[1]);
    // An option that is already on sends again when clicked, so the log holds two identical
    // messages.
    PageRig::click (*page.inputAButtons[1]);
    rig.settle();
    EXPECT_EQ (rig.received(), juce::StringArray ({"00000100: 00 01", "00000100: 00 01"}));
    EXPECT_EQ (rig.field (S::inputAType), 1);
    // Clearing the log makes the next expectation count only what follows.
    rig.unit.clearLog();

    // "Tuner" in "Single FS", then in "Dual FS"; "B6 ON/OFF" on footswitch 2.
    PageRig::choose (*page.fs1Box, 8);
    // "Dual FS" sends mode 2 and switches both boxes to entry 1.
    PageRig::click (*page.controlJackButtons[2]);
    EXPECT_TRUE (page.fs2Box->isEnabled());
    // Entry 1 holds 9 for fs1 and 12 for fs2, so the boxes show Ids 10 and 13.
    EXPECT_EQ (page.fs1Box->getSelectedId(), 10);
    EXPECT_EQ (page.fs2Box->getSelectedId(), 13);
    EXPECT_EQ (page.controlJackPictureName, "settings_bg_general_Controls_dual.png");
    PageRig::choose (*page.fs1Box, 8);
    // Id 28 is value 27, so footswitch 2's entry 1 is sent as "00 01 00 1B".
    PageRig::choose (*page.fs2Box, 28);
    rig.settle();
    EXPECT_EQ (rig.received(), juce::StringArray ({"01002300: 00 00 00 07", "00000D00: 00 02", "01002300: 00 01 00 07",
                                                   "01002400: 00 01 00 1B"}));
    // The record holds 7 in two slots and 27 in a third, matching the model's tables after the
    // three table sends.
    EXPECT_EQ (rig.record().get (RecordEntry{644, 2}), 7);
    EXPECT_EQ (rig.record().get (RecordEntry{646, 2}), 7);
    EXPECT_EQ (rig.record().get (RecordEntry{652, 2}), 27);
    EXPECT_EQ (rig.model.globalTables.at (0x01002300), (std::vector<std::int16_t>{7, 7}));
    EXPECT_EQ (rig.model.globalTables.at (0x01002400)[1], 27);
    rig.unit.clearLog();

    // Back to "Single FS": only the mode is sent; footswitch 2 keeps its item.
    PageRig::click (*page.controlJackButtons[1]);
    rig.settle();
    // Going back to "Single FS" rewrites no table entry. fs1Box now shows entry 0, which was set
    // to 7 ("Tuner") before the switch.
    EXPECT_EQ (rig.received(), juce::StringArray ({"00000D00: 00 01"}));
    EXPECT_FALSE (page.fs2Box->isEnabled());
    EXPECT_EQ (page.fs2Box->getText(), "B6 ON/OFF");
    EXPECT_EQ (page.fs1Box->getText(), "Tuner");
    EXPECT_EQ (page.controlJackPictureName, "settings_bg_general_Controls_single.png");
}

TEST (GeneralPage, ReportsMoveOnlyTheirControlAndSendNothing)
{
    PageRig rig;
    rig.hold (S::fs1Function, 5, 1);
    rig.hold (S::fs2Function, 6, 1);
    auto view = rig.openView();
    auto page = general (*view);

    // A reported mode 2 moves the page to "Dual FS". The boxes then show entry 1: 5 + 1 = 6 and 6
    // + 1 = 7.
    rig.report (S::controlJackMode, 2);
    rig.settle();
    EXPECT_EQ (onOption (page.controlJackButtons), 2);
    EXPECT_TRUE (page.fs1Box->isEnabled());
    EXPECT_TRUE (page.fs2Box->isEnabled());
    EXPECT_EQ (page.fs1Box->getSelectedId(), 6);
    EXPECT_EQ (page.fs2Box->getSelectedId(), 7);
    EXPECT_EQ (page.controlJackPictureName, "settings_bg_general_Controls_dual.png");

    // No mode 3: the page stays as it was, the record keeps the value.
    rig.report (S::controlJackMode, 3);
    rig.settle();
    EXPECT_EQ (onOption (page.controlJackButtons), 2);
    EXPECT_TRUE (page.fs2Box->isEnabled());
    EXPECT_EQ (rig.field (S::controlJackMode), 3);

    // The Single-FS entry reported while "Dual FS" shows still moves fs1Box.
    rig.report (S::fs1Function, 11, 0);
    rig.settle();
    EXPECT_EQ (page.fs1Box->getText(), "Patch+");

    rig.report (S::inputBType, 2);
    // Each report moves only its own control. inputAButtons stays on 0 while inputBButtons moves
    // to 2.
    rig.report (S::level3, -30);
    rig.report (S::generalSwitch, 1);
    rig.report (S::usbOut2, 9);
    rig.settle();
    EXPECT_EQ (onOption (page.inputBButtons), 2);
    EXPECT_EQ (onOption (page.inputAButtons), 0);
    EXPECT_EQ (page.levelSliders[2]->getValue(), -30.0);
    EXPECT_TRUE (page.generalSwitchButton->getToggleState());
    // A value outside the items shows none; the record keeps it.
    EXPECT_EQ (page.usbOut2Box->getText(), "");
    EXPECT_EQ (rig.field (S::usbOut2), 9);
    // Output level 7 has no option, so the row keeps the 0 it showed from the all-zero record.
    rig.report (S::outputLevel, 7);
    rig.settle();
    EXPECT_EQ (onOption (page.outputLevelButtons), 0);
    // None of the reports in this test produced a send to the unit.
    EXPECT_TRUE (rig.received().isEmpty());
}

TEST (GeneralPage, ALanguageChoiceIsKeptForTheNextStartAndSentNowhere)
{
    const testsupport::ScopedTempHome home;
    PageRig rig;
    auto view = rig.openView();
    auto& box = general (*view).languageBox;

    // Choosing English while English already shows raises no alert.
    PageRig::choose (box, 2);
    EXPECT_TRUE (rig.dialogs.shown.isEmpty());
    // Id 1 stores "cn", clears isEnglish and asks for a restart, but the page does not change
    // language now.
    PageRig::choose (box, 1);
    EXPECT_EQ (rig.dialogs.shown,
               juce::StringArray ("alert  Settings / Please restart this app to change language. [OK]"));
    EXPECT_EQ (readAppSetting (AppConstants::Language), "cn");
    EXPECT_EQ (rig.language.isEnglish, 0);
    // Each real change of language raises the restart alert again, so there are two in total.
    PageRig::choose (box, 2);
    EXPECT_EQ (rig.dialogs.count ("alert  Settings"), 2);
    EXPECT_EQ (readAppSetting (AppConstants::Language), "en");
    rig.settle();
    EXPECT_TRUE (rig.received().isEmpty());
}

TEST (MIDIPage, ChannelsAndSourcesAreSentAsChosen)
{
    PageRig rig;
    auto view = rig.openView();
    MIDISettingsTestAccess page (view->midiSettings());
    // List Ids are one above the values sent. Channel Id 17 goes out as 0x10 = 16, in-source Id 3
    // as 2, and sync Id 4 as 3. The log keeps the order of the actions.
    PageRig::choose (page.channelBoxes[0], 17);
    PageRig::choose (page.inSourceBox, 3);
    PageRig::choose (page.syncSourceBox, 4);
    PageRig::click (*page.switchButton2);
    rig.settle();
    EXPECT_EQ (rig.received(),
               juce::StringArray ({"00003E00: 00 10", "00003D00: 00 02", "00001600: 00 03", "00004300: 00 01"}));
    EXPECT_TRUE (rig.dialogs.shown.isEmpty());
    EXPECT_EQ (rig.field (S::midiChannel1), 16);
    EXPECT_EQ (rig.model.globalValues.at (0x00003D00), 2);

    // Reports move their control and send nothing back.
    rig.unit.clearLog();
    rig.report (S::midiSwitch2, 0);
    // Channel value 16 shows the "OMNI" item, and sync value 9 matches no item, so its box shows
    // empty text.
    rig.report (S::midiChannel4, 16);
    rig.report (S::midiSyncSource, 9);
    rig.settle();
    EXPECT_FALSE (page.switchButton2->getToggleState());
    EXPECT_EQ (page.channelBoxes[3].getText(), "OMNI");
    EXPECT_EQ (page.syncSourceBox.getText(), "");
    EXPECT_TRUE (rig.received().isEmpty());
}

TEST (MIDIPage, DinOnlyIsSentOnlyAfterOk)
{
    PageRig rig;
    // A held value of 1 shows "USB Only". Choosing Id 1 asks for value 0, which is "Din Only".
    rig.hold (S::midiInSource, 1);
    auto view = rig.openView();
    auto& box = MIDISettingsTestAccess (view->midiSettings()).inSourceBox;
    const juce::String warning = "alert WARNING / If you set MIDI IN Source to DIN Only, the connection will be LOST "
                                 "and your unit will NOT be recognized by your computer. \nAre you sure to "
                                 "continue? [Cancel|OK]";

    // Cancel, then Escape (the alert closed without a button): back to
    // "USB Only", nothing sent or stored.
    for (int answer : {1, 0})
    {
        SCOPED_TRACE (answer);
        // The recorded dialogs answer with 1 for Cancel, 0 for closing without a button and 2 for
        // OK. The answer is queued before the choice so the warning finds it.
        rig.dialogs.answers.push_back (answer);
        PageRig::choose (box, 1);
        EXPECT_EQ (box.getText(), "USB Only");
        EXPECT_EQ (rig.field (S::midiInSource), 1);
    }
    // Each refused attempt shows the same warning once.
    EXPECT_EQ (rig.dialogs.shown, juce::StringArray (warning, warning));

    // A report does not change what Cancel goes back to.
    rig.report (S::midiInSource, 2);
    rig.settle();
    EXPECT_EQ (box.getText(), "Mixed");
    rig.dialogs.answers.push_back (1);
    PageRig::choose (box, 1);
    EXPECT_EQ (box.getText(), "USB Only");
    rig.settle();
    // Neither the refused choices nor the report sent anything.
    EXPECT_TRUE (rig.received().isEmpty());

    // OK: 0 sent and stored; a later Cancel returns to "Din Only".
    rig.dialogs.answers.push_back (2);
    // Answer 2 (OK) lets value 0 go out and into both the record and the model.
    PageRig::choose (box, 1);
    rig.settle();
    EXPECT_EQ (rig.received(), juce::StringArray ("00003D00: 00 00"));
    EXPECT_EQ (rig.field (S::midiInSource), 0);
    EXPECT_EQ (rig.model.globalValues.at (0x00003D00), 0);
    // As at the earlier report, Cancel returns to the last choice the user confirmed, not to the
    // reported value.
    rig.report (S::midiInSource, 1);
    rig.settle();
    rig.dialogs.answers.push_back (1);
    PageRig::choose (box, 1);
    EXPECT_EQ (box.getText(), "Din Only");
}

TEST (SettingsPages, AReportForAPageClosedMeanwhileIsDropped)
{
    PageRig rig;
    auto view = rig.openView();
    // The pages hear the reports and post their updates; then the window goes.
    EngineTestAccess::raise<&MIDIListener::globalGeneralSettingValueChanged> (rig.engine, (int)CMD_GLOBAL_INPUT_A_TYPE,
                                                                              (short)2);
    EngineTestAccess::raise<&MIDIListener::MIDIListener_MIDIValueChanged> (rig.engine, (int)CMD_MIDI_SWITCH_1,
                                                                           (short)1);
    // Releases the view before settle() runs the posted updates. The test expects nothing to be
    // sent once the pages are gone.
    view = nullptr;
    rig.settle();
    EXPECT_TRUE (rig.received().isEmpty());
}

TEST (InformationPages, LinksCopyAndTheMidiDocument)
{
    PageRig rig;
    auto view = rig.openView();
    PageRig::click (InformationPagesTestAccess::knowMoreButton (view->aboutSettings().getContent()));
    PageRig::click (InformationPagesTestAccess::manualButton (view->helpSettings()));
    PageRig::click (InformationPagesTestAccess::firmwareButton (view->helpSettings()));
    PageRig::click (InformationPagesTestAccess::softwareButton (view->helpSettings()));
    // Links open in the order their buttons were clicked.
    EXPECT_EQ (rig.links.opened, juce::StringArray (SupportLinks::aboutPage, SupportLinks::manualPage,
                                                    SupportLinks::firmwarePage, SupportLinks::softwarePage));
    for (auto& address : rig.links.opened)
        EXPECT_TRUE (address.startsWith ("https://") && LinkLauncher::isOpenable (address)) << address;
    EXPECT_TRUE (SupportLinks::aboutPage.endsWith ("/about?type=1"));

    PageRig::click (InformationPagesTestAccess::copyButton (view->helpSettings()));
    // Copy puts the support address on the clipboard and confirms with an alert.
    EXPECT_EQ (rig.clipboard.copied, juce::StringArray (SupportLinks::supportEmail));
    EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("alert Copy / Copy success! [OK]"));

    // The MIDI page opens a local document by name rather than a web link.
    PageRig::click (MIDISettingsTestAccess (view->midiSettings()).knowMoreButton);
    EXPECT_EQ (rig.links.documents, juce::StringArray ("MIDI_V01"));
}

TEST (InformationPages, TheAboutButtonScalesWithThePage)
{
    PageRig rig;
    const testsupport::ScopedStagedResources staged;
    AboutSettingScrollView about (rig.links);
    about.setSize (597, 459);
    // k = content width / 487.
    const int width = 597 - 10 - InformationPagesTestAccess::viewport (about).getScrollBarThickness();
    const float k = (float)width / 487.0f;
    EXPECT_EQ (about.getContent().getWidth(), width);
    // Each coordinate is truncated, not rounded. With k ≈ 1.189 the button would be at (410, 384,
    // 118, 28); 24 * k ≈ 28.5 gives 28.
    EXPECT_EQ (InformationPagesTestAccess::knowMoreButton (about.getContent()).getBounds(),
               juce::Rectangle<int> ((int)(345 * k), (int)(323 * k), (int)(100 * k), (int)(24 * k)));
}

TEST (InformationPages, ReleaseNotesShowTheShippedTextOrAnEmptyBox)
{
    {
        const testsupport::ScopedSourceResources resources;
        ReleaseNotesView notes;
        EXPECT_TRUE (InformationPagesTestAccess::notesEditor (notes).getText().startsWith ("Lumora Deck Editor 1.0.2"));
        // The notes are shown read-only.
        EXPECT_TRUE (InformationPagesTestAccess::notesEditor (notes).isReadOnly());
    }
    const juce::TemporaryFile emptyRoot;
    ASSERT_TRUE (emptyRoot.getFile().createDirectory());
    // The root needs its trailing slash. An empty folder has no notes file, so the editor shows
    // empty text.
    ResourceFolderSeam::overrideRoot (emptyRoot.getFile().getFullPathName() + "/");
    {
        ReleaseNotesView notes;
        EXPECT_EQ (InformationPagesTestAccess::notesEditor (notes).getText(), juce::String());
    }
    // Resetting the override before deleting the folder makes later tests read the default
    // resource folder again.
    ResourceFolderSeam::overrideRoot ({});
    emptyRoot.getFile().deleteRecursively();
}

TEST (DocumentRule, OnlyPlainFilesOfTheFolderOpenAndNeverThroughAShell)
{
    const juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE (folder.createDirectory());
    // Writes a small file and then sets its permission bits, so the cases can differ only in mode.
    const auto make = [&] (const char* name, int mode)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText ("text");
        chmod (file.getFullPathName().toRawUTF8(), (mode_t)mode);
    };
    make ("MIDI_V01", 0644);
    make ("MIDI_V01 cn.txt", 0644);
    // 0755 and 0614 both carry an execute bit, for the owner and for the group respectively. Both
    // files are refused.
    make ("run.sh", 0755);
    make ("group-run", 0614);
    make ("viewer.desktop", 0644);
    folder.getChildFile ("sub").createDirectory();
    folder.getChildFile ("sub/inner").replaceWithText ("text");
    // A link to a shell and a link to an accepted plain file are both refused, so any link is
    // refused whatever its target.
    ASSERT_EQ (symlink ("/bin/sh", folder.getChildFile ("shell").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink ("MIDI_V01", folder.getChildFile ("link").getFullPathName().toRawUTF8()), 0);

    struct Case
    {
        const char* name;
        bool opens;
    };
    // Only the two plain, non-executable files directly inside the folder open. Paths that leave
    // the folder, subfolders, missing or empty names, and names starting with "-" or "." or
    // holding a newline are refused.
    const Case cases[] = {
        {"MIDI_V01", true},   {"MIDI_V01 cn.txt", true}, {"run.sh", false},
        {"group-run", false}, {"viewer.desktop", false}, {"sub", false},
        {"sub/inner", false}, {"../MIDI_V01", false},    {"/bin/sh", false},
        {"shell", false},     {"link", false},           {"missing", false},
        {"", false},          {"-help", false},          {".hidden", false},
        {"MIDI\nV01", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto command = SystemLinkLauncher::commandForDocument (folder, c.name);
        if (c.opens)
            EXPECT_EQ (command, juce::StringArray ("xdg-open", folder.getChildFile (c.name).getFullPathName()));
        else
            EXPECT_TRUE (command.isEmpty());
    }

    // Addresses: only web pages, each one argument of xdg-open.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https://-x.example",
                                "https://a.example/ b", "mailto:support@lumora-deck.example"})
        EXPECT_TRUE (SystemLinkLauncher::commandFor (refused).isEmpty()) << refused;
    EXPECT_EQ (SystemLinkLauncher::commandFor (SupportLinks::manualPage),
               juce::StringArray ("xdg-open", SupportLinks::manualPage));
    // Removes the temporary folder with its files, subfolder and links.
    folder.deleteRecursively();
}

TEST (DocumentRule, ARefusedDocumentIsReportedByName)
{
    shelltest::RecordingDialogs dialogs;
    SystemLinkLauncher system;
    ZDAlertWindowLookAndFeel look;
    ReportingLinkLauncher launcher (system, dialogs, look);
    // A refused document makes openDocument return false and shows a warning naming the document
    // exactly as it was asked for.
    EXPECT_FALSE (launcher.openDocument ("../../bin/sh"));
    EXPECT_EQ (dialogs.shown, juce::StringArray ("warning WARNING / The document could not be opened:\n../../bin/sh"));
}

namespace
{
// The height in pixels of the rows of `area` that hold text: pixels clearly
// brighter than the dark grounds the pages draw on.
int inkHeight (const juce::Image& image, juce::Rectangle<int> area)
{
    // Rows are scanned top to bottom, and a row counts once any pixel in it is bright. The height
    // spans the first such row to the last, gaps included. For example, rows 10 and 17 give 8; no
    // bright row gives 0.
    int top = -1, bottom = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getPerceivedBrightness() > 0.4f)
            {
                if (top < 0)
                    top = y;
                bottom = y;
                // Only the x loop is left, because one bright pixel is enough to mark a row.
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// The same text as the editor screen's labels draw it (12 x scale, white).
int editorLabelInkHeight (const juce::String& text)
{
    // Uses the 12-point size at the current rate, as the editor's labels do.
    const juce::Font font (scaledf (12));
    // The extra 20 px of width and triple height leave room around the text so no ink is clipped.
    // The final true clears the image first.
    juce::Image image (juce::Image::RGB, font.getStringWidth (text) + 20, (int)font.getHeight() * 3, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawText (text, image.getBounds(), juce::Justification::centred, false);
    return inkHeight (image, image.getBounds());
}

// The settings screen in each language and at each scale, in the editor's
// face and look: `check` gets the screen, the language's file and the scale.
void inEachLanguageAndScale (
    const std::function<void (settingstest::SettingsScreen&, const char* language, float rate)>& check)
{
    // The face and look stay installed for all four runs and are removed only after the loops.
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    const testsupport::ScopedStagedResources staged;
    for (const auto* language : {"English.lng", "SimplifiedChinese.lng"})
        for (const float rate : {1.0f, 1.2f})
        {
            // Each run installs that language's catalogue before its screen is built, so every
            // caption is translated. JUCE takes ownership of the new mappings.
            juce::LocalisedStrings::setCurrentMappings (
                new juce::LocalisedStrings (catalogue::dataFile (language), false));
            // The rate is set per run and goes back to 1.0 when the run ends.
            const ScopedRate scale (rate);
            settingstest::SettingsScreen screen (0);
            check (screen, language, rate);
        }
    // Clearing the mappings and the default look keeps later tests in untranslated text and the
    // default look.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// The two pages whose rows hold options and lists.
std::vector<juce::Component*> generalAndMidiPages (settingstest::SettingsScreen& screen)
{
    // Returns the General page's scrolled content, not its scroll view, together with the MIDI
    // page.
    return {&screen.view->generalSettings().getContent(), &screen.view->midiSettings()};
}
} // namespace

TEST (SettingsLooks, OptionAndListCaptionsAreAsLargeAsTheEditorsLabels)
{
    inEachLanguageAndScale (
        [] (settingstest::SettingsScreen& screen, const char* language, float rate)
        {
            for (auto* page : generalAndMidiPages (screen))
            {
                int checked = 0;
                for (auto* child : page->getChildren())
                {
                    juce::String text;
                    juce::Rectangle<int> area;
                    if (auto* option = dynamic_cast<ZDTextButton*> (child))
                    {
                        text = option->getButtonText();
                        // The leftmost 12 scaled pixels of an option are left out, so only the
                        // region of its caption is measured.
                        area = option->getLocalBounds().withTrimmedLeft (scaled (12));
                    }
                    else if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                    {
                        text = box->getText();
                        // The rightmost 16 scaled pixels of a list box are left out.
                        area = box->getLocalBounds().withTrimmedRight (scaled (16));
                    }
                    // Children without text are neither measured nor counted.
                    if (text.isEmpty())
                        continue;
                    ++checked;
                    const auto shot = child->createComponentSnapshot (child->getLocalBounds());
                    // The caption's ink must be at least as tall as the same text drawn as an
                    // editor label.
                    EXPECT_GE (inkHeight (shot, area), editorLabelInkHeight (text))
                        << text << " (" << language << " at " << rate << ")";
                }
                // Requiring at least six captions keeps the test from passing on a page where
                // nothing was found.
                EXPECT_GE (checked, 6);
            }
            for (int tab : {0, 1})
            {
                screen.view->showPage (tab);
                // Files are named like "settings_captions_general_English_1.2.png": the language
                // file name up to its dot, then the rate with one decimal.
                testsupport::savePng (
                    screen.createComponentSnapshot (screen.getLocalBounds()),
                    testsupport::binaryDir()
                        .getChildFile ("screenshots")
                        .getChildFile (juce::String ("settings_captions_") + (tab == 0 ? "general_" : "midi_") +
                                       juce::String (language).upToFirstOccurrenceOf (".", false, false) + "_" +
                                       juce::String (rate, 1) + ".png"));
            }
        });
}

namespace
{
// The columns of a list box's text and of its arrow: the arrow alone is the
// box drawn without text; the text is where the box with it differs.
struct InkColumns
{
    // -1 means no such column was found.
    int textRight = -1, arrowLeft = -1;
};

InkColumns inkColumns (juce::ComboBox& box)
{
    const auto withText = box.createComponentSnapshot (box.getLocalBounds());
    const auto text = box.getText();
    // The text is removed and later put back without notification, so no listener fires and
    // nothing is sent.
    box.setText ({}, juce::dontSendNotification);
    const auto arrowOnly = box.createComponentSnapshot (box.getLocalBounds());
    box.setText (text, juce::dontSendNotification);
    InkColumns columns;
    for (int x = 0; x < withText.getWidth(); ++x)
        for (int y = 0; y < withText.getHeight(); ++y)
        {
            const auto a = withText.getPixelAt (x, y), b = arrowOnly.getPixelAt (x, y);
            // textRight ends as the rightmost column where the two pictures differ in brightness
            // by more than 0.1.
            if (std::abs (a.getPerceivedBrightness() - b.getPerceivedBrightness()) > 0.1f)
                columns.textRight = x;
            // arrowLeft is the first column, scanning left to right, with any pixel brighter than
            // 0.2 in the text-less picture.
            if (columns.arrowLeft < 0 && b.getPerceivedBrightness() > 0.2f)
                columns.arrowLeft = x;
        }
    return columns;
}
} // namespace

// Every choice of the General and MIDI pages' lists, in both languages and
// at both scales, and a text too long for the box, keep clear of the list's
// arrow.
TEST (SettingsLooks, ListTextsEndBeforeTheirArrow)
{
    inEachLanguageAndScale (
        [] (settingstest::SettingsScreen& screen, const char* language, float rate)
        {
            for (auto* page : generalAndMidiPages (screen))
                for (auto* child : page->getChildren())
                    if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                    {
                        // The selection is kept so it can be restored after the sweep.
                        const int before = box->getSelectedId();
                        // Each choice, then a text longer than any.
                        for (int i = 0; i <= box->getNumItems(); ++i)
                        {
                            if (i < box->getNumItems())
                                box->setSelectedId (box->getItemId (i), juce::dontSendNotification);
                            else
                                box->setText ("Setting USB Out 1/2 and 3/4", juce::dontSendNotification);
                            const auto ink = inkColumns (*box);
                            // A box with no arrow found stops here rather than comparing against
                            // -1.
                            ASSERT_GE (ink.arrowLeft, 0);
                            // The text must end more than 3 scaled pixels before the arrow. For
                            // example, with arrowLeft at 100 at scale 1.0, textRight must be 96 or
                            // less.
                            EXPECT_LT (ink.textRight, ink.arrowLeft - scaled (3))
                                << box->getText() << " (" << language << " at " << rate << ")";
                        }
                        // Restoring without notification sends nothing.
                        box->setSelectedId (before, juce::dontSendNotification);
                    }
        });
}

// Inside the window's frame every page that does not scroll leaves a margin
// of the window's ground on its right and at its bottom, where its own
// panel's frame shows.
TEST (SettingsFrame, PagesLeaveAMarginInsideTheWindowsFrame)
{
    const testsupport::ScopedStagedResources staged;
    const auto ground = juce::Colour (0xff181817);
    for (const float rate : {1.0f, 1.2f})
    {
        const ScopedRate scale (rate);
        PageRig rig;
        auto view = rig.openView();
        // Pages 0 and 3 are not checked here.
        for (int i : {1, 2, 4, 5, 6})
        {
            SCOPED_TRACE (juce::String (SettingView::captions()[(size_t)i]) + " at " + juce::String (rate));
            view->showPage (i);
            const auto shot = view->createComponentSnapshot (view->getLocalBounds());
            // From inside the window's 2 px frame inwards, to the first pixel the page drew.
            const int w = shot.getWidth(), h = shot.getHeight(), frame = 3;
            int right = w - frame, bottom = h - frame;
            // Walks left along one row and up along one column while pixels match the window's
            // ground exactly.
            const int row = scaled (170), column = scaled (172 + 300);
            while (right > 0 && shot.getPixelAt (right, row) == ground)
                --right;
            while (bottom > 0 && shot.getPixelAt (column, bottom) == ground)
                --bottom;
            // The margin counts ground pixels inside the frame. For example, w = 770 and right =
            // 755 gives 14, which must be at least 12 scaled pixels.
            EXPECT_GE (w - 1 - right, scaled (12));
            EXPECT_GE (h - 1 - bottom, scaled (12));
        }
    }
}
