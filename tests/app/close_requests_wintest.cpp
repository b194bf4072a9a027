// A window manager's close request (WM_DELETE_WINDOW: a desktop's Alt+F4,
// its own close button) sent to each kind of window the program shows, in
// its main window against the simulated unit: each does what its close
// button or Cancel does (a question answered as Escape answers it), or,
// with neither, stays quietly; a window that another waits over hands the
// request to the one in front, and an open menu, the window in front, is
// closed as Escape closes it. They run under a window manager (see
// tests/CMakeLists.txt): on a bare display no one made the atoms of the
// request before the program started, and JUCE's windows then take none.
#include "app/EditorWindows.h"
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "ir/IRFixtures.h"
#include "ir/IRWindows.h"
#include "patches/ImportPresetWindow.h"
#include "patches/model/PresetFile.h"
#include "settings/SettingsTestAccess.h"
#include "settings/model/SettingRules.h"
#include "shell/NativeWindows.h"
#include "shell/ShellRig.h"
#include "simunit/UnitCodes.h"
#include "support/ScreenPixels.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"
#include "update/ProgressThread.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

#include <X11/keysym.h>

#include <optional>

namespace closerequesttest
{
// The application the main window's close button asks to quit; it only
// counts the asking.
struct QuitCounter : juce::JUCEApplication
{
    const juce::String getApplicationName() override { return "Lumora Deck"; }
    const juce::String getApplicationVersion() override { return "1.0.2"; }
    void initialise (const juce::String&) override {}
    void shutdown() override {}
    void systemRequestedQuit() override { ++quits; }
    int quits = 0;
};

struct CloseRig : shelltest::ShellRig
{
    CloseRig (bool programDialogs, bool connected) : shelltest::ShellRig (programDialogs)
    {
        if (!connected)
            return;
        EXPECT_TRUE (connect());
        main->getLaunchTips().setVisible (false);
        tick();
    }
    ~CloseRig()
    {
        if (main != nullptr)
            controller().closeOpenWindows();
    }

    EditorController& controller() { return main->getMainView().getController(); }
    juce::Component& mainWindow() { return *window; }

    SettingsWindow* openSettings()
    {
        main->getMainView().getSettingsButton().triggerClick();
        runUntil ([] { return testsupport::findWindow<SettingsWindow>() != nullptr; }, 20);
        return testsupport::findWindow<SettingsWindow>();
    }

    // After the shell: members go before the window.
    QuitCounter application;
    ZDAlertWindowLookAndFeel look;
    // A service of the program's own beside the main component's, for an
    // alert whose answer the test reads.
    AlertDialogService service;
    std::vector<DialogService::ToggledAnswer> toggledAnswers;
    std::vector<juce::File> chosenFolders;
    ProgressWindowSlot<ProgressThread> updateWindow;
    std::optional<bool> updateCancelled;
    testsupport::TempFolder files{"lumora-close-requests"};
};

juce::AlertWindow* alertShown() { return testsupport::findShownWindow<juce::AlertWindow>(); }

juce::FileChooserDialogBox* fileChooserShown() { return testsupport::findShownWindow<juce::FileChooserDialogBox>(); }

juce::ComboBox& midiInSourceBox (SettingsWindow& settings)
{
    return MIDISettingsTestAccess (settings.getSettingView().midiSettings()).inSourceBox;
}

// "Din Only" chosen on the MIDI page: its question over the settings window.
juce::AlertWindow* askDinOnly (SettingsWindow& settings)
{
    settings.getSettingView().tab (1).triggerClick();
    testsupport::pumpMessages (20);
    midiInSourceBox (settings).setSelectedId (SettingRules::dinOnly + 1, juce::sendNotificationAsync);
    testsupport::pumpUntil ([] { return alertShown() != nullptr; });
    return alertShown();
}

CustomFilenameComponent& firmwarePath (SettingsWindow& settings)
{
    return settings.getSettingView().updateFirmware().getContent().getFileChooser();
}

bool dinOnlyDeclined()
{
    auto* settings = testsupport::findWindow<SettingsWindow>();
    return settings != nullptr && alertShown() == nullptr &&
           midiInSourceBox (*settings).getSelectedId() != SettingRules::dinOnly + 1;
}

// The IR files' preview, with one file of the unit's own form.
IRPreviewWindow* openIRPreview (CloseRig& rig)
{
    rig.controller().getIRImport().setPreviewOutput ([] { return std::make_unique<SilentAudioOutput>(); });
    const auto wav = rig.files.folder.getChildFile ("A.wav");
    irtest::writeWav (wav, 44100.0, 24, {irtest::sine (440.0, 44100.0, 2048, 0.8f)});
    rig.dialogs.chosenFiles = {wav};
    rig.controller().getIRImport().chooseFiles();
    rig.tick (1);
    return testsupport::findWindow<IRPreviewWindow>();
}

// " Load IR" over the preview, its file ticked and Import clicked.
LoadIRWindow* openLoadIR (CloseRig& rig)
{
    auto* preview = openIRPreview (rig);
    if (preview == nullptr)
        return nullptr;
    auto& list = preview->getPreview().getFileList();
    if (auto* cell = dynamic_cast<ZDPreviewIRListBoxViewCell*> (list.getComponentForRowNumber (0)))
        cell->getSelectButton().triggerClick();
    testsupport::pumpMessages (2);
    preview->getPreview().getImportButton().triggerClick();
    rig.tick (1);
    return testsupport::findWindow<LoadIRWindow>();
}

bool irWindowsGone()
{
    return testsupport::findWindow<IRPreviewWindow>() == nullptr && testsupport::findWindow<LoadIRWindow>() == nullptr;
}

// The window that waits for an answer on top, or the main window.
juce::Component& frontWindow (CloseRig& rig)
{
    const auto waiting = NativeWindows::waitingWindows();
    return waiting.isEmpty() ? rig.mainWindow() : *waiting.getLast();
}

struct Kind
{
    const char* name;
    // Opens what the request needs and gives the window it is sent to.
    std::function<juce::Component*(CloseRig&)> open;
    // The request done as the window's close button or Cancel does it.
    std::function<bool (CloseRig&)> done;
    // Whether the window the request was sent to goes.
    bool goes;
    // The window with the keyboard back once what closed has gone (none:
    // nothing closes).
    std::function<juce::Component*(CloseRig&)> below = {};
    bool programDialogs = true;
    bool connected = true;
};

const auto mainBelow = [] (CloseRig& rig) -> juce::Component* { return &rig.mainWindow(); };
const auto settingsBelow = [] (CloseRig&) -> juce::Component* { return testsupport::findWindow<SettingsWindow>(); };
const auto noneOpen = [] (CloseRig& rig)
{ return rig.controller().getNumOpenWindows() == 0 && rig.application.quits == 0; };
template <typename Window>
bool windowGone (CloseRig& rig)
{
    return testsupport::findWindow<Window>() == nullptr && noneOpen (rig);
}
// Nothing to wait for: the window stays, which a later look checks.
const auto staysQuietly = [] (CloseRig& rig) { return rig.application.quits == 0; };

std::vector<Kind> kinds()
{
    return {
        {"main window", [] (CloseRig& rig) { return &rig.mainWindow(); },
         // The application is asked to quit, as by its close button.
         [] (CloseRig& rig) { return rig.application.quits == 1; }, false},
        {"main window under the settings window",
         [] (CloseRig& rig) -> juce::Component* { return rig.openSettings() != nullptr ? &rig.mainWindow() : nullptr; },
         windowGone<SettingsWindow>, false, mainBelow},
        {"settings window", [] (CloseRig& rig) -> juce::Component* { return rig.openSettings(); },
         windowGone<SettingsWindow>, true, mainBelow},
        {"settings window under its question",
         [] (CloseRig& rig) -> juce::Component*
         {
             auto* settings = rig.openSettings();
             return settings != nullptr && askDinOnly (*settings) != nullptr ? settings : nullptr;
         },
         [] (CloseRig&) { return dinOnlyDeclined(); }, false, settingsBelow},
        {"question",
         [] (CloseRig& rig) -> juce::Component*
         {
             auto* settings = rig.openSettings();
             return settings != nullptr ? askDinOnly (*settings) : nullptr;
         },
         [] (CloseRig&) { return dinOnlyDeclined(); }, true, settingsBelow},
        {"question with toggles",
         [] (CloseRig& rig) -> juce::Component*
         {
             rig.service.showToggledAlert ("Export Patch", "File already exists, replace or not?",
                                           {{"Skip", 0}, {"OK", 1}}, {"Replace all", "Skip all"}, rig.look, rig.look,
                                           [&rig] (DialogService::ToggledAnswer a)
                                           { rig.toggledAnswers.push_back (a); });
             auto* alert = rig.service.shownAlert();
             if (alert == nullptr)
                 return nullptr;
             if (auto* toggle = testsupport::findChildOfKind<juce::ToggleButton> (*alert))
                 toggle->setToggleState (true, juce::sendNotification);
             return alert;
         },
         // As Escape answers it: the first button's result, the toggle left on.
         [] (CloseRig& rig) {
             return rig.toggledAnswers.size() == 1 && rig.toggledAnswers[0].result == 0 &&
                    rig.toggledAnswers[0].toggle == 0;
         },
         true, mainBelow},
        {"file chooser, the file chosen last highlighted",
         [] (CloseRig& rig) -> juce::Component*
         {
             // The page's chooser starts at it, highlighted: its Open would choose it.
             const auto last = rig.files.folder.getChildFile ("firmware.bin");
             if (!last.create() || !writeAppSetting (AppConstants::FirmwareDir, last.getFullPathName()))
                 return nullptr;
             auto* settings = rig.openSettings();
             if (settings == nullptr)
                 return nullptr;
             settings->getSettingView().tab (4).triggerClick();
             testsupport::pumpMessages (20);
             firmwarePath (*settings).getBrowseButton()->triggerClick();
             testsupport::pumpUntil (
                 [&last]
                 {
                     auto* chooser = fileChooserShown();
                     auto* list = chooser != nullptr ? testsupport::findChildOfKind<juce::FileListComponent> (*chooser)
                                                     : nullptr;
                     return list != nullptr && list->getSelectedFile() == last;
                 });
             return fileChooserShown();
         },
         // Its Cancel: the page has no file once the chooser has answered
         // (and gone).
         [] (CloseRig& rig)
         {
             auto* settings = testsupport::findWindow<SettingsWindow>();
             return testsupport::findWindow<juce::FileChooserDialogBox>() == nullptr && settings != nullptr &&
                    firmwarePath (*settings).getCurrentFileText().isEmpty() && rig.application.quits == 0;
         },
         true, settingsBelow},
        {"template dialog",
         [] (CloseRig& rig) -> juce::Component*
         {
             rig.controller().openTemplateWindow();
             return testsupport::findWindow<SaveEffectSloatWindow>();
         },
         windowGone<SaveEffectSloatWindow>, true, mainBelow},
        {"Save Patch",
         [] (CloseRig& rig) -> juce::Component*
         {
             rig.controller().openNameWindow (TRANS ("Save Patch"));
             return testsupport::findWindow<InputNameWindow>();
         },
         windowGone<InputNameWindow>, true, mainBelow},
        {"CTRL/EXP",
         [] (CloseRig& rig) -> juce::Component*
         {
             rig.controller().openControlSettingsWindow();
             return testsupport::findWindow<CtrlAndEXPsWindow>();
         },
         windowGone<CtrlAndEXPsWindow>, true, mainBelow},
        {"lock screen",
         [] (CloseRig& rig) -> juce::Component*
         {
             rig.controller().openLockScreen();
             rig.unit.clearLog();
             return testsupport::findWindow<BasicWindow>();
         },
         // Its close button has the editor read the whole unit again.
         [] (CloseRig& rig)
         {
             rig.tick();
             return windowGone<BasicWindow> (rig) && !rig.unit.receivedPayloads (simunit::code::templateNames).empty();
         },
         true, mainBelow},
        {"factory reset window, which has no way out",
         [] (CloseRig& rig) -> juce::Component*
         {
             rig.controller().openResetFactoryWindow();
             return testsupport::findWindow<ResetFactoryWindow>();
         },
         staysQuietly, false},
        {"IR rename",
         [] (CloseRig& rig) -> juce::Component*
         {
             rig.controller().getIRImport().openRenameWindow (0, "User IR");
             return testsupport::findWindow<IRRenameWindow>();
         },
         windowGone<IRRenameWindow>, true, mainBelow},
        {"IR preview", [] (CloseRig& rig) -> juce::Component* { return openIRPreview (rig); },
         [] (CloseRig& rig) { return irWindowsGone() && noneOpen (rig); }, true, mainBelow, false},
        {"Load IR over the IR preview", [] (CloseRig& rig) -> juce::Component* { return openLoadIR (rig); },
         [] (CloseRig& rig) { return irWindowsGone() && noneOpen (rig); }, true, mainBelow, false},
        {"Import Patch",
         [] (CloseRig& rig) -> juce::Component*
         {
             const auto file = rig.files.folder.getChildFile ("A.prst");
             if (!PresetFile::fromPatch (rig.main->getDevice().getPresets().getPatch (0), 0).save (file).wasOk())
                 return nullptr;
             rig.dialogs.chosenFiles = {file};
             rig.dialogs.answers = {1};
             rig.controller().importPresetChoose();
             testsupport::pumpMessages (20);
             return testsupport::findWindow<ImportPresetWindow>();
         },
         windowGone<ImportPresetWindow>, true, mainBelow, false},
        {"transfer's progress window, which has no Cancel",
         [] (CloseRig& rig) -> juce::Component*
         {
             rig.tell<&MIDIListener::progressTextChanged> (0, juce::String ("Getting patch data"));
             auto* window = rig.main->getTransferWindow();
             return window != nullptr ? window->getAlertWindow() : nullptr;
         },
         staysQuietly, false},
        {"firmware update's progress window",
         [] (CloseRig& rig) -> juce::Component*
         {
             rig.updateWindow.launch (
                 new ProgressThread ([&rig] (bool cancelled) { rig.updateCancelled = cancelled; }, rig.look));
             return rig.updateWindow ? rig.updateWindow->getAlertWindow() : nullptr;
         },
         // Its Cancel.
         [] (CloseRig& rig) { return rig.updateCancelled == std::optional<bool> (true) && !rig.updateWindow; }, true,
         mainBelow},
        {"connection help",
         [] (CloseRig& rig) -> juce::Component*
         {
             rig.main->getDisconnectedView().openHelpWindow();
             return rig.main->getDisconnectedView().getHelpWindow();
         },
         [] (CloseRig& rig) { return rig.main->getDisconnectedView().getHelpWindow() == nullptr; }, true, mainBelow,
         true, false},
    };
}

// A menu a user opens, and the window it is opened over, which the window
// manager takes for the active one.
struct MenuKind
{
    const char* name;
    // Opens the window and gives it.
    std::function<juce::Component*(CloseRig&)> window;
    // The control clicked for the menu, and where (its centre when nothing).
    std::function<juce::Component*(CloseRig&)> control;
    std::function<std::optional<juce::Point<int>> (CloseRig&)> at = {};
    testsupport::MouseButton button = testsupport::MouseButton::left;
    // Nothing was chosen or answered.
    std::function<bool (CloseRig&)> untouched = {};
    // The window has answered a close request as its close button or Cancel
    // would.
    std::function<bool (CloseRig&)> closed = {};
};

ZDValueTreeItem* firstPatchRow (CloseRig& rig)
{
    const auto rows = rig.main->getMainView().getPatchPanel().getPresetTree().getTreeView().patchRows();
    return rows.empty() ? nullptr : rows.front();
}

std::vector<MenuKind> menuKinds()
{
    const auto main = [] (CloseRig& rig) { return &rig.mainWindow(); };
    // The application is asked to quit, as by the main window's close button.
    const auto quits = [] (CloseRig& rig) { return rig.application.quits == 1; };
    return {
        {"the patch bar's template menu",
         main,
         [] (CloseRig& rig) -> juce::Component*
         { return rig.main->getMainView().getOperationBar().findButton ("model"); },
         {},
         testsupport::MouseButton::left,
         {},
         quits},
        {"a patch row's menu",
         main,
         [] (CloseRig& rig) -> juce::Component*
         { return &rig.main->getMainView().getPatchPanel().getPresetTree().getTreeView(); },
         [] (CloseRig& rig) -> std::optional<juce::Point<int>>
         {
             auto* row = firstPatchRow (rig);
             return row != nullptr ? std::optional (row->getItemPosition (true).getCentre()) : std::nullopt;
         },
         testsupport::MouseButton::right,
         {},
         quits},
        {"a list of the settings window",
         [] (CloseRig& rig) -> juce::Component*
         {
             auto* settings = rig.openSettings();
             if (settings != nullptr)
             {
                 settings->getSettingView().tab (1).triggerClick();
                 testsupport::pumpMessages (20);
             }
             return settings;
         },
         [] (CloseRig&) -> juce::Component*
         {
             auto* settings = testsupport::findWindow<SettingsWindow>();
             return settings != nullptr ? &midiInSourceBox (*settings) : nullptr;
         },
         {},
         testsupport::MouseButton::left,
         // No choice, so no question.
         [] (CloseRig&) { return alertShown() == nullptr; },
         [] (CloseRig& rig) { return windowGone<SettingsWindow> (rig); }},
        {"the folder list of a folder chooser",
         [] (CloseRig& rig) -> juce::Component*
         {
             rig.service.chooseFolder (rig.files.folder,
                                       [&rig] (const juce::File& folder) { rig.chosenFolders.push_back (folder); });
             testsupport::pumpUntil ([] { return fileChooserShown() != nullptr; });
             return fileChooserShown();
         },
         [] (CloseRig&) -> juce::Component*
         {
             auto* chooser = fileChooserShown();
             return chooser != nullptr ? testsupport::findChildOfKind<juce::ComboBox> (*chooser) : nullptr;
         },
         // Its arrow: the box's text is a field of its own.
         [] (CloseRig&) -> std::optional<juce::Point<int>>
         {
             auto* chooser = fileChooserShown();
             auto* box = chooser != nullptr ? testsupport::findChildOfKind<juce::ComboBox> (*chooser) : nullptr;
             return box != nullptr ? std::optional (juce::Point<int> (box->getWidth() - box->getHeight() / 2,
                                                                      box->getHeight() / 2))
                                   : std::nullopt;
         },
         testsupport::MouseButton::left,
         // The chooser still asks.
         [] (CloseRig& rig) { return rig.chosenFolders.empty() && fileChooserShown() != nullptr; },
         // Its Cancel: answered with no folder.
         [] (CloseRig& rig) {
             return rig.chosenFolders.size() == 1 && rig.chosenFolders[0] == juce::File() &&
                    fileChooserShown() == nullptr;
         }},
    };
}

// Opens the kind's window, active as a user sees it before the click, and
// its menu, as a user opens it; gives the window and the menu.
testing::AssertionResult menuOpened (CloseRig& rig, const MenuKind& kind,
                                     juce::Component::SafePointer<juce::Component>& window,
                                     juce::Component::SafePointer<juce::Component>& menu)
{
    window = kind.window (rig);
    if (window == nullptr)
        return testing::AssertionFailure() << "not opened";
    if (!testsupport::pumpUntil ([&] { return window != nullptr && testsupport::hasKeyboardFocus (*window); }))
        return testing::AssertionFailure() << "the window never had the keyboard";
    auto* control = kind.control (rig);
    if (control == nullptr)
        return testing::AssertionFailure() << "no control for the menu";
    auto& modal = *juce::ModalComponentManager::getInstance();
    const int waitingBefore = modal.getNumModalComponents();
    if (auto clicked = testsupport::clickAndSettle (*control, kind.at ? kind.at (rig) : std::nullopt, kind.button);
        !clicked)
        return clicked;
    if (!testsupport::pumpUntil (
            [&]
            {
                auto* front = juce::Component::getCurrentlyModalComponent();
                return modal.getNumModalComponents() > waitingBefore && front != nullptr && front->isShowing();
            }))
        return testing::AssertionFailure() << "no menu opened";
    menu = juce::Component::getCurrentlyModalComponent();
    if (!testsupport::paintedOnScreen (*menu))
        return testing::AssertionFailure() << "the menu is not painted on the screen";
    if (window == nullptr)
        return testing::AssertionFailure() << "the window has gone";
    return testing::AssertionSuccess();
}
} // namespace closerequesttest

using namespace closerequesttest;

// The request sent to each kind of window, as a window manager sends it to
// the window it takes for the active one.
TEST (CloseRequests, EachWindowClosesAsItsCloseButtonOrCancelWould)
{
    if (!testsupport::windowManagerRunning())
        GTEST_SKIP() << "a close request is a window manager's";
    for (const auto& kind : kinds())
    {
        SCOPED_TRACE (kind.name);
        CloseRig rig (kind.programDialogs, kind.connected);
        auto* target = kind.open (rig);
        if (target == nullptr)
        {
            ADD_FAILURE() << "not opened";
            continue;
        }
        // As a user sees it, the window in front active.
        auto& front = frontWindow (rig);
        EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (front));
        if (&front != &rig.mainWindow())
        {
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (front); }));
        }
        const auto serverWindow = testsupport::serverWindowOf (*target);
        const juce::Component::SafePointer<juce::Component> sentTo (target);

        ASSERT_TRUE (testsupport::sendCloseRequest (*target));
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return kind.done (rig); }));
        if (kind.goes)
        {
            EXPECT_TRUE (testsupport::pumpUntil (
                [&] { return sentTo == nullptr && !testsupport::shownOnDisplay (serverWindow); }))
                << "still " << (sentTo != nullptr ? "in the program" : "on the server");
        }
        else
        {
            // Nothing more comes of it.
            testsupport::pumpMessages (50);
            rig.tick();
            EXPECT_NE (sentTo, nullptr);
            EXPECT_TRUE (testsupport::shownOnDisplay (serverWindow));
            EXPECT_TRUE (kind.done (rig));
        }
        if (kind.below)
        {
            // Once the closed window has gone, the one below has the keyboard again.
            auto* below = kind.below (rig);
            ASSERT_NE (below, nullptr) << "the window below has gone";
            EXPECT_TRUE (testsupport::escapeReaches (*below)) << below->getName();
        }
        if (rig.main->getTransferWindow() != nullptr)
            rig.tell<&MIDIListener::transferFinished>();
    }
}

// Under a window manager, Alt+F4 pressed as soon as the settings window
// shows, five times over: each press closes it, whichever window the
// manager takes for the active one at that moment, and the program goes
// on. Every other time the manager still has the keyboard on the main
// window, as a busy one may have for a while after a window shows.
TEST (CloseRequests, AltF4ClosesTheSettingsWindowEachTime)
{
    if (!testsupport::windowManagerRunning())
        GTEST_SKIP() << "a close request is a window manager's";
    CloseRig rig (true, true);
    for (int press = 0; press < 5; ++press)
    {
        const bool managerBehind = press % 2 == 1;
        SCOPED_TRACE ("press " + juce::String (press + 1) + (managerBehind ? ", the manager behind" : ""));
        ASSERT_TRUE (testsupport::clickAndSettle (rig.main->getMainView().getSettingsButton()));
        // The unit's settings read, the window opens.
        ASSERT_TRUE (rig.runUntil ([] { return testsupport::findWindow<SettingsWindow>() != nullptr; }, 50));
        if (managerBehind)
            testsupport::giveKeyboardOnDisplay (rig.mainWindow());
        testsupport::pressKeyWith (XK_Alt_L, XK_F4);
        EXPECT_TRUE (testsupport::pumpUntil ([] { return testsupport::findWindow<SettingsWindow>() == nullptr; }));
        EXPECT_EQ (rig.application.quits, 0);
        EXPECT_TRUE (testsupport::escapeReaches (rig.mainWindow()));
    }
}

// A menu open over a window, as a user opens it, takes the window manager's
// close request as the window in front (the manager knows nothing of it):
// the request, sent to the window the manager takes for the active one or
// given by Alt+F4, closes the menu as Escape does and nothing else. The
// main window does not quit, an editor window does not close, a question is
// not answered.
TEST (CloseRequests, AnOpenMenuClosesAsEscapeClosesItAndNothingElse)
{
    if (!testsupport::windowManagerRunning())
        GTEST_SKIP() << "a close request is a window manager's";
    for (const auto& kind : menuKinds())
        for (const bool altF4 : {false, true})
        {
            SCOPED_TRACE (juce::String (kind.name) + (altF4 ? ", Alt+F4" : ", a close request"));
            CloseRig rig (true, true);
            juce::Component::SafePointer<juce::Component> target, menu;
            ASSERT_TRUE (menuOpened (rig, kind, target, menu));
            const auto serverWindow = testsupport::serverWindowOf (*target);

            if (altF4)
                testsupport::pressKeyWith (XK_Alt_L, XK_F4);
            else
                ASSERT_TRUE (testsupport::sendCloseRequest (*target));
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return menu == nullptr || !menu->isShowing(); }))
                << "the menu is still open";
            // Nothing more comes of it.
            testsupport::pumpMessages (50);
            rig.tick();
            EXPECT_NE (target, nullptr) << "the window has gone";
            EXPECT_TRUE (testsupport::shownOnDisplay (serverWindow));
            EXPECT_EQ (rig.application.quits, 0);
            EXPECT_TRUE (!kind.untouched || kind.untouched (rig));
        }
}

// The user closes a menu with Escape and at once asks the window below to
// close (a window manager's request): both reach the program before it has
// deleted the menu, which is closed and no longer waits for an answer. The
// request is the window's, and it answers it as its close button or Cancel
// would.
TEST (CloseRequests, ARequestRightAfterAMenuClosedIsTheWindows)
{
    if (!testsupport::windowManagerRunning())
        GTEST_SKIP() << "a close request is a window manager's";
    for (const auto& kind : menuKinds())
    {
        SCOPED_TRACE (kind.name);
        CloseRig rig (true, true);
        juce::Component::SafePointer<juce::Component> target, menu;
        ASSERT_TRUE (menuOpened (rig, kind, target, menu));

        // Both on the program's connection before it reads either.
        testsupport::pressKey (XK_Escape);
        ASSERT_TRUE (testsupport::sendCloseRequest (*target));
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return kind.closed (rig); }));
        EXPECT_TRUE (menu == nullptr || !menu->isShowing()) << "the menu is still open";
    }
}
