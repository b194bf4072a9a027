// The settings window in the program's main window against the simulated
// unit: every tab's page on the screen, and edits that reach the unit.
#include "app/EditorWindows.h"
#include "shell/ShellRig.h"
#include "simunit/UnitCodes.h"

namespace
{
struct SettingsWindowRig : shelltest::ShellRig
{
    SettingsWindowRig()
    {
        main->getMainView().getController().setWindowRun (EditorController::WindowRun::modalState);
        // Settings the pages have items for.
        for (auto& [code, value] : model.globalValues)
            value = 0;
        model.globalValues[0x00000D00] = 2;
        model.globalValues[0x00000801] = -12;
        model.globalValues[0x00003E00] = 16;
        model.globalValues[0x00003D00] = 2;
        model.globalTables.at (0x01002300) = {7, 10};
        model.globalTables.at (0x01002400) = {0, 27};
        EXPECT_TRUE (connect());
        main->getLaunchTips().setVisible (false);
        tick();
    }

    SettingsWindow* open()
    {
        main->getMainView().getSettingsButton().triggerClick();
        testsupport::pumpMessages (5);
        runUntil ([this] { return findWindow() != nullptr; }, 20);
        return findWindow();
    }

    static SettingsWindow* findWindow()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* w = dynamic_cast<SettingsWindow*> (desktop.getComponent (i)))
                return w;
        return nullptr;
    }
};
} // namespace

TEST (SettingsWindow, EveryTabShowsItsPageAndEditsReachTheUnit)
{
    SettingsWindowRig rig;
    auto* window = rig.open();
    ASSERT_NE (window, nullptr);
    auto& view = window->settingView;
    EXPECT_EQ (window->getContentComponent(), &view);
    EXPECT_EQ (window->getWidth(), 770);

    const char* names[] = {"general", "midi", "global_eq", "about", "update_firmware", "help", "release_notes"};
    for (int i = 0; i < SettingView::numTabs; ++i)
    {
        view.tab (i).triggerClick();
        testsupport::pumpMessages (20);
        EXPECT_EQ (view.shownPage(), i);
        shelltest::saveScreenshot (juce::String ("settings_") + names[i]);
    }

    // The General page's lower half: levels, USB outputs, footswitches, language.
    view.tab (0).triggerClick();
    view.generalPage->viewport.setViewPosition (0, 480);
    testsupport::pumpMessages (20);
    shelltest::saveScreenshot ("settings_general_lower");

    // A level and a MIDI channel, through the program's own link.
    rig.unit.clearLog();
    view.generalPage->content->levelSliders[0]->setValue (-5, juce::sendNotificationSync);
    view.midiPage->channelBoxes[1].setSelectedId (17, juce::sendNotificationSync);
    rig.tick();
    EXPECT_EQ (rig.model.globalValues.at (0x00000800), -5);
    EXPECT_EQ (rig.model.globalValues.at (0x00003F00), 16);

    // "Din Only" closed with Escape: nothing sent, the list as it was.
    const auto before = view.midiPage->inSourceBox.getSelectedId();
    rig.unit.clearLog();
    rig.dialogs.answers.push_back (0);
    view.midiPage->inSourceBox.setSelectedId (1, juce::sendNotificationSync);
    rig.tick();
    EXPECT_EQ (view.midiPage->inSourceBox.getSelectedId(), before);
    EXPECT_TRUE (rig.unit.receivedPayloads (0x00003D00).empty());

    window->closeButtonPressed();
    rig.tick();
    EXPECT_EQ (SettingsWindowRig::findWindow(), nullptr);
}
