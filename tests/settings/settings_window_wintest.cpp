// The settings window in the program's main window against the simulated
// unit: every tab's page on the screen, and edits that reach the unit.
#include "app/EditorController.h"
#include "app/EditorWindows.h"
#include "settings/GlobalEQFixtures.h"
#include "settings/SettingsTestAccess.h"
#include "settings/model/SettingRules.h"
#include "shell/ShellRig.h"
#include "simunit/UnitCodes.h"
#include "support/ScreenPixels.h"
#include "support/WindowStacking.h"
#include "support/WindowSupport.h"

#include <X11/keysym.h>

namespace
{
struct SettingsWindowRig : shelltest::ShellRig
{
    explicit SettingsWindowRig (bool programDialogs = false) : shelltest::ShellRig (programDialogs)
    {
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
    auto& view = window->getSettingView();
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
    view.generalSettings().getViewport().setViewPosition (0, 480);
    testsupport::pumpMessages (20);
    shelltest::saveScreenshot ("settings_general_lower");

    // A level and a MIDI channel, through the program's own link.
    rig.unit.clearLog();
    GeneralSettingContentTestAccess (view.generalSettings().getContent())
        .levelSliders[0]
        ->setValue (-5, juce::sendNotificationSync);
    MIDISettingsTestAccess (view.midiSettings()).channelBoxes[1].setSelectedId (17, juce::sendNotificationSync);
    rig.tick();
    EXPECT_EQ (rig.model.globalValues.at (0x00000800), -5);
    EXPECT_EQ (rig.model.globalValues.at (0x00003F00), 16);

    // "Din Only" closed with Escape: nothing sent, the list as it was.
    const auto before = MIDISettingsTestAccess (view.midiSettings()).inSourceBox.getSelectedId();
    rig.unit.clearLog();
    rig.dialogs.answers.push_back (0);
    MIDISettingsTestAccess (view.midiSettings()).inSourceBox.setSelectedId (1, juce::sendNotificationSync);
    rig.tick();
    EXPECT_EQ (MIDISettingsTestAccess (view.midiSettings()).inSourceBox.getSelectedId(), before);
    EXPECT_TRUE (rig.unit.receivedPayloads (0x00003D00).empty());

    window->closeButtonPressed();
    rig.tick();
    EXPECT_EQ (SettingsWindowRig::findWindow(), nullptr);
}

namespace
{
juce::AlertWindow* shownSettingsAlert() { return testsupport::findShownWindow<juce::AlertWindow>(); }

void clickButton (juce::AlertWindow& alert, const juce::String& text)
{
    juce::Button* button = nullptr;
    for (auto* child : alert.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
            button = b;
    ASSERT_NE (button, nullptr) << text;
    ASSERT_TRUE (testsupport::clickThroughPeer (*button));
}
} // namespace

// "Din Only" with the program's own alerts on a display without a window
// manager: the question is on the screen while the settings window waits,
// and the button clicked decides.
TEST (SettingsWindow, DinOnlyAsksOnTheScreenAndTheClickDecides)
{
    SettingsWindowRig rig (true);
    auto* window = rig.open();
    ASSERT_NE (window, nullptr);
    auto& view = window->getSettingView();
    view.tab (1).triggerClick();
    // The window settled on the screen, as a user would find it.
    testsupport::settledScreenPixels (window->getScreenBounds());
    auto& box = MIDISettingsTestAccess (view.midiSettings()).inSourceBox;
    const int dinOnly = SettingRules::dinOnly + 1;

    struct Case
    {
        const char* button;
        bool sent;
    };
    for (const auto& c : {Case{"Cancel", false}, Case{"OK", true}})
    {
        SCOPED_TRACE (c.button);
        const auto before = box.getSelectedId();
        ASSERT_NE (before, dinOnly);
        rig.unit.clearLog();
        box.setSelectedId (dinOnly, juce::sendNotificationAsync);
        // No window runs a modal loop: a question that never shows fails
        // this wait, however slowly the machine runs.
        ASSERT_TRUE (testsupport::pumpUntil ([] { return shownSettingsAlert() != nullptr; }));
        juce::Component::SafePointer<juce::AlertWindow> alert (shownSettingsAlert());
        EXPECT_TRUE (testsupport::paintedOnScreen (*alert));
        shelltest::saveScreenshot (juce::String ("settings_midi_din_only_") + c.button);
        ASSERT_NE (alert, nullptr) << "the question went before the click";
        clickButton (*alert, c.button);
        EXPECT_TRUE (testsupport::pumpUntil ([] { return shownSettingsAlert() == nullptr; }));
        rig.tick();
        EXPECT_EQ (box.getSelectedId(), c.sent ? dinOnly : before);
        EXPECT_EQ (rig.unit.receivedPayloads (0x00003D00).empty(), !c.sent);
        if (c.sent)
        {
            EXPECT_EQ (rig.model.globalValues.at (0x00003D00), SettingRules::dinOnly);
        }
    }
    window->closeButtonPressed();
    rig.tick();
}

// The General page scrolls under the wheel, also where a level slider is
// under the pointer; the levels keep their values and nothing is sent.
TEST (SettingsWindow, TheWheelScrollsTheGeneralPageOverItsLevelSliders)
{
    SettingsWindowRig rig;
    auto* window = rig.open();
    ASSERT_NE (window, nullptr);
    auto& page = window->getSettingView().generalSettings();
    window->getSettingView().tab (0).triggerClick();
    testsupport::pumpMessages (20);
    auto& slider = *GeneralSettingContentTestAccess (page.getContent()).levelSliders[0];
    // The slider in the middle of the page's view.
    page.getViewport().setViewPosition (0, juce::jmax (0, slider.getY() - page.getViewport().getHeight() / 2));
    testsupport::pumpMessages (20);
    const auto valueBefore = slider.getValue();
    const int scrolledBefore = page.getViewport().getViewPositionY();
    rig.unit.clearLog();

    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    juce::MouseWheelDetails down{};
    down.deltaY = -0.2f;
    for (int i = 0; i < 6; ++i)
    {
        // The pointer stays where it is as the page moves under it.
        const auto at = slider.getScreenBounds().getCentre().toFloat();
        ASSERT_TRUE (page.getViewport().getScreenBounds().contains (at.toInt()));
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal (at),
                                juce::Time::currentTimeMillis(), down);
        testsupport::pumpMessages (20);
        if (i == 0)
        {
            EXPECT_GT (page.getViewport().getViewPositionY(), scrolledBefore);
        }
    }
    rig.tick();
    EXPECT_EQ (slider.getValue(), valueBefore);
    EXPECT_TRUE (rig.unit.receivedPayloads (0x00000800).empty());
    window->closeButtonPressed();
    rig.tick();
}

namespace
{
// The newest window on the desktop other than the one given: a menu just
// opened over it.
juce::Component* newestWindowBut (const juce::Component& window)
{
    auto& desktop = juce::Desktop::getInstance();
    const int n = desktop.getNumComponents();
    auto* newest = n > 0 ? desktop.getComponent (n - 1) : nullptr;
    return newest != &window ? newest : nullptr;
}

// Whether the screen shows, around the alert, what the window paints where
// the menu was.
bool menuAreaShowsTheWindow (juce::Component& window, juce::Rectangle<int> menuArea, const juce::Component& alert)
{
    juce::RectangleList<int> uncovered (menuArea.getIntersection (window.getScreenBounds()));
    uncovered.subtract (alert.getScreenBounds());
    bool same = !uncovered.isEmpty();
    for (const auto& r : uncovered)
    {
        const auto shown = testsupport::screenPixels (r);
        const auto painted =
            window.createComponentSnapshot (window.getLocalArea (nullptr, r)).convertedToFormat (juce::Image::RGB);
        same = same && testsupport::differingShare (shown, painted) < 0.01;
    }
    return same;
}
} // namespace

// A choice in a list's menu that raises an alert, clicked as a user does:
// once the alert is on the screen, the menu's picture is gone from the
// settings window, not left there until the alert closes.
TEST (SettingsWindow, AnAlertRaisedFromAListsMenuLeavesNoPictureOfTheMenu)
{
    SettingsWindowRig rig (true);
    auto* window = rig.open();
    ASSERT_NE (window, nullptr);
    auto& view = window->getSettingView();

    struct Case
    {
        const char* name;
        int tab;
        std::function<juce::ComboBox&()> box;
        int item;
        const char* answer;
    };
    const Case cases[] = {
        {"midi_in_source_din_only", 1,
         [&]() -> juce::ComboBox& { return MIDISettingsTestAccess (view.midiSettings()).inSourceBox; },
         SettingRules::dinOnly, "Cancel"},
        {"language_chinese", 0,
         [&]() -> juce::ComboBox&
         { return GeneralSettingContentTestAccess (view.generalSettings().getContent()).languageBox; },
         1, "OK"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        view.tab (c.tab).triggerClick();
        auto& box = c.box();
        if (c.tab == 0)
            view.generalSettings().getViewport().setViewPosition (0, box.getBottom());
        testsupport::settledScreenPixels (window->getScreenBounds());
        ASSERT_TRUE (window->getScreenBounds().contains (box.getScreenBounds()));

        ASSERT_TRUE (testsupport::clickOnDisplay (box.getScreenBounds().getCentre()));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return newestWindowBut (*window) != nullptr; }));
        // A menu may go by itself, as when the program loses the keyboard.
        juce::Component::SafePointer<juce::Component> menu (newestWindowBut (*window));
        ASSERT_TRUE (testsupport::paintedOnScreen (*menu));
        // JUCE's menu takes no release in its first 250 ms.
        testsupport::pumpMessages (300);
        ASSERT_NE (menu, nullptr) << "the menu went before its choice";
        const auto menuArea = menu->getScreenBounds();
        ASSERT_GT (menu->getNumChildComponents(), c.item);
        ASSERT_TRUE (testsupport::clickOnDisplay (menu->getChildComponent (c.item)->getScreenBounds().getCentre()));

        ASSERT_TRUE (testsupport::pumpUntil ([] { return shownSettingsAlert() != nullptr; }));
        juce::Component::SafePointer<juce::AlertWindow> alert (shownSettingsAlert());
        EXPECT_TRUE (testsupport::paintedOnScreen (*alert));
        ASSERT_NE (alert, nullptr);
        EXPECT_TRUE (menuAreaShowsTheWindow (*window, menuArea, *alert));
        testsupport::savePng (testsupport::screenPixels (window->getScreenBounds()),
                              testsupport::binaryDir()
                                  .getChildFile ("screenshots")
                                  .getChildFile (juce::String ("settings_alert_from_menu_") + c.name + ".png"));
        ASSERT_NE (alert, nullptr) << "the alert went before the click";
        clickButton (*alert, juce::translate (c.answer));
        EXPECT_TRUE (testsupport::pumpUntil ([] { return shownSettingsAlert() == nullptr; }));
    }
    window->closeButtonPressed();
    rig.tick();
}

namespace
{
// An alert or a chooser of the program on the screen.
juce::Component* waitingWindowShown()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i);
            c->isShowing() && (dynamic_cast<juce::AlertWindow*> (c) != nullptr ||
                               dynamic_cast<juce::FileChooserDialogBox*> (c) != nullptr))
            return c;
    return nullptr;
}

// Whether the program's focus listeners have heard where the keyboard is:
// JUCE tells them later, and one of them (ModalStacking) may then hand it
// on to the control left behind in a window that came back.
struct KeyboardHeard : juce::FocusChangeListener
{
    KeyboardHeard() { juce::Desktop::getInstance().addFocusChangeListener (this); }
    ~KeyboardHeard() override { juce::Desktop::getInstance().removeFocusChangeListener (this); }
    void globalFocusChanged (juce::Component* focused) override { heard = focused; }
    bool settled() const { return heard == juce::Component::getCurrentlyFocusedComponent(); }
    juce::Component::SafePointer<juce::Component> heard;
};
} // namespace

// A page's button that opens a question, an alert or a chooser leaves the
// keyboard where it was, here on the page's tab the user clicked before:
// once the window has gone by Escape, the tab has it again, not the button.
TEST (SettingsWindow, APagesButtonThatOpensAWindowLeavesTheKeyboardWhereItWas)
{
    struct Road
    {
        const char* name;
        int tab;
        std::function<juce::Button*(SettingView&)> button;
    };
    const Road roads[] = {
        {"Global EQ's Reset, a question", 2,
         [] (SettingView& view) -> juce::Button*
         {
             auto* page = testsupport::findChildOfKind<GlobalEQ> (view.page (2));
             return page != nullptr ? &GlobalEQTestAccess (*page).resetButton : nullptr;
         }},
        {"Update Firmware's file button, a chooser", 4,
         [] (SettingView& view) { return view.updateFirmware().getContent().getFileChooser().getBrowseButton(); }},
        {"Help's Copy, an alert", 5,
         [] (SettingView& view) -> juce::Button*
         { return &InformationPagesTestAccess::copyButton (view.helpSettings()); }},
    };
    const auto clickOn = [] (juce::Component& c) { return testsupport::clickAndSettle (c); };

    SettingsWindowRig rig (true);
    const KeyboardHeard keyboard;
    auto* window = rig.open();
    ASSERT_NE (window, nullptr);
    auto& view = window->getSettingView();
    ASSERT_TRUE (testsupport::paintedWhereTheServerHasIt (*window));
    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.name);
        auto& tab = view.tab (road.tab);
        ASSERT_TRUE (clickOn (tab));
        ASSERT_TRUE (
            testsupport::pumpUntil ([&] { return view.shownPage() == road.tab && tab.hasKeyboardFocus (false); }));
        auto* button = road.button (view);
        ASSERT_NE (button, nullptr);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return button->isShowing(); }));
        ASSERT_TRUE (clickOn (*button));
        ASSERT_TRUE (testsupport::pumpUntil ([] { return waitingWindowShown() != nullptr; }));
        juce::Component::SafePointer<juce::Component> shown (waitingWindowShown());
        ASSERT_TRUE (
            testsupport::pumpUntil ([&] { return shown != nullptr && testsupport::hasKeyboardFocus (*shown); }));
        testsupport::pressKey (XK_Escape);
        ASSERT_TRUE (testsupport::pumpUntil ([] { return waitingWindowShown() == nullptr; }));
        EXPECT_TRUE (testsupport::pumpUntil (
            [&]
            { return keyboard.settled() && testsupport::hasKeyboardFocus (*window) && tab.hasKeyboardFocus (false); }))
            << "keyboard on "
            << (juce::Component::getCurrentlyFocusedComponent() == button    ? "the button"
                : juce::Component::getCurrentlyFocusedComponent() == nullptr ? "nothing"
                                                                             : "another control");
    }
}
