// Windows that wait for an answer, in the program's main window against the
// simulated unit, as the X server stacks them: each belongs to the window
// it blocks and stays above it when a blocked window is clicked, and the
// keyboard stays on the one that takes an answer. The same tests run on a
// bare display and under a window manager (see tests/CMakeLists.txt).
// Places are the server's: under a manager on a busy machine JUCE may keep
// for a while one it read while the manager was taking a window over,
// while the user sees and clicks the window where the server has it.
#include "app/EditorController.h"
#include "app/EditorWindows.h"
#include "app/kr60Application.h"
#include "devapp/DevUnit.h"
#include "devapp/RoadProgress.h"
#include "ir/IRFixtures.h"
#include "ir/IRWindows.h"
#include "patches/ImportPresetWindow.h"
#include "patches/PatchViewsTestAccess.h"
#include "patches/model/PresetFile.h"
#include "settings/SettingsTestAccess.h"
#include "settings/model/SettingRules.h"
#include "shell/ShellRig.h"
#include "simunit/UnitCodes.h"
#include "support/ScreenPixels.h"
#include "support/ScreenSetting.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"
#include "update/model/FirmwareFixtures.h"
#include "widgets/TickCells.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

#include <X11/keysym.h>

#include <optional>

namespace
{
// A point of `window` on the screen that none of the windows over it
// covers, off its edges, as the server has them; none when there is none.
std::optional<juce::Point<int>> uncoveredPoint (juce::Component& window, const std::vector<juce::Component*>& over)
{
    const auto area = testsupport::serverBounds (window).reduced (10);
    std::vector<juce::Rectangle<int>> covers;
    for (auto* c : over)
        covers.push_back (testsupport::serverBounds (*c));
    for (int y = area.getY(); y < area.getBottom(); y += 5)
        for (int x = area.getX(); x < area.getRight(); x += 5)
            if (std::none_of (covers.begin(), covers.end(), [&] (const auto& r) { return r.contains (x, y); }))
                return juce::Point<int> (x, y);
    return std::nullopt;
}

juce::FileChooserDialogBox* chooserShown() { return testsupport::findShownWindow<juce::FileChooserDialogBox>(); }

int choosersRaised()
{
    auto& desktop = juce::Desktop::getInstance();
    int n = 0;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        n += dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)) != nullptr ? 1 : 0;
    return n;
}

// An alert's message: its accessible description is "TITLE. MESSAGE".
juce::String shownMessage (const juce::AlertWindow& alert)
{
    return alert.getDescription().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
}

juce::AlertWindow* questionShown() { return testsupport::findShownWindow<juce::AlertWindow>(); }

juce::String keyboardText (juce::Component& mainWindow);

// The program's main window with its own alerts on the screen.
struct OwnedRig : shelltest::ShellRig
{
    explicit OwnedRig (bool programDialogs = true) : shelltest::ShellRig (programDialogs)
    {
        EXPECT_TRUE (connect());
        main->getLaunchTips().setVisible (false);
        tick();
    }
    ~OwnedRig() { main->getMainView().getController().closeOpenWindows(); }

    EditorController& controller() { return main->getMainView().getController(); }
    juce::Component& mainWindow() { return *window; }
    // The patch list's row of the current patch.
    juce::TreeViewItem* currentPatchRow()
    {
        auto& tree = main->getMainView().getPatchPanel().getPresetTree().getTreeView();
        for (auto* row : tree.patchRows())
            if (row->getPatchIndex() == main->getDevice().getPresets().getCurrentPatch())
                return row;
        return nullptr;
    }
    // The current patch's row clicked: the list has the keyboard, and the
    // patch stays.
    testing::AssertionResult clickTheCurrentPatchRow()
    {
        auto& tree = main->getMainView().getPatchPanel().getPresetTree().getTreeView();
        auto* current = currentPatchRow();
        if (current == nullptr)
            return testing::AssertionFailure() << "no row of the current patch";
        if (!testsupport::paintedWhereTheServerHasIt (mainWindow()))
            return testing::AssertionFailure() << "the main window is not painted where the server has it";
        if (auto clicked = testsupport::clickAndSettle (tree, current->getItemPosition (true).getCentre()); !clicked)
            return clicked;
        if (!testsupport::pumpUntil ([&] { return tree.hasKeyboardFocus (true); }))
            return testing::AssertionFailure() << "the list never had the keyboard: " << keyboardText (mainWindow());
        return testing::AssertionSuccess();
    }
};

// The whole screen as the server shows it once the window on top has
// painted, kept with the application's pictures ("_openbox" added under a
// window manager).
void keepScreen (const juce::String& name, juce::Component& top)
{
    EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (top)) << name;
    const auto area = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    const juce::String suffix = testsupport::windowManagerRunning() ? "_openbox" : "";
    testsupport::savePng (testsupport::settledScreenPixels (area),
                          testsupport::artifactPicture ("app", "owned_" + name + suffix));
}

// The window shows its present paint where the server has it, now.
bool showsItsPaint (juce::Component& window)
{
    const auto painted = window.createComponentSnapshot (window.getLocalBounds()).convertedToFormat (juce::Image::RGB);
    return testsupport::differingShare (testsupport::screenPixels (testsupport::serverBounds (window)), painted) < 0.1;
}

// Each window of `chain` (the main window first) belongs to the one before
// it and is stacked above it; the last holds the keyboard.
void expectOwnedAndAnswerable (const std::vector<juce::Component*>& chain)
{
    for (size_t i = 1; i < chain.size(); ++i)
    {
        EXPECT_EQ (testsupport::ownerOf (*chain[i]), chain[i - 1]) << chain[i]->getName();
        EXPECT_TRUE (testsupport::isDialogType (*chain[i])) << chain[i]->getName();
    }
    auto& answerable = *chain.back();
    EXPECT_TRUE (testsupport::pumpUntil (
        [&] { return testsupport::stackedInOrder (chain) && testsupport::hasKeyboardFocus (answerable); }))
        << testsupport::stackingText (chain) << (testsupport::hasKeyboardFocus (answerable) ? "" : "; no keyboard");
}

// Clicks each window of the chain but the last where nothing covers it, and
// expects the chain to stay stacked with the keyboard on its last window.
void clickEachBlockedWindow (const std::vector<juce::Component*>& chain)
{
    for (size_t i = 0; i + 1 < chain.size(); ++i)
    {
        SCOPED_TRACE ("clicked: " + chain[i]->getName().toStdString());
        // A window manager may still be placing the newest window.
        std::optional<juce::Point<int>> at;
        const std::vector<juce::Component*> over (chain.begin() + (std::ptrdiff_t)i + 1, chain.end());
        testsupport::pumpUntil (
            [&]
            {
                at = uncoveredPoint (*chain[i], over);
                return at.has_value();
            });
        ASSERT_TRUE (at.has_value()) << testsupport::serverBounds (*chain[i]).toString() << " under "
                                     << testsupport::serverBounds (*over.front()).toString();
        ASSERT_TRUE (
            testsupport::clickAndSettle (*chain[i], *at - testsupport::serverBounds (*chain[i]).getPosition()));
        expectOwnedAndAnswerable (chain);
    }
}
} // namespace

// "Din Only" over the settings window and the replace question over "Save
// Patch": the question belongs to its window, which belongs to the main
// window; a click on either blocked window leaves the question on top with
// the keyboard, where Escape cancels it.
TEST (OwnedWindows, AQuestionOverASecondaryWindowStaysOnTopWithTheKeyboard)
{
    struct Road
    {
        const char* name;
        std::function<juce::Component*(OwnedRig&)> openWindowAndAsk;
        std::function<bool (OwnedRig&, juce::Component&)> leftAsItWas;
    };
    const Road roads[] = {
        {"Din Only",
         [] (OwnedRig& rig) -> juce::Component*
         {
             rig.main->getMainView().getSettingsButton().triggerClick();
             rig.runUntil ([] { return testsupport::findWindow<SettingsWindow>() != nullptr; }, 20);
             auto* settings = testsupport::findWindow<SettingsWindow>();
             if (settings == nullptr)
                 return nullptr;
             settings->getSettingView().tab (1).triggerClick();
             testsupport::pumpMessages (20);
             MIDISettingsTestAccess (settings->getSettingView().midiSettings())
                 .inSourceBox.setSelectedId (SettingRules::dinOnly + 1, juce::sendNotificationAsync);
             return settings;
         },
         [] (OwnedRig&, juce::Component& window)
         {
             auto& box = MIDISettingsTestAccess (dynamic_cast<SettingsWindow&> (window).getSettingView().midiSettings())
                             .inSourceBox;
             return box.getSelectedId() != SettingRules::dinOnly + 1;
         }},
        {"Save Patch",
         [] (OwnedRig& rig) -> juce::Component*
         {
             rig.controller().openNameWindow (TRANS ("Save Patch"));
             auto* save = testsupport::findWindow<InputNameWindow>();
             if (save == nullptr)
                 return nullptr;
             auto access = controls (save->getInputName());
             access.nameLabel.setText ("Lead", juce::dontSendNotification);
             access.okButton.triggerClick();
             return save;
         },
         [] (OwnedRig&, juce::Component&) { return testsupport::findWindow<InputNameWindow>() != nullptr; }},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        OwnedRig rig;
        auto* window = road.openWindowAndAsk (rig);
        ASSERT_NE (window, nullptr);
        ASSERT_TRUE (testsupport::pumpUntil ([] { return questionShown() != nullptr; }));
        auto& question = *questionShown();
        EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (question));
        const std::vector<juce::Component*> chain{&rig.mainWindow(), window, &question};
        expectOwnedAndAnswerable (chain);
        clickEachBlockedWindow (chain);
        keepScreen (juce::String (road.name).replace (" ", "_").toLowerCase() + "_question_after_clicks", question);

        // Escape reaches the question: cancelled, the window stays as it was.
        testsupport::pressKey (XK_Escape);
        EXPECT_TRUE (testsupport::pumpUntil ([] { return questionShown() == nullptr; }));
        rig.tick();
        EXPECT_TRUE (road.leftAsItWas (rig, *window));
    }
}

// The progress windows of a read: over the main window, and over the
// settings window a page's read shows over. Each belongs to the window it
// blocks and stays above it, with the keyboard, when that is clicked.
TEST (OwnedWindows, AProgressWindowBelongsToTheWindowItBlocks)
{
    struct Road
    {
        const char* name;
        bool overSettings;
    };
    for (const Road road : {Road{"transfer", false}, Road{"page read", true}})
    {
        SCOPED_TRACE (road.name);
        OwnedRig rig;
        std::vector<juce::Component*> chain{&rig.mainWindow()};
        juce::AlertWindow* progress = nullptr;
        if (road.overSettings)
        {
            rig.main->getMainView().getSettingsButton().triggerClick();
            rig.runUntil ([] { return testsupport::findWindow<SettingsWindow>() != nullptr; }, 20);
            auto* settings = testsupport::findWindow<SettingsWindow>();
            ASSERT_NE (settings, nullptr);
            chain.push_back (settings);
            rig.tell<&MIDIListener::dataRequestStateChanged> (true, juce::String ("Global EQ"),
                                                              juce::String ("Reading..."));
            ASSERT_NE (rig.main->getDataRequestWindow(), nullptr);
            // A known share: an endless bar never settles for the picture.
            rig.main->getDataRequestWindow()->reportProgress (3, 10);
            progress = rig.main->getDataRequestWindow()->getAlertWindow();
        }
        else
        {
            rig.tell<&MIDIListener::progressTextChanged> (0, juce::String ("Getting patch data"));
            ASSERT_NE (rig.main->getTransferWindow(), nullptr);
            rig.tell<&MIDIListener::transferProgress> ((short)3, (short)10);
            progress = rig.main->getTransferWindow()->getAlertWindow();
        }
        ASSERT_NE (progress, nullptr);
        EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (*progress));
        chain.push_back (progress);
        expectOwnedAndAnswerable (chain);
        clickEachBlockedWindow (chain);
        keepScreen (juce::String (road.name).replace (" ", "_") + "_progress_after_clicks", *progress);

        if (road.overSettings)
            rig.tell<&MIDIListener::dataRequestStateChanged> (false, juce::String(), juce::String());
        else
            rig.tell<&MIDIListener::transferFinished>();
        EXPECT_TRUE (testsupport::pumpUntil (
            [&] { return rig.main->getDataRequestWindow() == nullptr && rig.main->getTransferWindow() == nullptr; }));
    }
}

// " Load IR" over "Import IR Files": it belongs to the preview, stays above
// it when the preview or the main window is clicked, and keeps the keyboard.
TEST (OwnedWindows, LoadIRStaysAboveImportIRFiles)
{
    OwnedRig rig (false);
    rig.controller().getIRImport().setPreviewOutput ([] { return std::make_unique<SilentAudioOutput>(); });
    testsupport::TempFolder files ("lumora-owned-ir");
    const auto wav = files.folder.getChildFile ("A.wav");
    irtest::writeWav (wav, 44100.0, 24, {irtest::sine (440.0, 44100.0, 2048, 0.8f)});
    rig.dialogs.chosenFiles = {wav};
    rig.controller().getIRImport().chooseFiles();
    rig.tick (1);
    auto* preview = testsupport::findWindow<IRPreviewWindow>();
    ASSERT_NE (preview, nullptr);
    widgetstest::tickRow (preview->getPreview().getFileList(), 0);
    preview->getPreview().getImportButton().triggerClick();
    rig.tick (1);
    auto* slots = testsupport::findWindow<LoadIRWindow>();
    ASSERT_NE (slots, nullptr);
    EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (*slots));

    const std::vector<juce::Component*> chain{&rig.mainWindow(), preview, slots};
    expectOwnedAndAnswerable (chain);
    clickEachBlockedWindow (chain);
    keepScreen ("load_ir_after_clicks", *slots);
}

// Settings, Update Firmware, browse: a folder typed into the chooser's path
// box and Return take the chooser there, and it stays above the settings
// window with the keyboard (JUCE ends the box's editing by restacking).
TEST (OwnedWindows, AFolderTypedIntoTheFirmwareChoosersPathBoxKeepsItOnTop)
{
    OwnedRig rig;
    testsupport::TempFolder files ("lumora-owned-firmware");
    const auto folder = files.folder.getChildFile ("firmware");
    ASSERT_TRUE (folder.createDirectory());
    rig.main->getMainView().getSettingsButton().triggerClick();
    rig.runUntil ([] { return testsupport::findWindow<SettingsWindow>() != nullptr; }, 20);
    auto* settings = testsupport::findWindow<SettingsWindow>();
    ASSERT_NE (settings, nullptr);
    settings->getSettingView().tab (4).triggerClick();
    testsupport::pumpMessages (20);
    settings->getSettingView().updateFirmware().getContent().getFileChooser().getBrowseButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([] { return chooserShown() != nullptr; }));
    auto& chooser = *chooserShown();
    EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (chooser));
    const std::vector<juce::Component*> chain{&rig.mainWindow(), settings, &chooser};
    expectOwnedAndAnswerable (chain);

    // A click on the path box opens its editor; the folder typed, Return.
    auto* browser = testsupport::findChildOfKind<juce::FileBrowserComponent> (chooser);
    ASSERT_NE (browser, nullptr);
    auto* pathBox = testsupport::findChildOfKind<juce::ComboBox> (*browser);
    ASSERT_NE (pathBox, nullptr);
    // The box makes its text field anew whenever its place or colours
    // change: looked up again after each wait.
    const auto pathEditor = [pathBox]() -> juce::TextEditor*
    {
        auto* label = testsupport::findChildOfKind<juce::Label> (*pathBox);
        return label != nullptr ? label->getCurrentTextEditor() : nullptr;
    };
    auto* pathLabel = testsupport::findChildOfKind<juce::Label> (*pathBox);
    ASSERT_NE (pathLabel, nullptr);
    ASSERT_TRUE (testsupport::clickAndSettle (*pathLabel));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return pathEditor() != nullptr; }));
    pathEditor()->setText (folder.getFullPathName());
    testsupport::pressKey (XK_Return);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return browser->getRoot() == folder; }))
        << browser->getRoot().getFullPathName();
    testsupport::handleDisplayEvents();
    expectOwnedAndAnswerable (chain);
    clickEachBlockedWindow (chain);
    keepScreen ("firmware_chooser_folder_typed_after_clicks", chooser);

    // Escape reaches the chooser: closed without a file.
    testsupport::pressKey (XK_Escape);
    EXPECT_TRUE (testsupport::pumpUntil ([] { return chooserShown() == nullptr; }));
}

namespace
{
// The development build's unit and update service, fast, with the
// program's own alerts and a launcher whose pages fail when told to.
struct UpdateOfferRig
{
    UpdateOfferRig()
    {
        devapp::DevUnit::Options options;
        options.plugInAfterMs = 1500;
        options.paceMs = 1;
        options.restartDelayMs = 300;
        options.filesFolder = files.folder;
        options.updateAnswer = juce::File (LUMORA_DEV_UPDATE_ANSWER);
        unit = std::make_unique<devapp::DevUnit> (options);
        auto wiring = unit->wiring();
        wiring.launcher = &launcher;
        window = std::make_unique<kr60Application::MainWindow> (kr60Application::windowTitle ("Lumora Deck", "1.0.2"),
                                                                [wiring] { return new MainComponent (wiring); });
        main = window->getMainComponent();
    }
    ~UpdateOfferRig()
    {
        window = nullptr;
        testsupport::pumpMessages (50);
        unit = nullptr;
    }

    // The first alert on the screen that shows `message` (its start), or null.
    static juce::AlertWindow* alertShowing (const juce::String& message)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* a = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i));
                a != nullptr && a->isShowing() && shownMessage (*a).startsWith (message))
                return a;
        return nullptr;
    }
    // The same, once one shows, or null.
    static juce::AlertWindow* alertSaying (const juce::String& message)
    {
        testsupport::pumpUntil ([&] { return alertShowing (message) != nullptr; });
        return alertShowing (message);
    }
    // The same for an alert that comes at the end of a road over the paced
    // link (the new firmware's, after the read-out), once the road has come
    // to it.
    juce::AlertWindow* alertAtTheRoadsEnd (const juce::String& message)
    {
        EXPECT_TRUE (roadEnds ([&message] { return alertShowing (message) != nullptr; }));
        return alertShowing (message);
    }

    // Clicks the alert's button through the server, where the user sees it.
    static bool press (juce::AlertWindow& alert, const juce::String& text)
    {
        for (auto* child : alert.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
            {
                // Only once the alert shows where the program placed it: a
                // window manager may still be moving it on a busy machine.
                juce::Component::SafePointer<juce::AlertWindow> pressed (&alert);
                return testsupport::paintedWhereTheServerHasIt (alert) && testsupport::clickAndSettle (*b) &&
                       testsupport::pumpUntil ([&] { return pressed == nullptr || !pressed->isShowing(); });
            }
        return false;
    }

    // Until `arrived` holds, for as long as the road over the paced link
    // moves; a failure says where it stood.
    testing::AssertionResult roadEnds (const std::function<bool()>& arrived)
    {
        return devapp::roadEnds (*unit, *main, arrived);
    }

    testsupport::StandaloneForX standalone;
    testsupport::ScopedTempHome home;
    testsupport::ScopedStagedResources resources;
    testsupport::TempFolder files{"lumora-owned-offer"};
    shelltest::RecordingLauncher launcher;
    std::unique_ptr<devapp::DevUnit> unit;
    std::unique_ptr<kr60Application::MainWindow> window;
    MainComponent* main = nullptr;
};
} // namespace

// Software Update, Download Now; Firmware Update, Download Now; Update Now:
// the firmware chooser waits its turn with the alerts, and the two pages'
// failures, told while it is open, wait for it: one window that takes an
// answer at a time, on top and with the keyboard, each seen.
TEST (OwnedWindows, TheFirmwareChooserAndThePagesWarningsTakeTheirTurns)
{
    UpdateOfferRig rig;
    auto* software = rig.alertSaying (juce::translate ("New software version (V"));
    ASSERT_NE (software, nullptr);
    EXPECT_EQ (software->getName(), "Software Update");
    ASSERT_TRUE (UpdateOfferRig::press (*software, "Download Now"));
    ASSERT_EQ (rig.launcher.opened.size(), 1);

    auto* firmware = rig.alertAtTheRoadsEnd (juce::translate ("New firmware version ("));
    ASSERT_NE (firmware, nullptr);
    rig.main->getLaunchTips().setVisible (false);
    ASSERT_TRUE (UpdateOfferRig::press (*firmware, "Download Now"));
    ASSERT_EQ (rig.launcher.opened.size(), 2);
    auto* now = rig.alertSaying (juce::translate ("Do you need to update firmware now?"));
    ASSERT_NE (now, nullptr);
    ASSERT_TRUE (UpdateOfferRig::press (*now, "Update Now"));

    ASSERT_TRUE (testsupport::pumpUntil ([] { return chooserShown() != nullptr; }));
    auto& chooser = *chooserShown();
    // xdg-open found no browser for either page.
    for (const auto& address : rig.launcher.opened)
        rig.launcher.pageFailed (address);
    testsupport::pumpMessages (50);
    EXPECT_EQ (questionShown(), nullptr);
    const std::vector<juce::Component*> chain{rig.window.get(), &chooser};
    expectOwnedAndAnswerable (chain);
    clickEachBlockedWindow (chain);
    keepScreen ("offer_chooser_with_warnings_waiting", chooser);

    // Escape closes the chooser; then each warning in turn, Return closing it.
    testsupport::pressKey (XK_Escape);
    ASSERT_TRUE (testsupport::pumpUntil ([] { return chooserShown() == nullptr; }));
    for (const auto& address : rig.launcher.opened)
    {
        SCOPED_TRACE (address.toStdString());
        juce::Component::SafePointer<juce::AlertWindow> warning (
            rig.alertSaying (juce::translate ("The page could not be opened:")));
        ASSERT_NE (warning, nullptr);
        EXPECT_TRUE (shownMessage (*warning).endsWith (address));
        expectOwnedAndAnswerable ({rig.window.get(), warning});
        EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (*warning));
        if (address == rig.launcher.opened[0])
            keepScreen ("offer_first_page_warning", *warning);
        testsupport::pressKey (XK_Return);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return warning == nullptr || !warning->isShowing(); }));
    }
    EXPECT_EQ (questionShown(), nullptr);
}

// As above, but a firmware file chosen and both cautions answered: the
// unit goes to its update mode and the update starts. The warnings told
// meanwhile stay on the screen through all of it until they are answered.
TEST (OwnedWindows, ThePagesWarningsOutlastTheUnitsEntryIntoUpdateMode)
{
    UpdateOfferRig rig;
    auto* software = rig.alertSaying (juce::translate ("New software version (V"));
    ASSERT_NE (software, nullptr);
    ASSERT_TRUE (UpdateOfferRig::press (*software, "Download Now"));
    auto* firmware = rig.alertAtTheRoadsEnd (juce::translate ("New firmware version ("));
    ASSERT_NE (firmware, nullptr);
    rig.main->getLaunchTips().setVisible (false);
    ASSERT_TRUE (UpdateOfferRig::press (*firmware, "Download Now"));
    auto* now = rig.alertSaying (juce::translate ("Do you need to update firmware now?"));
    ASSERT_NE (now, nullptr);
    ASSERT_TRUE (UpdateOfferRig::press (*now, "Update Now"));
    ASSERT_TRUE (testsupport::pumpUntil ([] { return chooserShown() != nullptr; }));
    ASSERT_EQ (rig.launcher.opened.size(), 2);
    for (const auto& address : rig.launcher.opened)
        rig.launcher.pageFailed (address);

    // The unit's firmware file chosen, then Continue twice.
    auto& chooser = *chooserShown();
    auto* browser = testsupport::findChildOfKind<juce::FileBrowserComponent> (chooser);
    ASSERT_NE (browser, nullptr);
    const auto file = rig.unit->firmwareFile();
    browser->setRoot (file.getParentDirectory());
    browser->setFileName (file.getFileName());
    chooser.exitModalState (1);
    for (int i = 0; i < 2; ++i)
    {
        auto* caution = rig.alertSaying ({});
        ASSERT_NE (caution, nullptr);
        ASSERT_EQ (caution->getName(), "Firmware Update");
        ASSERT_TRUE (UpdateOfferRig::press (*caution, "Continue"));
    }

    juce::Component::SafePointer<juce::AlertWindow> warning (
        rig.alertSaying (juce::translate ("The page could not be opened:")));
    ASSERT_NE (warning, nullptr);
    EXPECT_TRUE (shownMessage (*warning).endsWith (rig.launcher.opened[0]));
    ASSERT_TRUE (rig.roadEnds ([&] { return rig.main->getProgressWindow() != nullptr; }));
    // The update runs in the machine's time: its window goes when it ends,
    // which may come during a wait.
    juce::Component::SafePointer<juce::AlertWindow> progress (rig.main->getProgressWindow()->getAlertWindow());
    ASSERT_NE (progress, nullptr);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return progress == nullptr || showsItsPaint (*progress); }) &&
                 progress != nullptr)
        << "the update ended before its window was seen";
    // The first warning is still on the screen, unread.
    ASSERT_NE (warning, nullptr);
    EXPECT_TRUE (warning->isShowing());
    EXPECT_TRUE (shownMessage (*warning).endsWith (rig.launcher.opened[0]));
    {
        // The update's window, waiting after the warning, is above it. Its
        // bar moves: the screen as it is, not once it settles.
        const auto area = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
        const juce::String suffix = testsupport::windowManagerRunning() ? "_openbox" : "";
        testsupport::savePng (testsupport::screenPixels (area),
                              testsupport::artifactPicture ("app", "owned_page_warning_with_update_progress" + suffix));
    }

    // The update ends, the unit restarts in its normal mode and is read
    // again: the first warning is still there, unread.
    ASSERT_TRUE (rig.roadEnds (
        [&]
        {
            return rig.unit->unit.restarts() == 2 && rig.main->getMainView().isVisible() &&
                   rig.main->getTransferWindow() == nullptr;
        }));
    ASSERT_NE (warning, nullptr);
    EXPECT_TRUE (warning->isShowing());
    rig.main->getLaunchTips().setVisible (false);
    keepScreen ("page_warning_after_update", *warning);
    for (const auto& address : rig.launcher.opened)
    {
        SCOPED_TRACE (address.toStdString());
        auto* shown = rig.alertSaying (juce::translate ("The page could not be opened:"));
        ASSERT_NE (shown, nullptr);
        EXPECT_TRUE (shownMessage (*shown).endsWith (address));
        ASSERT_TRUE (UpdateOfferRig::press (*shown, "OK"));
    }
}

// In update mode the update button asks the unit whether it is ready, and
// the link asks until it is answered: a late answer comes twice. One
// chooser opens; the update's window shows at the choice, before the file
// has been read; and the one update runs to its end.
TEST (OwnedWindows, InUpdateModeAReadinessAnsweredTwiceOpensOneChooser)
{
    shelltest::ShellRig rig (true);
    rig.unit.mode = 0;
    rig.unit.onRequest (simunit::code::queryReady,
                        [&] (const simunit::SimFrame&)
                        {
                            for (int i = 0; i < 2; ++i)
                                rig.unit.send (simunit::formatNibble, simunit::code::queryReady, {0x00, 0x01});
                        });
    rig.unit.plugIn();
    auto& button = rig.main->getConnectedView().getUpdateButton();
    ASSERT_TRUE (rig.runUntil ([&] { return button.isShowing(); }));
    rig.main->getLaunchTips().setVisible (false);
    firmwaretest::TempFolder files;
    const auto file = files.write ("kr600.bin", firmwaretest::makeFirmwareFile (firmwaretest::fourSections()));

    ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*rig.window));
    ASSERT_TRUE (testsupport::clickAndSettle (button));
    for (int i = 0; i < 2; ++i)
    {
        auto* caution = UpdateOfferRig::alertSaying ("CAUTION");
        ASSERT_NE (caution, nullptr);
        ASSERT_TRUE (UpdateOfferRig::press (*caution, "Continue"));
    }
    ASSERT_TRUE (rig.runUntil ([] { return chooserShown() != nullptr; }, 20));
    // The second answer, with the chooser open.
    for (int i = 0; i < 5; ++i)
        rig.tick();
    EXPECT_EQ (rig.unit.countReceived (simunit::code::queryReady), 1);
    EXPECT_EQ (choosersRaised(), 1);

    auto& chooser = *chooserShown();
    auto* browser = testsupport::findChildOfKind<juce::FileBrowserComponent> (chooser);
    ASSERT_NE (browser, nullptr);
    browser->setRoot (file.getParentDirectory());
    browser->setFileName (file.getFileName());
    chooser.exitModalState (1);

    // The read's end waits on the link's clock, which stands still here.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return rig.main->getProgressWindow() != nullptr; }));
    EXPECT_TRUE (rig.main->getFirmwareUpdate().isReadingChoice());
    EXPECT_EQ (choosersRaised(), 0) << "a second chooser";
    auto* progress = rig.main->getProgressWindow()->getAlertWindow();
    ASSERT_NE (progress, nullptr);
    EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (*progress));

    rig.awaitFirmwareRead();
    const auto ended = [&] { return rig.unit.updateMode.verified() && rig.main->getProgressWindow() == nullptr; };
    ASSERT_TRUE (rig.runUntil (ended, 400) || testsupport::pumpUntil (ended));
    EXPECT_EQ (rig.main->getFirmwareUpdate().getLastEnding(), FirmwareUpdateFlow::Ending::done);
    EXPECT_EQ (rig.unit.updateMode.received (simunit::SimFirmwareUpdate::Step::query), 1);
    EXPECT_EQ (choosersRaised(), 0);
    EXPECT_EQ (questionShown(), nullptr) << shownMessage (*questionShown());
}

namespace
{
// Opens a window over `blocked`, closes it, and checks that Escape, sent
// through the server as a user's with the pointer off the program's
// windows, reaches `blocked`. Without a window manager the display hands
// the keyboard of a closed window to nobody.
void expectKeyboardBackAfter (OwnedRig& rig, juce::Component& blocked, const juce::String& name,
                              const std::function<juce::Component*()>& open,
                              const std::function<void (juce::Component&)>& close, const std::function<bool()>& closed)
{
    auto* window = open();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (*window));
    if (&blocked == &rig.mainWindow())
        expectOwnedAndAnswerable ({&blocked, window});
    else
        expectOwnedAndAnswerable ({&rig.mainWindow(), &blocked, window});
    close (*window);
    ASSERT_TRUE (testsupport::pumpUntil (closed));
    testsupport::handleDisplayEvents();
    EXPECT_TRUE (testsupport::escapeReaches (blocked)) << "the blocked window";
    keepScreen ("keyboard_back_after_" + name.replace (" ", "_"), blocked);
}
} // namespace

// Whatever kind of window blocked the settings window, once it has closed
// the settings window has the keyboard again.
TEST (OwnedWindows, TheSettingsWindowHasTheKeyboardBackWhenWhatBlockedItCloses)
{
    struct Kind
    {
        const char* name;
        std::function<juce::Component*(OwnedRig&, SettingsWindow&)> open;
        std::function<void (OwnedRig&, juce::Component&)> close;
        std::function<bool (OwnedRig&)> closed;
    };
    const Kind kinds[] = {
        {"firmware chooser",
         [] (OwnedRig&, SettingsWindow& settings) -> juce::Component*
         {
             settings.getSettingView().tab (4).triggerClick();
             testsupport::pumpMessages (20);
             settings.getSettingView().updateFirmware().getContent().getFileChooser().getBrowseButton()->triggerClick();
             testsupport::pumpUntil ([] { return chooserShown() != nullptr; });
             return chooserShown();
         },
         [] (OwnedRig&, juce::Component&) { testsupport::pressKey (XK_Escape); },
         [] (OwnedRig&) { return chooserShown() == nullptr; }},
        {"question",
         [] (OwnedRig&, SettingsWindow& settings) -> juce::Component*
         {
             settings.getSettingView().tab (1).triggerClick();
             testsupport::pumpMessages (20);
             MIDISettingsTestAccess (settings.getSettingView().midiSettings())
                 .inSourceBox.setSelectedId (SettingRules::dinOnly + 1, juce::sendNotificationAsync);
             testsupport::pumpUntil ([] { return questionShown() != nullptr; });
             return questionShown();
         },
         [] (OwnedRig&, juce::Component&) { testsupport::pressKey (XK_Escape); },
         [] (OwnedRig&) { return questionShown() == nullptr; }},
        {"template dialog",
         [] (OwnedRig& rig, SettingsWindow&) -> juce::Component*
         {
             rig.controller().openTemplateWindow();
             return testsupport::findWindow<SaveEffectSloatWindow>();
         },
         [] (OwnedRig&, juce::Component& window)
         {
             auto* close = dynamic_cast<juce::DocumentWindow&> (window).getCloseButton();
             ASSERT_NE (close, nullptr);
             ASSERT_TRUE (testsupport::clickAndSettle (*close));
         },
         [] (OwnedRig&) { return testsupport::findWindow<SaveEffectSloatWindow>() == nullptr; }},
        {"progress window",
         [] (OwnedRig& rig, SettingsWindow&) -> juce::Component*
         {
             rig.tell<&MIDIListener::dataRequestStateChanged> (true, juce::String ("Global EQ"),
                                                               juce::String ("Reading..."));
             auto* window = rig.main->getDataRequestWindow();
             return window != nullptr ? window->getAlertWindow() : nullptr;
         },
         [] (OwnedRig& rig, juce::Component&)
         { rig.tell<&MIDIListener::dataRequestStateChanged> (false, juce::String(), juce::String()); },
         [] (OwnedRig& rig) { return rig.main->getDataRequestWindow() == nullptr; }},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        OwnedRig rig;
        rig.main->getMainView().getSettingsButton().triggerClick();
        rig.runUntil ([] { return testsupport::findWindow<SettingsWindow>() != nullptr; }, 20);
        auto* settings = testsupport::findWindow<SettingsWindow>();
        ASSERT_NE (settings, nullptr);
        expectKeyboardBackAfter (
            rig, *settings, kind.name, [&] { return kind.open (rig, *settings); },
            [&] (juce::Component& window) { kind.close (rig, window); }, [&] { return kind.closed (rig); });
    }
}

// The same over the main window: the IR chooser of the effect browser and
// the template dialog of the patch bar.
TEST (OwnedWindows, TheMainWindowHasTheKeyboardBackWhenWhatBlockedItCloses)
{
    struct Kind
    {
        const char* name;
        std::function<juce::Component*(OwnedRig&)> open;
        std::function<void (juce::Component&)> close;
        std::function<bool()> closed;
    };
    const Kind kinds[] = {
        {"IR chooser",
         [] (OwnedRig& rig) -> juce::Component*
         {
             rig.controller().getIRImport().chooseFiles();
             testsupport::pumpUntil ([] { return chooserShown() != nullptr; });
             return chooserShown();
         },
         [] (juce::Component&) { testsupport::pressKey (XK_Escape); }, [] { return chooserShown() == nullptr; }},
        {"template dialog",
         [] (OwnedRig& rig) -> juce::Component*
         {
             rig.controller().openTemplateWindow();
             return testsupport::findWindow<SaveEffectSloatWindow>();
         },
         [] (juce::Component& window)
         {
             auto* close = dynamic_cast<juce::DocumentWindow&> (window).getCloseButton();
             ASSERT_NE (close, nullptr);
             ASSERT_TRUE (testsupport::clickAndSettle (*close));
         },
         [] { return testsupport::findWindow<SaveEffectSloatWindow>() == nullptr; }},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        OwnedRig rig;
        expectKeyboardBackAfter (
            rig, rig.mainWindow(), juce::String ("main_") + kind.name, [&] { return kind.open (rig); }, kind.close,
            kind.closed);
    }
}

namespace
{
// The unit taken through an update from the settings page until the update
// runs with the unit's replies held back, four packets taken.
bool runUpdateUntilRepliesStop (OwnedRig& rig, const juce::File& firmware)
{
    using Step = simunit::SimFirmwareUpdate::Step;
    rig.faults.holds = [] (const juce::MidiMessage& m)
    { return simunit::SimFirmwareUpdate::isUpdateMessage (m.getRawData(), m.getRawDataSize()); };
    rig.controller().openSettingsWindow();
    testsupport::pumpMessages (5);
    auto* settings = testsupport::findWindow<SettingsWindow>();
    if (settings == nullptr)
        return false;
    settings->getSettingView().tab (4).triggerClick();
    testsupport::pumpMessages (20);
    auto& page = settings->getSettingView().updateFirmware().getContent();
    rig.dialogs.chosenFile = firmware;
    page.getFileChooser().getBrowseButton()->triggerClick();
    testsupport::pumpMessages (20);
    // Read off the message thread, handed over on the link's clock.
    testsupport::awaitThreads ("the settings page's firmware read",
                               [&page] (int ms) { return page.getLoader().waitForThreads (ms); });
    rig.clock.runPending();
    testsupport::pumpMessages (5);
    rig.faults.holdHostward = true;
    rig.dialogs.answers = {1, 1};
    page.getUpdateButton().triggerClick();
    testsupport::pumpMessages (5);
    rig.tick (UpdateFirmwareContent::confirmationDelayMs);
    if (!rig.runUntil ([&] { return rig.main->getProgressWindow() != nullptr; }, 100))
        return false;
    for (int i = 0; i < 200 && rig.unit.updateMode.received (Step::packet) < 4; ++i)
    {
        rig.faults.releaseHeld();
        rig.clock.runPending();
        testsupport::pumpMessages (1);
    }
    return rig.unit.updateMode.received (Step::packet) == 4;
}

juce::TextButton* buttonSaying (juce::Component& window, const juce::String& text)
{
    if (auto* b = dynamic_cast<juce::TextButton*> (&window); b != nullptr && b->getButtonText() == text)
        return b;
    for (auto* child : window.getChildren())
        if (auto* found = buttonSaying (*child, text))
            return found;
    return nullptr;
}
} // namespace

// Entering the update mode, the unit's lock report, the update mode's
// connected screen and a failed update each close what the editor opened.
// A question or a file chooser shown before stays on the screen through the
// road, and takes the user's answer after it.
TEST (OwnedWindows, WhatWaitsForAnAnswerOutlastsTheRoadsThatCloseTheEditorsWindows)
{
    struct Road
    {
        const char* name;
        // Takes the program to where the road starts.
        std::function<bool (OwnedRig&, const juce::File& firmware)> prepare;
        // Runs the road; false when it did not run.
        std::function<bool (OwnedRig&)> run;
    };
    const Road roads[] = {
        {"entering the update mode", [] (OwnedRig&, const juce::File&) { return true; },
         [] (OwnedRig& rig)
         {
             rig.main->getMainView().postCommandMessage (EditorController::MSG_ENTER_UPDATE_MODE);
             return rig.runUntil ([&] { return rig.unit.countReceived (simunit::code::enterUpdateMode) == 1; }, 20);
         }},
        {"the lock report", [] (OwnedRig&, const juce::File&) { return true; },
         [] (OwnedRig& rig)
         {
             rig.unit.send (simunit::formatNibble, simunit::code::deviceLocked, {0x00, 0x01});
             rig.tick (1);
             testsupport::pumpMessages (5);
             return rig.main->getDevice().getEngine().deviceLocked() == LockState::locked;
         }},
        {"the update mode's connected screen",
         [] (OwnedRig& rig, const juce::File&)
         {
             rig.unit.restartDelayMs = 300;
             rig.main->getMainView().postCommandMessage (EditorController::MSG_ENTER_UPDATE_MODE);
             return rig.runUntil ([&] { return rig.main->getDisconnectedView().isVisible(); });
         },
         [] (OwnedRig& rig)
         {
             return rig.runUntil (
                 [&]
                 {
                     return rig.main->getDevice().getRoad().getDeviceMode() == 0 &&
                            rig.main->getConnectedView().getUpdateButton().isVisible();
                 });
         }},
        {"a failed update", runUpdateUntilRepliesStop,
         [] (OwnedRig& rig)
         {
             rig.faults.dropHeld();
             rig.tick (FirmwareUpdate::replyTimeoutMs);
             return testsupport::pumpUntil ([&] { return rig.main->getProgressWindow() == nullptr; }) &&
                    rig.dialogs.shown.contains ("warning WARNING / Update error!");
         }},
    };
    struct Kind
    {
        const char* name;
        bool chooser;
    };
    firmwaretest::TempFolder files;
    const auto firmware = files.write ("kr600.bin", firmwaretest::makeFirmwareFile (firmwaretest::fourSections()));
    for (const auto& road : roads)
        for (const Kind kind : {Kind{"question", false}, Kind{"chooser", true}})
            [&]
            {
                SCOPED_TRACE (std::string (road.name) + ", " + kind.name);
                OwnedRig rig (false);
                ASSERT_TRUE (road.prepare (rig, firmware));
                ZDAlertWindowLookAndFeel look;
                AlertDialogService service;
                std::vector<int> answers;
                if (kind.chooser)
                    service.chooseFileToOpen ({}, files.folder, "*.bin",
                                              [&] (const juce::File& f)
                                              { answers.push_back (f == juce::File() ? 0 : 1); });
                else
                    service.askQuestion ("WARNING", "Still waiting for its answer?", "Go On", look,
                                         [&] (int answer) { answers.push_back (answer); });
                juce::Component* shown = nullptr;
                ASSERT_TRUE (testsupport::pumpUntil (
                    [&]
                    {
                        shown =
                            kind.chooser ? (juce::Component*)chooserShown() : (juce::Component*)service.shownAlert();
                        return shown != nullptr && testsupport::paintedWhereTheServerHasIt (*shown);
                    }));
                juce::Component::SafePointer<juce::Component> window (shown);

                ASSERT_TRUE (road.run (rig));
                testsupport::pumpMessages (20);
                ASSERT_NE (window, nullptr);
                EXPECT_TRUE (window->isShowing());
                EXPECT_TRUE (answers.empty());

                // Answered by the user, through the server.
                auto* button = buttonSaying (*window, juce::translate (kind.chooser ? "Cancel" : "Go On"));
                ASSERT_NE (button, nullptr);
                ASSERT_TRUE (
                    testsupport::pumpUntil ([&] { return testsupport::paintedWhereTheServerHasIt (*window); }));
                ASSERT_TRUE (testsupport::clickAndSettle (*button));
                EXPECT_TRUE (testsupport::pumpUntil ([&] { return window == nullptr || !window->isShowing(); }));
                // The answer comes once the window has gone.
                EXPECT_TRUE (testsupport::pumpUntil ([&] { return !answers.empty(); }));
                EXPECT_EQ (answers, std::vector<int>{kind.chooser ? 0 : 1});
            }();
}

namespace
{
// A control that counts the times it takes the keyboard.
struct KeyboardCountingEditor : juce::TextEditor
{
    void focusGained (FocusChangeType cause) override
    {
        ++gains;
        juce::TextEditor::focusGained (cause);
    }
    int gains = 0;
};
} // namespace

// A control of the main window has the keyboard; a transfer's progress
// window shows, a question is raised over it, and the transfer ends. The
// question keeps the keyboard as the progress window goes: the control does
// not take it back, not even for a moment, and the keys typed go to the
// question.
TEST (OwnedWindows, AQuestionRaisedOverAProgressWindowKeepsTheKeyboardAsItCloses)
{
    OwnedRig rig (false);
    KeyboardCountingEditor control;
    rig.main->addAndMakeVisible (control);
    control.setBounds (20, 20, 200, 30);
    rig.window->getPeer()->grabFocus();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (rig.mainWindow()); }));
    control.grabKeyboardFocus();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return control.hasKeyboardFocus (false); }));

    rig.tell<&MIDIListener::progressTextChanged> (0, juce::String ("Getting patch data"));
    ASSERT_NE (rig.main->getTransferWindow(), nullptr);
    auto* progress = rig.main->getTransferWindow()->getAlertWindow();
    ASSERT_NE (progress, nullptr);
    EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (*progress));

    ZDAlertWindowLookAndFeel look;
    AlertDialogService service;
    std::vector<int> answers;
    service.askQuestion ("WARNING", "Still waiting for its answer?", "Go On", look,
                         [&] (int answer) { answers.push_back (answer); });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return service.shownAlert() != nullptr; }));
    auto& question = *service.shownAlert();
    EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (question));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (question); }));
    const int gains = control.gains;

    rig.tell<&MIDIListener::transferFinished>();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return rig.main->getTransferWindow() == nullptr; }));
    testsupport::handleDisplayEvents();
    testsupport::pumpMessages (50);
    EXPECT_EQ (control.gains, gains);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (question); }));
    ASSERT_TRUE (testsupport::typeText ("x"));
    testsupport::pumpMessages (20);
    EXPECT_TRUE (control.isEmpty());

    testsupport::pressKey (XK_Escape);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return !answers.empty(); }));
    EXPECT_EQ (answers, std::vector<int>{0});
}

// The patch list had the keyboard (its row clicked) when a window opened
// over the main window; once that window has gone, by Escape, Cancel or its
// answer, the list has the keyboard back: an arrow key typed through the
// server moves its highlight, with no click first.
TEST (OwnedWindows, ThePatchListHasTheKeyboardBackWhenWhatBlockedItCloses)
{
    const auto pressButton = [] (juce::Component& window, const juce::String& text)
    {
        auto* found = buttonSaying (window, text);
        ASSERT_NE (found, nullptr) << text;
        ASSERT_TRUE (testsupport::clickAndSettle (*found));
    };
    const auto chooserClosed = [] { return chooserShown() == nullptr; };
    struct Kind
    {
        const char* name;
        std::function<juce::Component*(OwnedRig&)> open;
        std::function<void (juce::Component&)> close;
        std::function<bool()> closed;
    };
    const Kind kinds[] = {
        {"template dialog, Escape",
         [] (OwnedRig& rig) -> juce::Component*
         {
             rig.controller().openTemplateWindow();
             return testsupport::findWindow<SaveEffectSloatWindow>();
         },
         [] (juce::Component&) { testsupport::pressKey (XK_Escape); },
         [] { return testsupport::findWindow<SaveEffectSloatWindow>() == nullptr; }},
        {"Edit Patch Name, Escape",
         [] (OwnedRig& rig) -> juce::Component*
         {
             rig.controller().renamePreset();
             return testsupport::findWindow<InputNameWindow>();
         },
         [] (juce::Component&) { testsupport::pressKey (XK_Escape); },
         [] { return testsupport::findWindow<InputNameWindow>() == nullptr; }},
        {"IR chooser, Escape",
         [] (OwnedRig& rig) -> juce::Component*
         {
             rig.controller().getIRImport().chooseFiles();
             testsupport::pumpUntil ([] { return chooserShown() != nullptr; });
             return chooserShown();
         },
         [] (juce::Component&) { testsupport::pressKey (XK_Escape); }, chooserClosed},
        {"IR chooser, Cancel",
         [] (OwnedRig& rig) -> juce::Component*
         {
             rig.controller().getIRImport().chooseFiles();
             testsupport::pumpUntil ([] { return chooserShown() != nullptr; });
             return chooserShown();
         },
         [&] (juce::Component& chooser) { pressButton (chooser, "Cancel"); }, chooserClosed},
        {"Import Patch question, Escape",
         [] (OwnedRig& rig) -> juce::Component*
         {
             rig.controller().importPresetChoose();
             testsupport::pumpUntil ([] { return questionShown() != nullptr; });
             return questionShown();
         },
         [] (juce::Component&) { testsupport::pressKey (XK_Escape); }, [] { return questionShown() == nullptr; }},
        {"Import Patch, OK then the chooser's Escape",
         [] (OwnedRig& rig) -> juce::Component*
         {
             rig.controller().importPresetChoose();
             testsupport::pumpUntil ([] { return questionShown() != nullptr; });
             return questionShown();
         },
         [&] (juce::Component& question)
         {
             pressButton (question, "OK");
             ASSERT_TRUE (testsupport::pumpUntil ([] { return chooserShown() != nullptr; }));
             EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (*chooserShown()));
             ASSERT_TRUE (testsupport::pumpUntil ([] { return testsupport::hasKeyboardFocus (*chooserShown()); }));
             testsupport::pressKey (XK_Escape);
         },
         [] { return questionShown() == nullptr && chooserShown() == nullptr; }},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        OwnedRig rig;
        auto& tree = rig.main->getMainView().getPatchPanel().getPresetTree().getTreeView();
        ASSERT_TRUE (rig.clickTheCurrentPatchRow());

        auto* window = kind.open (rig);
        ASSERT_NE (window, nullptr);
        EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (*window));
        expectOwnedAndAnswerable ({&rig.mainWindow(), window});
        kind.close (*window);
        ASSERT_TRUE (testsupport::pumpUntil (kind.closed));
        testsupport::handleDisplayEvents();
        // Off the program's windows: a keyboard left to the root would
        // follow the pointer there.
        testsupport::movePointerTo ({2, 2});
        // As a user sees the window active again before typing.
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (rig.mainWindow()); }));

        testsupport::pressKey (XK_Down);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return tree.getPendingStep() != 0; }))
            << "keyboard on "
            << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                    ? typeid (*juce::Component::getCurrentlyFocusedComponent()).name()
                    : "nothing")
            << (testsupport::hasKeyboardFocus (rig.mainWindow()) ? "" : "; the main window has no keyboard");
        rig.tick (ZDTreeView::applyDelayMs);
    }
}

namespace
{
// What has the program's keyboard, and whether its window has the server's:
// for a failure's message.
juce::String keyboardText (juce::Component& mainWindow)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    juce::String text = "keyboard on ";
    text << (focused != nullptr ? juce::String (typeid (*focused).name()) + " \"" + focused->getName() + "\""
                                : juce::String ("nothing"));
    if (focused != nullptr && focused->getTopLevelComponent() != &mainWindow)
        text << " of \"" << focused->getTopLevelComponent()->getName() << "\"";
    text << (testsupport::hasKeyboardFocus (mainWindow) ? "; the main window has the server's"
                                                        : "; the main window has not the server's");
    if (auto* peer = mainWindow.getPeer())
        text << "; the window's own memory: " << typeid (*peer->getLastFocusedSubcomponent()).name();
    return text;
}

// The keys that reach a control, by name: for a failure's message. And
// whether the program's focus listeners have heard where the keyboard is:
// JUCE tells them later, and one of them (ModalStacking) may then move it
// again, from where JUCE put it as a window came back to the control left
// behind there.
struct KeysReaching : juce::KeyListener, juce::FocusChangeListener
{
    explicit KeysReaching (juce::Component& c) : control (c)
    {
        control.addKeyListener (this);
        juce::Desktop::getInstance().addFocusChangeListener (this);
    }
    ~KeysReaching() override
    {
        juce::Desktop::getInstance().removeFocusChangeListener (this);
        control.removeKeyListener (this);
    }
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        keys.add (key.getTextDescription());
        return false;
    }
    void globalFocusChanged (juce::Component* focused) override { heard = focused; }
    bool keyboardSettled() const { return heard == juce::Component::getCurrentlyFocusedComponent(); }
    juce::String text() const { return "; keys the list had: " + keys.joinIntoString (", "); }
    juce::Component& control;
    juce::StringArray keys;
    juce::Component::SafePointer<juce::Component> heard;
};

// As a user sees the main window active again, and the list with the
// keyboard in it, before typing (a key read in one go with the window's
// focus-in goes where JUCE first puts the keyboard; the keyboard is looked
// for once the program has heard where it is): Down typed through the
// server moves the list's highlight, and the highlighted patch is chosen on
// the unit.
void expectDownMovesTheList (OwnedRig& rig, ZDTreeView& tree, const KeysReaching& keys)
{
    EXPECT_TRUE (testsupport::pumpUntil (
        [&] {
            return keys.keyboardSettled() && testsupport::hasKeyboardFocus (rig.mainWindow()) &&
                   tree.hasKeyboardFocus (true);
        }))
        << keyboardText (rig.mainWindow());
    const int patchBefore = rig.main->getDevice().getPresets().getCurrentPatch();
    testsupport::pressKey (XK_Down);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return tree.getPendingStep() != 0; }))
        << keyboardText (rig.mainWindow()) << keys.text();
    rig.tick (ZDTreeView::applyDelayMs);
    EXPECT_TRUE (rig.runUntil ([&] { return rig.main->getDevice().getPresets().getCurrentPatch() != patchBefore; }));
}
} // namespace

namespace
{
// The user's road to the effect browser's Import IR: the chain's first
// module cell clicked, then the browser's IR category; the browser shows
// the IR's panel with the button. The patch is left unedited: the switch
// that follows asks nothing.
bool importIRButtonShown (OwnedRig& rig)
{
    const auto clickAt = [] (juce::Component& c, juce::Point<int> local)
    { return testsupport::clickAndSettle (c, local); };
    const auto idle = [&] { return rig.main->getDevice().getEngine().transmissionState() == TRANSMISSION_IDLE; };
    auto& view = rig.main->getMainView();
    auto& browser = view.getEffectBrowser();
    auto* cell = view.getChainEditor().getCells()[0];
    EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (rig.mainWindow()));
    if (!clickAt (*cell, {cell->getWidth() / 2, cell->getHeight() - 5}) ||
        !rig.runUntil ([&] { return idle() && browser.getDspValue() != -1; }))
        return false;
    // The IR category's row.
    constexpr int irRow = 8;
    auto& categories = browser.getCategoryList();
    categories.scrollToEnsureRowIsOnscreen (irRow);
    if (!clickAt (categories, categories.getRowPosition (irRow, true).getCentre()) ||
        !rig.runUntil ([&] { return idle() && browser.getNormalView().getImportIRButton() != nullptr; }))
        return false;
    rig.main->getDevice().getPresets().setCurrentPatchEdited (false);
    return testsupport::pumpUntil (
        [&]
        {
            auto* button = browser.getNormalView().getImportIRButton();
            return button != nullptr && button->isShowing();
        });
}
} // namespace

// One run of the program as a user works in it: the current patch's row
// clicked, then the patch bar's windows, the settings window and the effect
// browser's IR chooser opened from their buttons and closed one after
// another, twice over, the pointer off the program's windows. After each
// has gone, Down typed through the server moves the patch list's highlight,
// with no click on the list in between (before the IR chooser, an IR module
// is chosen in the browser, and the list clicked again).
TEST (OwnedWindows, ThePatchListTakesTheArrowsAfterEachOfTheToolbarsWindowsInOneRun)
{
    OwnedRig rig;
    auto& bar = rig.main->getMainView().getOperationBar();
    auto& tree = rig.main->getMainView().getPatchPanel().getPresetTree().getTreeView();
    const KeysReaching keys (tree);
    // The pointer off the program's windows, where each click puts it back.
    testsupport::movePointerTo ({2, 2});

    const auto clickOn = [] (juce::Component& c) { return testsupport::clickAndSettle (c); };
    const auto pressButton = [&] (juce::Component& window, const juce::String& text)
    {
        auto* found = buttonSaying (window, text);
        ASSERT_NE (found, nullptr) << text;
        ASSERT_TRUE (clickOn (*found));
    };
    const auto templateWindow = [] { return testsupport::findWindow<SaveEffectSloatWindow>(); };
    const auto nameWindow = [] { return testsupport::findWindow<InputNameWindow>(); };
    struct Road
    {
        const char* name;
        // The button that opens the window, and the window once shown.
        std::function<juce::Button*()> button;
        std::function<juce::Component*()> shown;
        std::function<void (juce::Component&)> close;
        // What brings the button into view, if anything.
        std::function<void()> prepare = {};
    };
    const auto clickTheList = [&] { ASSERT_TRUE (rig.clickTheCurrentPatchRow()); };
    const auto chooseAnIRModule = [&]
    {
        ASSERT_TRUE (importIRButtonShown (rig));
        clickTheList();
    };
    const auto barButton = [&] (const char* name) { return [&bar, name] { return bar.findButton (name); }; };
    const auto settingsButton = [&]() -> juce::Button* { return &rig.main->getMainView().getSettingsButton(); };
    const auto importIRButton = [&]() -> juce::Button*
    { return rig.main->getMainView().getEffectBrowser().getNormalView().getImportIRButton(); };
    const auto escape = [] (juce::Component&) { testsupport::pressKey (XK_Escape); };
    const auto chooserAfterOK = [&] (juce::Component& question, const std::function<void (juce::Component&)>& close)
    {
        pressButton (question, "OK");
        ASSERT_TRUE (testsupport::pumpUntil ([] { return chooserShown() != nullptr; }));
        auto& chooser = *chooserShown();
        EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (chooser));
        expectOwnedAndAnswerable ({testsupport::ownerOf (chooser), &chooser});
        close (chooser);
    };
    // The title bar's close button: the program's own windows draw their
    // title bars, with or without a window manager.
    const auto titleBarClose = [&] (juce::Component& w)
    {
        auto* close = dynamic_cast<juce::DocumentWindow&> (w).getCloseButton();
        ASSERT_NE (close, nullptr);
        ASSERT_TRUE (clickOn (*close));
    };
    const Road roads[] = {
        {"template dialog, Escape", barButton ("saveModel"), templateWindow, escape},
        {"template dialog, Cancel", barButton ("saveModel"), templateWindow,
         [&] (juce::Component& w) {
             ASSERT_TRUE (
                 clickOn (controls (dynamic_cast<SaveEffectSloatWindow&> (w).getSaveEffectSloat()).cancelButton));
         }},
        {"Edit Patch Name, Escape", barButton ("rename"), nameWindow, escape},
        {"Edit Patch Name, Cancel", barButton ("rename"), nameWindow,
         [&] (juce::Component& w)
         { ASSERT_TRUE (clickOn (controls (dynamic_cast<InputNameWindow&> (w).getInputName()).cancelButton)); }},
        {"Import Patch question, Escape", barButton ("import"), questionShown, escape},
        {"Import Patch question, Cancel", barButton ("import"), questionShown,
         [&] (juce::Component& w) { pressButton (w, "Cancel"); }},
        {"Import Patch chooser, Escape", barButton ("import"), questionShown,
         [&] (juce::Component& w) { chooserAfterOK (w, escape); }},
        {"Import Patch chooser, Cancel", barButton ("import"), questionShown,
         [&] (juce::Component& w) { chooserAfterOK (w, [&] (juce::Component& c) { pressButton (c, "Cancel"); }); }},
        {"settings window, its close button", settingsButton, [] { return testsupport::findWindow<SettingsWindow>(); },
         titleBarClose},
        {"IR chooser, Escape", importIRButton, chooserShown, escape, chooseAnIRModule},
        {"IR chooser, Cancel", importIRButton, chooserShown, [&] (juce::Component& c) { pressButton (c, "Cancel"); },
         chooseAnIRModule},
    };

    clickTheList();

    for (int round = 0; round < 2; ++round)
        for (const auto& road : roads)
        {
            SCOPED_TRACE (juce::String (road.name) + ", round " + juce::String (round + 1));
            if (road.prepare)
            {
                road.prepare();
                if (HasFatalFailure())
                    return;
            }
            auto* button = road.button();
            ASSERT_NE (button, nullptr);
            ASSERT_TRUE (clickOn (*button));
            ASSERT_TRUE (rig.runUntil ([&] { return road.shown() != nullptr; }, 50));
            auto* window = road.shown();
            EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (*window));
            expectOwnedAndAnswerable ({&rig.mainWindow(), window});
            road.close (*window);
            ASSERT_TRUE (testsupport::pumpUntil (
                [&] { return road.shown() == nullptr && chooserShown() == nullptr && questionShown() == nullptr; }));
            expectDownMovesTheList (rig, tree, keys);
        }
}

// The patch search had the keyboard when the user went to another program;
// back with a click on the current patch's row, the list has the keyboard,
// and keeps it once the window has heard that the server's is back, and
// again after a window of the patch bar has come and gone (the window's own
// memory still names the search): Down typed through the server moves its
// highlight each time.
TEST (OwnedWindows, TheListClickedOnComingBackFromAnotherProgramKeepsTheKeyboard)
{
    OwnedRig rig;
    testsupport::movePointerTo ({2, 2});
    auto& search = ZDPresetViewTestAccess::searchBar (rig.main->getMainView().getPatchPanel()).getTextBox();
    auto& tree = rig.main->getMainView().getPatchPanel().getPresetTree().getTreeView();
    const KeysReaching keys (tree);
    const auto clickOn = [] (juce::Component& c, juce::Point<int> local)
    { return testsupport::clickAndSettle (c, local); };
    const auto downMovesTheList = [&] { expectDownMovesTheList (rig, tree, keys); };
    ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (rig.mainWindow()));
    ASSERT_TRUE (clickOn (search, search.getLocalBounds().getCentre()));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return search.hasKeyboardFocus (false); }))
        << keyboardText (rig.mainWindow());

    {
        SCOPED_TRACE ("back from another program");
        const auto area = testsupport::serverBounds (rig.mainWindow());
        testsupport::OtherProgramsWindow other ({area.getRight() - 120, area.getY() + 200, 100, 100});
        ASSERT_TRUE (other.takeKeyboard());
        ASSERT_TRUE (testsupport::pumpUntil ([] { return juce::Component::getCurrentlyFocusedComponent() == nullptr; }))
            << keyboardText (rig.mainWindow());
        auto* current = rig.currentPatchRow();
        ASSERT_NE (current, nullptr);
        ASSERT_TRUE (clickOn (tree, current->getItemPosition (true).getCentre()));
        downMovesTheList();
    }
    const struct
    {
        const char* name;
        const char* button;
        std::function<juce::Component*()> shown;
    } windows[] = {
        {"Edit Patch Name", "rename", [] { return testsupport::findWindow<InputNameWindow>(); }},
        {"Import Patch question", "import", questionShown},
    };
    for (const auto& w : windows)
    {
        SCOPED_TRACE (w.name);
        auto* button = rig.main->getMainView().getOperationBar().findButton (w.button);
        ASSERT_NE (button, nullptr);
        ASSERT_TRUE (clickOn (*button, button->getLocalBounds().getCentre()));
        ASSERT_TRUE (rig.runUntil ([&] { return w.shown() != nullptr; }, 50));
        auto* window = w.shown();
        EXPECT_TRUE (testsupport::paintedWhereTheServerHasIt (*window));
        expectOwnedAndAnswerable ({&rig.mainWindow(), window});
        testsupport::pressKey (XK_Escape);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return w.shown() == nullptr; }));
        downMovesTheList();
    }
}

namespace
{
// The window a button belongs to, open with the keyboard where the user
// left it before the click: on a row of the window's list, or on the
// page's tab of a window without one.
struct WindowWithButton
{
    juce::Component::SafePointer<juce::Component> window, keyboardOn;
    juce::Component::SafePointer<juce::ListBox> list;
    juce::Component::SafePointer<juce::Button> button;
    // The button starts a transfer, at which the unit falls silent until
    // the transfer times out.
    bool unitStalls = false;
};

// Whether the program's focus listeners have heard where the keyboard is.
struct FocusHeard : juce::FocusChangeListener
{
    FocusHeard() { juce::Desktop::getInstance().addFocusChangeListener (this); }
    ~FocusHeard() override { juce::Desktop::getInstance().removeFocusChangeListener (this); }
    void globalFocusChanged (juce::Component* focused) override { heard = focused; }
    bool settled() const { return heard == juce::Component::getCurrentlyFocusedComponent(); }
    juce::Component::SafePointer<juce::Component> heard;
};

// Whether a key has reached a control.
struct KeySeen : juce::KeyListener
{
    KeySeen (juce::Component& c, const juce::KeyPress& k) : control (&c), key (k) { c.addKeyListener (this); }
    ~KeySeen() override
    {
        if (control != nullptr)
            control->removeKeyListener (this);
    }
    bool keyPressed (const juce::KeyPress& pressed, juce::Component*) override
    {
        seen = seen || pressed == key;
        return false;
    }
    juce::Component::SafePointer<juce::Component> control;
    const juce::KeyPress key;
    bool seen = false;
};

// The uploads the host has announced to the unit since its log was
// cleared: an IR's, or a patch's (a patch download is asked for with the
// same code, in the raw format).
int uploadsAnnounced (const simunit::SimulatedUnit& unit)
{
    int n = 0;
    for (const auto& received : unit.receivedFrames())
    {
        const auto& frame = received.frame;
        n += frame.command == simunit::SimBulkTransfers::codeIrData ||
                     (frame.command == simunit::SimBulkTransfers::codePatchData && frame.format != simunit::formatRaw)
                 ? 1
                 : 0;
    }
    return n;
}

// A row of `list` clicked beside its tick: the row is highlighted and the
// keyboard is in the list.
testing::AssertionResult clickARowOf (juce::ListBox& list, int row)
{
    list.scrollToEnsureRowIsOnscreen (row);
    const auto area = list.getRowPosition (row, true);
    if (auto clicked = testsupport::clickAndSettle (list, area.getCentre().withX (area.getX() + area.getWidth() / 3));
        !clicked)
        return clicked;
    if (!testsupport::pumpUntil ([&] { return list.getSelectedRow() == row && list.hasKeyboardFocus (true); }))
        return testing::AssertionFailure() << "row " << row << " not highlighted with the keyboard in the list";
    return testing::AssertionSuccess();
}

// The user's road to the "Import Patch" window: the current patch's row
// clicked (the import's target), the patch bar's import button, the
// question's OK on the screen, and a patch file written into `folder`
// chosen; the window shows where the server has it.
testing::AssertionResult importPatchOpened (OwnedRig& rig, const juce::File& folder,
                                            juce::Component::SafePointer<ImportPresetWindow>& window)
{
    const auto patch = folder.getChildFile ("a.prst");
    if (!PresetFile::fromPatch (rig.main->getDevice().getPresets().getPatch (0), 0).save (patch).wasOk())
        return testing::AssertionFailure() << "no patch file";
    rig.dialogs.chosenFiles = {patch};
    if (auto clicked = rig.clickTheCurrentPatchRow(); !clicked)
        return clicked;
    auto* import = rig.main->getMainView().getOperationBar().findButton ("import");
    if (import == nullptr)
        return testing::AssertionFailure() << "no import button";
    if (auto clicked = testsupport::clickAndSettle (*import); !clicked)
        return clicked;
    if (!testsupport::pumpUntil ([&] { return questionShown() != nullptr; }))
        return testing::AssertionFailure() << "no question";
    auto* ok = buttonSaying (*questionShown(), "OK");
    if (ok == nullptr)
        return testing::AssertionFailure() << "no OK on the question";
    if (auto clicked = testsupport::clickAndSettle (*ok); !clicked)
        return clicked;
    if (!rig.runUntil ([] { return testsupport::findWindow<ImportPresetWindow>() != nullptr; }, 50))
        return testing::AssertionFailure() << "no Import Patch window";
    window = testsupport::findWindow<ImportPresetWindow>();
    if (!testsupport::paintedWhereTheServerHasIt (*window))
        return testing::AssertionFailure() << "the Import Patch window is not painted where the server has it";
    if (window == nullptr)
        return testing::AssertionFailure() << "the Import Patch window has gone";
    return testing::AssertionSuccess();
}
} // namespace

// A window's button that raises an alert or a question (" Load IR"'s Load
// IR and Import Patch's Import, whose job the silent unit lets time out;
// the Update Firmware page's Update, its caution cancelled) leaves the
// keyboard where it was: once the user has answered, Return typed through
// the server goes there and raises nothing again, and Down moves the
// window's list.
TEST (OwnedWindows, AButtonThatRaisesAnAlertLeavesTheKeyboardWhereItWas)
{
    const auto clickOn = [] (juce::Component& c) { return testsupport::clickAndSettle (c); };
    struct Road
    {
        const char* name;
        std::function<void (OwnedRig&, WindowWithButton&)> open;
        // The alert's or question's button the user answers with.
        const char* answer;
    };
    firmwaretest::TempFolder files;
    const Road roads[] = {
        {"Load IR",
         [&] (OwnedRig& rig, WindowWithButton& opened)
         {
             rig.controller().getIRImport().setPreviewOutput ([] { return std::make_unique<SilentAudioOutput>(); });
             const auto wav = files.folder.getChildFile ("A.wav");
             irtest::writeWav (wav, 44100.0, 24, {irtest::sine (440.0, 44100.0, 2048, 0.8f)});
             rig.dialogs.chosenFiles = {wav};
             ASSERT_TRUE (importIRButtonShown (rig));
             ASSERT_TRUE (clickOn (*rig.main->getMainView().getEffectBrowser().getNormalView().getImportIRButton()));
             ASSERT_TRUE (rig.runUntil ([] { return testsupport::findWindow<IRPreviewWindow>() != nullptr; }, 50));
             juce::Component::SafePointer<IRPreviewWindow> preview (testsupport::findWindow<IRPreviewWindow>());
             ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*preview));
             auto* file = dynamic_cast<ZDPreviewIRListBoxViewCell*> (
                 preview->getPreview().getFileList().getComponentForRowNumber (0));
             ASSERT_NE (file, nullptr);
             ASSERT_TRUE (clickOn (file->getSelectButton()));
             ASSERT_NE (preview, nullptr);
             ASSERT_TRUE (clickOn (preview->getPreview().getImportButton()));
             ASSERT_TRUE (rig.runUntil ([] { return testsupport::findWindow<LoadIRWindow>() != nullptr; }, 50));
             juce::Component::SafePointer<LoadIRWindow> window (testsupport::findWindow<LoadIRWindow>());
             ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*window));
             auto* slot = dynamic_cast<ZDPreviewIRListBoxViewCell*> (
                 window->getSlotChooser().getSlotList().getComponentForRowNumber (0));
             ASSERT_NE (slot, nullptr);
             ASSERT_TRUE (clickOn (slot->getSelectButton()));
             ASSERT_NE (window, nullptr);
             auto& slots = window->getSlotChooser().getSlotList();
             ASSERT_TRUE (clickARowOf (slots, 3));
             opened = {window.getComponent(), &slots, &slots, &window->getSlotChooser().getLoadIRButton(), true};
         },
         "OK"},
        {"Import Patch's Import",
         [&] (OwnedRig& rig, WindowWithButton& opened)
         {
             juce::Component::SafePointer<ImportPresetWindow> window;
             ASSERT_TRUE (importPatchOpened (rig, files.folder, window));
             auto& targets = window->getContent().getTargetList();
             ASSERT_TRUE (clickARowOf (targets, 5));
             opened = {window.getComponent(), &targets, &targets, &window->getContent().getImportButton(), true};
         },
         "OK"},
        {"the Update Firmware page's Update",
         [&] (OwnedRig& rig, WindowWithButton& opened)
         {
             rig.dialogs.chosenFile =
                 files.write ("kr600.bin", firmwaretest::makeFirmwareFile (firmwaretest::fourSections()));
             ASSERT_TRUE (clickOn (rig.main->getMainView().getSettingsButton()));
             ASSERT_TRUE (rig.runUntil ([] { return testsupport::findWindow<SettingsWindow>() != nullptr; }, 20));
             juce::Component::SafePointer<SettingsWindow> window (testsupport::findWindow<SettingsWindow>());
             ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*window));
             ASSERT_NE (window, nullptr);
             ASSERT_TRUE (clickOn (window->getSettingView().tab (4)));
             ASSERT_TRUE (testsupport::pumpUntil (
                 [&]
                 {
                     return window != nullptr && window->getSettingView().shownPage() == 4 &&
                            window->getSettingView().tab (4).hasKeyboardFocus (false);
                 }));
             const auto page = [&]() -> UpdateFirmwareContent&
             { return window->getSettingView().updateFirmware().getContent(); };
             ASSERT_TRUE (
                 testsupport::pumpUntil ([&] { return page().getFileChooser().getBrowseButton()->isShowing(); }));
             ASSERT_TRUE (clickOn (*page().getFileChooser().getBrowseButton()));
             // Read off the message thread, handed over on the link's clock.
             ASSERT_TRUE (testsupport::pumpUntil (
                 [&]
                 {
                     if (window == nullptr)
                         return false;
                     page().getLoader().waitForThreads (0);
                     rig.clock.runPending();
                     return page().getUpdateButton().isEnabled() && !page().getLoader().isLoading();
                 }));
             opened = {window.getComponent(), &window->getSettingView().tab (4), nullptr, &page().getUpdateButton(),
                       false};
         },
         "Cancel"},
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        // Before the rig: the program's windows go before it.
        AlertDialogService alerts;
        OwnedRig rig (false);
        rig.dialogs.onScreen = &alerts;
        const FocusHeard keyboard;
        // The pointer off the program's windows, where each click puts it back.
        testsupport::movePointerTo ({2, 2});
        WindowWithButton opened;
        road.open (rig, opened);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE (opened.window != nullptr && opened.keyboardOn != nullptr && opened.button != nullptr);
        const auto whereTheKeyboardIs = [&]
        {
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            return (focused != nullptr && focused == opened.button.getComponent() ? juce::String ("the button has it: ")
                                                                                  : juce::String()) +
                   keyboardText (rig.mainWindow());
        };

        if (opened.unitStalls)
            rig.unitBulk.injectFault (simunit::BulkFault::stall);
        rig.unit.clearLog();
        ASSERT_TRUE (clickOn (*opened.button));
        ASSERT_TRUE (rig.runUntil ([&] { return alerts.shownAlert() != nullptr; }));
        EXPECT_EQ (uploadsAnnounced (rig.unit), opened.unitStalls ? 1 : 0);
        ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*alerts.shownAlert()));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::hasKeyboardFocus (*alerts.shownAlert()); }));
        auto* answer = buttonSaying (*alerts.shownAlert(), road.answer);
        ASSERT_NE (answer, nullptr);
        ASSERT_TRUE (clickOn (*answer));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return alerts.shownAlert() == nullptr; }));
        // What the timed-out job touched is read back, the unit answering again.
        ASSERT_TRUE (rig.runUntil (
            [&]
            {
                return rig.main->getDevice().getEngine().transmissionState() == TRANSMISSION_IDLE &&
                       rig.main->getTransferWindow() == nullptr;
            }));
        ASSERT_NE (opened.window, nullptr) << "the window has gone";

        // As a user sees the window active again before typing.
        EXPECT_TRUE (testsupport::pumpUntil (
            [&]
            {
                return keyboard.settled() && opened.window != nullptr &&
                       testsupport::hasKeyboardFocus (*opened.window) && opened.keyboardOn != nullptr &&
                       opened.keyboardOn->hasKeyboardFocus (true);
            }))
            << whereTheKeyboardIs();

        // Return goes where the keyboard is and raises nothing: what a click
        // would raise or send has had a tick of the clock and time to show.
        rig.unit.clearLog();
        {
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            ASSERT_NE (focused, nullptr);
            KeySeen returnKey (*focused, juce::KeyPress (juce::KeyPress::returnKey));
            testsupport::pressKey (XK_Return);
            ASSERT_TRUE (testsupport::pumpUntil ([&] { return returnKey.seen; })) << whereTheKeyboardIs();
        }
        testsupport::pumpMessages (20);
        rig.tick();
        testsupport::pumpMessages (20);
        EXPECT_EQ (alerts.shownAlert(), nullptr) << "Return raised it again";
        EXPECT_EQ (rig.main->getTransferWindow(), nullptr) << "Return started the transfer again";
        EXPECT_EQ (uploadsAnnounced (rig.unit), 0) << "Return began the upload again";
        ASSERT_NE (opened.window, nullptr) << "Return closed the window";

        if (opened.list != nullptr)
        {
            const int highlighted = opened.list->getSelectedRow();
            testsupport::pressKey (XK_Down);
            EXPECT_TRUE (testsupport::pumpUntil (
                [&] { return opened.list != nullptr && opened.list->getSelectedRow() == highlighted + 1; }))
                << whereTheKeyboardIs();
        }
    }
}

namespace
{
// The presses that reach a window's components (a window blocked by one
// that waits for an answer takes none).
struct PressesReaching : juce::MouseListener
{
    explicit PressesReaching (juce::Component& window) : watched (&window) { window.addMouseListener (this, true); }
    ~PressesReaching() override
    {
        if (watched != nullptr)
            watched->removeMouseListener (this);
    }
    void mouseDown (const juce::MouseEvent& e) override { taken.add (typeid (*e.eventComponent).name()); }
    juce::Component::SafePointer<juce::Component> watched;
    juce::StringArray taken;
};

// Whether the link has given a request up.
struct GiveUpHeard : MIDIListener
{
    explicit GiveUpHeard (MIDIMSGProcess& e) : engine (e) { engine.addListener (this); }
    ~GiveUpHeard() override { engine.removeListener (this); }
    void requestGivenUp (int) override { heard = true; }
    MIDIMSGProcess& engine;
    bool heard = false;
};

// Where the server shows the tick of a row of the list inside `area`; none
// when no row shown has its tick there.
std::optional<juce::Point<int>> tickInside (juce::ListBox& list, juce::Rectangle<int> area)
{
    for (int row = 0; row < list.getModel()->getNumRows(); ++row)
        if (auto* cell = dynamic_cast<ZDPreviewIRListBoxViewCell*> (list.getComponentForRowNumber (row)))
        {
            auto& tick = cell->getSelectButton();
            const auto at = testsupport::serverPoint (tick, tick.getLocalBounds().getCentre());
            if (tick.isShowing() && area.reduced (4).contains (at))
                return at;
        }
    return std::nullopt;
}

// A user's click at a point of a window in every turn of the program's,
// the first at once, until `done` holds: each posted after what the program
// has posted so far, so one lands between any two of its turns. At most a
// thousand: a program that never gets there fails the test's wait instead
// of spinning in one.
class ClicksInEveryTurn
{
public:
    ClicksInEveryTurn (juce::Component& window, juce::Point<int> at, std::function<bool()> done)
        : state (std::make_shared<State> (window, at, std::move (done)))
    {
        turn (state);
    }
    ~ClicksInEveryTurn() { state->stopped = true; }
    ClicksInEveryTurn (const ClicksInEveryTurn&) = delete;
    ClicksInEveryTurn& operator= (const ClicksInEveryTurn&) = delete;

private:
    struct State
    {
        State (juce::Component& w, juce::Point<int> p, std::function<bool()> d)
            : mouse (w, 0), at (p), done (std::move (d))
        {
        }
        testsupport::PeerMouse mouse;
        juce::Point<int> at;
        std::function<bool()> done;
        int clicks = 0;
        bool stopped = false;
    };

    static void turn (const std::shared_ptr<State>& s)
    {
        if (s->stopped || s->done() || s->clicks >= 1000)
            return;
        s->mouse.click (s->at);
        ++s->clicks;
        juce::MessageManager::callAsync (
            [weak = std::weak_ptr<State> (s)]
            {
                if (const auto alive = weak.lock())
                    turn (alive);
            });
    }

    std::shared_ptr<State> state;
};
} // namespace

// A progress window over the Import Patch window gives way to one time-out
// alert: Import's own with a silent unit (the unit stays silent a minute
// on), which the link gives up, or one whose end the link never tells,
// which the shell's watchdog gives up. The user clicks where the progress
// window stands in every turn from the moment it is given up until the
// alert shows, then the alert's face and its OK, through the server:
// nothing reaches the Import Patch window below, whose ticks stay as the
// user left them, and the OK closes the alert with the first click.
TEST (OwnedWindows, AProgressWindowTimesOutOnceAndNoClickOnItsWindowsReachesTheImportWindow)
{
    const struct
    {
        const char* name;
        bool linkGivesUp;
        // Shows the progress window over the Import Patch window.
        std::function<testing::AssertionResult (OwnedRig&, ImportPresetWindow&)> start;
    } ends[] = {
        {"Import with a silent unit, which the link gives up", true,
         [] (OwnedRig& rig, ImportPresetWindow& window)
         {
             rig.faults.holdHostward = true;
             return testsupport::clickAndSettle (window.getContent().getImportButton());
         }},
        {"a progress window whose end never comes, which the shell's watchdog gives up", false,
         [] (OwnedRig& rig, ImportPresetWindow&)
         {
             rig.tell<&MIDIListener::progressTextChanged> (0, juce::String ("Getting patch data"));
             return testing::AssertionSuccess();
         }},
    };
    for (const auto& end : ends)
    {
        SCOPED_TRACE (end.name);
        // Before the rig: the program's windows go before it.
        AlertDialogService alerts;
        OwnedRig rig (false);
        rig.dialogs.onScreen = &alerts;
        testsupport::TempFolder files;
        testsupport::movePointerTo ({2, 2});
        juce::Component::SafePointer<ImportPresetWindow> window;
        ASSERT_TRUE (importPatchOpened (rig, files.folder, window));
        const auto ticked = window->getContent().getSelectedTargets().inTickOrder();
        const auto summary = window->getContent().getCountLabel().getText();
        ASSERT_TRUE (window->getContent().getImportButton().isEnabled());

        ASSERT_TRUE (end.start (rig, *window));
        ASSERT_TRUE (rig.runUntil ([&] { return rig.main->getTransferWindow() != nullptr; }, 20));
        // Where it settles: a manager shows it at a passing place first.
        const auto progressArea = testsupport::settledPlace (*rig.main->getTransferWindow()->getAlertWindow());
        ASSERT_TRUE (progressArea.has_value()) << "the progress window never settled";
        ASSERT_NE (window, nullptr);
        const auto tick = tickInside (window->getContent().getTargetList(), *progressArea);
        ASSERT_TRUE (tick.has_value()) << "no tick under the progress window at " << progressArea->toString();
        const PressesReaching presses (*window);

        // Given up (the watchdog stops); the user's clicks land from then
        // on, the first before anything else has run.
        {
            const GiveUpHeard givenUp (rig.main->getDevice().getEngine());
            for (int ms = 0; ms < testsupport::patientMs && rig.main->isWatchdogRunning();
                 ms += MIDIManager::tickIntervalMs)
            {
                rig.awaitProgramThreads();
                rig.clock.advance (MIDIManager::tickIntervalMs);
                if (rig.main->isWatchdogRunning())
                    testsupport::pumpMessages (2);
            }
            ASSERT_FALSE (rig.main->isWatchdogRunning()) << "never given up";
            EXPECT_EQ (givenUp.heard, end.linkGivesUp);
            ASSERT_NE (window, nullptr);
            const ClicksInEveryTurn clicks (*window, *tick, [&] { return alerts.shownAlert() != nullptr; });
            ASSERT_TRUE (rig.runUntil ([&] { return alerts.shownAlert() != nullptr; }, 20));
        }
        juce::Component::SafePointer<juce::AlertWindow> alert (alerts.shownAlert());
        ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*alert));
        EXPECT_TRUE (presses.taken.isEmpty())
            << "as the progress window gave way: " << presses.taken.joinIntoString (", ");

        // The alert's face, over the tick and at its corner, then its OK.
        for (const auto at : {*tick - testsupport::serverBounds (*alert).getPosition(), juce::Point<int> (8, 8)})
        {
            ASSERT_NE (alert, nullptr);
            ASSERT_TRUE (testsupport::clickAndSettle (*alert, at));
        }
        ASSERT_NE (alert, nullptr);
        auto* ok = buttonSaying (*alert, "OK");
        ASSERT_NE (ok, nullptr);
        ASSERT_TRUE (testsupport::clickAndSettle (*ok));
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return alert == nullptr || !alert->isShowing(); }));

        for (int ms = 0; ms < 60000; ms += MIDIManager::tickIntervalMs)
            rig.tick();
        testsupport::pumpMessages (20);
        EXPECT_EQ (alerts.shownAlert(), nullptr);
        EXPECT_EQ (rig.dialogs.count ("warning WARNING / Data transferring timeout"), 1)
            << rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_TRUE (presses.taken.isEmpty()) << presses.taken.joinIntoString (", ");
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getContent().getSelectedTargets().inTickOrder(), ticked);
        EXPECT_EQ (window->getContent().getCountLabel().getText(), summary);
        EXPECT_TRUE (window->getContent().getImportButton().isEnabled());
    }
}
