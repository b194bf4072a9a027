#pragma once

#include "constants/ConstVar.h"
#include "settings/SettingView.h"
#include "settings/SettingsFixtures.h"
#include "shell/ShellFixtures.h"

namespace settingstest
{
// Keeps what the program would put on the desktop's clipboard.
struct RecordingClipboard : TextClipboard
{
    void copy (const juce::String& text) override { copied.add (text); }
    juce::StringArray copied;
};

// The settings pages built the way the settings window builds them, on a
// connected simulated unit, with dialogs, links and a clipboard tests read.
struct PageRig : SettingsRig
{
    PageRig() { language.isEnglish = 1; }
    SettingServices services() { return {engine, globals, language, links, clipboard, dialogs}; }

    // The settings window's content at its size for the scale.
    std::unique_ptr<SettingView> openView()
    {
        auto view = std::make_unique<SettingView> (services());
        view->setSize (scaled (770), scaled (541) - scaled (40));
        return view;
    }

    // A click as the display delivers it, the button's own toggling included.
    static void click (juce::Button& button)
    {
        button.triggerClick();
        testsupport::pumpMessages();
    }
    static void choose (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }

    // The pages' posted updates too.
    void settle()
    {
        deliver();
        deliver();
    }

    // No catalogue: only the interface language is read.
    DataManager language{juce::File ("/nonexistent/algorithm.xml")};
    shelltest::RecordingDialogs dialogs;
    shelltest::RecordingLauncher links;
    RecordingClipboard clipboard;
};

// The settings window's content for screenshots and the skin walk: a unit
// whose settings differ from zero, the page of one tab shown (the General
// page scrolled down that many design pixels).
struct SettingsScreen : juce::Component
{
    explicit SettingsScreen (int tab, int scrolled = 0)
    {
        rig.hold (GlobalSetting::controlJackMode, 2);
        rig.hold (GlobalSetting::fs1Function, 7, 1);
        rig.hold (GlobalSetting::fs2Function, 10, 1);
        rig.hold (GlobalSetting::inputBType, 1);
        rig.hold (GlobalSetting::level2, -12);
        rig.hold (GlobalSetting::level5, -61);
        rig.hold (GlobalSetting::usbOut1, 1);
        rig.hold (GlobalSetting::generalSwitch, 1);
        rig.hold (GlobalSetting::midiChannel2, 16);
        rig.hold (GlobalSetting::midiSwitch1, 1);
        rig.hold (GlobalSetting::midiInSource, 2);
        view = rig.openView();
        view->showPage (tab);
        view->generalSettings().getViewport().setViewPosition (0, scaled (scrolled));
        addAndMakeVisible (*view);
        setSize (view->getWidth(), view->getHeight());
    }
    ~SettingsScreen() override { view = nullptr; }

    PageRig rig;
    std::unique_ptr<SettingView> view;
};
} // namespace settingstest
