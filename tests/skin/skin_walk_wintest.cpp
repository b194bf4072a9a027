// Walks every screen built so far in a real window, with the staged pictures,
// in English and Chinese at two scales: every picture a screen asks for
// exists. Each new screen adds a row to `screens`.
#include "app/MainView.h"
#include "chain/BrowserFixtures.h"
#include "chain/ChainFixtures.h"
#include "chain/ChainViewFixtures.h"
#include "constants/ConstVar.h"
#include "ctrlexp/CtrlExpScreen.h"
#include "effects/model/CatalogueXml.h"
#include "effects/model/DataManager.h"
#include "ir/IRFixtures.h"
#include "ir/IRRename.h"
#include "ir/PreviewIRView.h"
#include "ir/SelectIRFile.h"
#include "patches/ImportPreset.h"
#include "patches/InputName.h"
#include "patches/PatchPanelRig.h"
#include "patches/PatchTreeHost.h"
#include "patches/SaveEffectSloat.h"
#include "patches/ZDPresetOperationView.h"
#include "settings/GlobalEQFixtures.h"
#include "settings/SettingsPageRig.h"
#include "shell/ConnectionScreens.h"
#include "shell/DataTransferView.h"
#include "shell/ShellFixtures.h"
#include "simunit/RoadRig.h"
#include "support/TestSupport.h"
#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"
#include "widgets/PictureLoader.h"
#include "widgets/WidgetGallery.h"

namespace
{
// One row of the walk. `name` goes into the trace and the screenshot file name, and `make` builds
// the screen from the shared catalogue.
struct Screen
{
    const char* name;
    std::function<std::unique_ptr<juce::Component> (const DataManager&)> make;
};

// Recording fakes at namespace scope, alive for the whole run, so screens that keep references to
// them never outlive them.
shelltest::RecordingDialogs noDialogs;
shelltest::RecordingLauncher noLinks;

// A full-window screen at the window size of the current scale.
template <typename View>
std::unique_ptr<juce::Component> fullWindow (std::unique_ptr<View> view)
{
    // The rate is read at call time, so this must run after the walk sets the scale: 1020 by 600
    // becomes 1224 by 720 at 1.2.
    const double rate = ConstVar::getInstance()->rate;
    view->setSize ((int)(1020 * rate), (int)(600 * rate));
    return view;
}

// The connected screen as in firmware-update mode, its button showing.
std::unique_ptr<juce::Component> connectedInUpdateMode()
{
    auto view = std::make_unique<ConnectedView>();
    // Forced visible so its pictures are asked for and painted.
    view->getUpdateButton().setVisible (true);
    return fullWindow (std::move (view));
}

// The connection-help window's content at its window's size.
struct ConnectionHelp : juce::Component
{
    // Sized at 600 by 605 scaled by the current rate; `resized` then fills that area with the
    // view.
    ConnectionHelp()
    {
        addAndMakeVisible (view);
        const double rate = ConstVar::getInstance()->rate;
        setSize ((int)(600 * rate), (int)(605 * rate));
    }
    void resized() override { view.setBounds (getLocalBounds()); }
    DisconnectedInfoView view{noLinks};
};

// The patch bar and the two name dialogs, each at its size on the editor
// screen, with the looks and dialogs they are given there.
struct PatchViews : juce::Component
{
    // All three views share one 800 by 340 area, sized with `scaled` at the current rate.
    PatchViews()
    {
        addAndMakeVisible (bar);
        addAndMakeVisible (nameDialog);
        addAndMakeVisible (templateDialog);
        setSize (scaled (800), scaled (340));
    }
    void resized() override
    {
        // The bar is along the top; the name dialog sits under it and the template dialog under
        // that, starting where the name dialog ends.
        bar.setBounds (scaled (10), scaled (10), scaled (780), scaled (37));
        nameDialog.setBounds (scaled (10), scaled (60), scaled (420), scaled (140));
        templateDialog.setBounds (scaled (10), scaled (200), scaled (420), scaled (140));
    }
    // A unit not yet read: the views show a fresh edit buffer.
    simunit::RoadRig rig;
    // The rig, dialogs and look are declared before the three views that take them in their
    // initializers, so they are built first and destroyed last.
    AlertDialogService dialogs;
    juce::LookAndFeel_V4 look;
    ZDPresetOperationView bar{rig.device, &look, dialogs};
    InputName nameDialog{TRANS ("Save Patch"), rig.device, &look, &look, dialogs};
    SaveEffectSloat templateDialog{TRANS ("Save Effect Chain Template"), rig.device, dialogs};
};

// The editor screen on a unit read out, at the window size of the scale.
struct EditorScreen : juce::Component
{
    // The unit must connect before MainView is built on it; a failed connect is reported but the
    // screen is still built.
    EditorScreen()
    {
        EXPECT_TRUE (rig.connect());
        view = std::make_unique<MainView> (
            rig.device, noDialogs,
            SettingServices{rig.device.getEngine(), rig.device.getGlobals(), language, noLinks, clipboard, noDialogs});
        addAndMakeVisible (*view);
        const double rate = ConstVar::getInstance()->rate;
        setSize ((int)(1020 * rate), (int)(600 * rate));
    }
    ~EditorScreen() override { view = nullptr; }
    void resized() override { view->setBounds (getLocalBounds()); }

    simunit::RoadRig rig;
    // Passed to the settings services as `language`; the path does not exist.
    DataManager language{juce::File ("/nonexistent/algorithm.xml")};
    settingstest::RecordingClipboard clipboard;
    std::unique_ptr<MainView> view;
};

// The "Import Patch" window's content at the window's size, two slots ticked
// for three files, so the count and the list show.
struct ImportPatchScreen : juce::Component
{
    // 420 by 419 scaled; the dialog fills it.
    ImportPatchScreen()
    {
        addAndMakeVisible (dialog);
        setSize (scaled (420), scaled (419));
    }
    void resized() override { dialog.setBounds (getLocalBounds()); }
    PresetManager presets;
    // Built with three files and the slot numbers 1 and 3.
    ImportPreset dialog{
        {juce::File ("/a.prst"), juce::File ("/b.prst"), juce::File ("/c.prst")}, {1, 3}, presets, noDialogs};
};

// The lock screen's content at its window's size, below the title bar.
struct LockScreen : juce::Component
{
    LockScreen()
    {
        addAndMakeVisible (view);
        // The title bar's height is scaled apart and taken off the window's height.
        setSize (scaled (740), scaled (302) - scaled (40));
    }
    void resized() override { view.setBounds (getLocalBounds()); }
    DataTransferView view{true};
};

// The three IR dialogs' contents, each at its window's size below the title
// bar: the preview with a waveform, the slot list with two ticks, rename.
struct IRDialogs : juce::Component
{
    // Writes a short WAV into the temporary folder, then builds the preview on it with a silent
    // audio output.
    IRDialogs()
    {
        const auto file = folder.folder.getChildFile ("Open Back.wav");
        irtest::writeWav (file, 44100.0, 24, {irtest::sine (300.0, 44100.0, 2048, 0.7f)});
        preview = std::make_unique<PreviewIRView> (juce::Array<juce::File>{file}, std::make_unique<SilentAudioOutput>(),
                                                   rig.clock, noDialogs);
        // The waveform shows once the file is read.
        testsupport::awaitThreads ("the preview's file read", [this] (int ms) { return preview->waitForRead (ms); });
        // Runs the work queued on the rig's clock once the read is done, before the slot list is
        // built.
        rig.clock.runPending();
        slots = std::make_unique<SelectIRFile> (juce::Array<juce::File>{file, file},
                                                SelectIRFileServices{rig.device.getIRs(), noDialogs});
        addAndMakeVisible (*preview);
        addAndMakeVisible (*slots);
        addAndMakeVisible (rename);
        // The preview and the slot list sit side by side, 500 and 420 wide. The ticks below find
        // the rows' cells and click their select buttons; a row with no cell is skipped.
        setSize (scaled (500) + scaled (420), scaled (420));
        // Two slots ticked as the user ticks them (the window's loop delivers the clicks).
        for (int row : {1, 3})
            if (auto* cell =
                    dynamic_cast<ZDPreviewIRListBoxViewCell*> (slots->getSlotList().getComponentForRowNumber (row)))
                cell->getSelectButton().triggerClick();
    }
    void resized() override
    {
        // The preview and rename views stack on the left, below the title-bar height; the slot
        // list fills the right column from x = 500.
        preview->setBounds (0, 0, scaled (500), scaled (330) - scaled (40));
        rename.setBounds (0, scaled (300), scaled (430), scaled (150) - scaled (40));
        slots->setBounds (scaled (500), 0, scaled (420), scaled (419) - scaled (40));
    }
    // Declared first, so the folder and the file in it outlast the preview and slot list; `rig`
    // also comes before the views that use its clock and device.
    testsupport::TempFolder folder{"lumora-walk"};
    simunit::RoadRig rig;
    std::unique_ptr<PreviewIRView> preview;
    std::unique_ptr<SelectIRFile> slots;
    IRRename rename{"User IR 3", 32};
};

// Built in this order in every part. Only "widgets" and "ctrl_exp" use the catalogue; the other
// rows ignore it.
const Screen screens[] = {
    {"widgets", [] (const DataManager& data) { return std::make_unique<widgetstest::WidgetGallery> (data); }},
    {"disconnected", [] (const DataManager&) { return fullWindow (std::make_unique<DisconnectedView> (noLinks)); }},
    {"connected", [] (const DataManager&) { return connectedInUpdateMode(); }},
    {"launch_tips", [] (const DataManager&) { return fullWindow (std::make_unique<DemoVersionTip>()); }},
    {"connection_help", [] (const DataManager&) { return std::make_unique<ConnectionHelp>(); }},
    {"patch_bar_and_name_dialogs", [] (const DataManager&) { return std::make_unique<PatchViews>(); }},
    {"routing", [] (const DataManager&) { return std::make_unique<chaintest::RoutingWalkScreen>(); }},
    {"patch_tree", [] (const DataManager&) { return std::make_unique<patchtest::PatchTreeHost>(); }},
    {"chain_view", [] (const DataManager&) { return std::make_unique<chaintest::ChainViewScreen>(); }},
    {"effect_browser_delay_synced",
     [] (const DataManager&) { return std::make_unique<chaintest::BrowserScreen> (false); }},
    {"effect_browser_user_ir", [] (const DataManager&) { return std::make_unique<chaintest::BrowserScreen> (true); }},
    {"effect_browser_unknown_algorithm",
     [] (const DataManager&) { return std::make_unique<chaintest::BrowserScreen> (false, true); }},
    {"node_editor_split",
     [] (const DataManager&) { return std::make_unique<chaintest::NodeEditorScreen> (NODE_SPLIT); }},
    {"node_editor_mixer",
     [] (const DataManager&) { return std::make_unique<chaintest::NodeEditorScreen> (NODE_MIXER); }},
    {"patch_panel", [] (const DataManager&) { return std::make_unique<patchtest::PatchPanelScreen> (false); }},
    {"style_manager", [] (const DataManager&) { return std::make_unique<patchtest::PatchPanelScreen> (true); }},
    {"editor", [] (const DataManager&) { return std::make_unique<EditorScreen>(); }},
    {"import_patch", [] (const DataManager&) { return std::make_unique<ImportPatchScreen>(); }},
    {"editor_lock_screen", [] (const DataManager&) { return std::make_unique<LockScreen>(); }},
    {"ctrl_exp", [] (const DataManager& data) { return std::make_unique<ctrlexptest::CtrlExpScreen> (data); }},
    {"global_eq", [] (const DataManager&) { return std::make_unique<settingstest::GlobalEQScreen>(); }},
    {"settings_general", [] (const DataManager&) { return std::make_unique<settingstest::SettingsScreen> (0); }},
    {"settings_general_lower",
     [] (const DataManager&) { return std::make_unique<settingstest::SettingsScreen> (0, 480); }},
    {"settings_midi", [] (const DataManager&) { return std::make_unique<settingstest::SettingsScreen> (1); }},
    {"settings_global_eq", [] (const DataManager&) { return std::make_unique<settingstest::SettingsScreen> (2); }},
    {"settings_about", [] (const DataManager&) { return std::make_unique<settingstest::SettingsScreen> (3); }},
    {"settings_update_firmware",
     [] (const DataManager&) { return std::make_unique<settingstest::SettingsScreen> (4); }},
    {"settings_help", [] (const DataManager&) { return std::make_unique<settingstest::SettingsScreen> (5); }},
    {"settings_release_notes", [] (const DataManager&) { return std::make_unique<settingstest::SettingsScreen> (6); }},
    {"ir_dialogs", [] (const DataManager&) { return std::make_unique<IRDialogs>(); }},
};

// One part of the walk: every screen in one language at one scale, so that
// a loaded machine's time limit names the part it stopped in.
struct WalkPart
{
    const char* tag;
    const char* file;
    float rate;
};

// The four parts: two languages times scales 1.0 and 1.2.
const WalkPart walkParts[] = {
    {"en", "English.lng", 1.0f},
    {"en", "English.lng", 1.2f},
    {"cn", "SimplifiedChinese.lng", 1.0f},
    {"cn", "SimplifiedChinese.lng", 1.2f},
};

// googletest calls this to print a part in its messages, such as "cn at 1.2".
void PrintTo (const WalkPart& part, std::ostream* out) { *out << part.tag << " at " << part.rate; }

// Empty fixture; it only carries the WalkPart parameter.
struct SkinWalk : testing::TestWithParam<WalkPart>
{
};
} // namespace

// Builds each screen in a host window, lets it run, saves its snapshot and checks that no picture
// it asked for was missing; the screens share the language, scale, look and catalogue.
TEST_P (SkinWalk, EveryScreenFindsEveryPictureItAsksFor)
{
    const auto& part = GetParam();
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedStagedResources staged;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    // The assertions logged before the walk are taken and dropped, so the check at the end sees
    // only those from the screens.
    testsupport::takeLoggedAssertions();
    // Built once and shared by every screen of the part.
    const DataManager data (catalogue::dataFile ("algorithm.xml"));

    // The language and scale are set once before the loop, so every screen is built under them.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (catalogue::dataFile (part.file), false));
    ConstVar::getInstance()->rate = part.rate;
    for (const auto& screen : screens)
    {
        SCOPED_TRACE (juce::String (screen.name) + " " + part.tag + " at " + juce::String (part.rate, 1));
        // Each screen starts with no missing names and no cached images held over from the
        // previous screen.
        juce::ImageCache::releaseUnusedImages();
        clearMissingPictures();
        {
            // A fresh screen each pass. The window is declared after the content, so it is
            // destroyed first, before the screen it shows.
            auto content = screen.make (data);
            testsupport::HostWindow window (content.get());
            testsupport::pumpMessages (100);
            // Stops this part if the window never reached the desktop, since its snapshot and
            // check would mean nothing.
            ASSERT_TRUE (window.isOnDesktop());
            testsupport::savePng (window.createComponentSnapshot (window.getLocalBounds()),
                                  testsupport::binaryDir()
                                      .getChildFile ("screenshots")
                                      .getChildFile (juce::String ("skin_walk_") + screen.name + "_" + part.tag + "_" +
                                                     juce::String (part.rate, 1) + ".png"));
        }
        // Checked after the scope, once the screen and window are gone; a failure lists the
        // missing names under this screen's trace.
        EXPECT_EQ (missingPictures().joinIntoString (", "), juce::String());
    }
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    ConstVar::getInstance()->rate = 1.0f;
    clearMissingPictures();
    // No assertion may be logged while any screen of the part was built, shown or destroyed.
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// Each test name is the tag plus the scale, such as "cn_1_2"; any rate above 1.0 is named "_1_2".
INSTANTIATE_TEST_SUITE_P (InEachLanguageAtEachScale, SkinWalk, testing::ValuesIn (walkParts),
                          [] (const testing::TestParamInfo<WalkPart>& info)
                          { return std::string (info.param.tag) + (info.param.rate > 1.0f ? "_1_2" : "_1_0"); });
