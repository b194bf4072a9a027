#pragma once

#include "ctrlexp/ControlAndEXP.h"
#include "device/context/DeviceContext.h"
#include "ir/IRRename.h"
#include "patches/InputName.h"
#include "patches/SaveEffectSloat.h"
#include "settings/SettingView.h"
#include "shell/DataTransferView.h"

class MainView;

// The editor screen's secondary windows. Each shows its member view as its
// content, is opened, registered and run by MainView (MainView::showWindow)
// and deletes itself when its close button is pressed. The background
// colour of every one is windowBackground.
namespace EditorWindows
{
constexpr juce::uint32 windowBackground = 0xff5a4e37;
}

// " Settings": posts the unlock of the unit's screen when it goes.
class SettingsWindow : public juce::DocumentWindow
{
public:
    SettingsWindow (const juce::String& title, juce::Colour background, int buttons, MainView& mainView,
                    SettingServices services);
    ~SettingsWindow() override;
    void closeButtonPressed() override;

    SettingView settingView;
    juce::Component::SafePointer<MainView> mainView;

private:
    MIDIMSGProcess& engine;
};

// "Edit Patch Name" or "Save Patch". The dialog's close callback empties
// the open-window list once the dialog's own handler has returned.
class InputNameWindow : public juce::DialogWindow
{
public:
    InputNameWindow (const juce::String& title, juce::Colour background, bool escapeKeyCloses, MainView& mainView,
                     DeviceContext& device, juce::LookAndFeel* alertLook, juce::LookAndFeel* popupMenuLook,
                     DialogService& dialogs);
    ~InputNameWindow() override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    juce::Component::SafePointer<MainView> mainView;
    InputName inputName;
};

// "Save Effect Chain Template", closed the same way.
class SaveEffectSloatWindow : public juce::DialogWindow
{
public:
    SaveEffectSloatWindow (const juce::String& title, juce::Colour background, bool escapeKeyCloses, MainView& mainView,
                           DeviceContext& device, DialogService& dialogs);
    ~SaveEffectSloatWindow() override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    juce::Component::SafePointer<MainView> mainView;
    SaveEffectSloat saveEffectSloat;
};

// "CTRL/EXP": posts the unlock of the unit's screen when it goes.
class CtrlAndEXPsWindow : public juce::DialogWindow
{
public:
    CtrlAndEXPsWindow (MainView& mainView, CtrlExpServices services);
    ~CtrlAndEXPsWindow() override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    ControlAndEXP controlAndEXP;
    juce::Component::SafePointer<MainView> mainView;

private:
    MIDIMSGProcess& engine;
};

// The lock screen, "Data transferring, please wait...". Its close button
// (the user's only way out) has the editor read the whole unit again; the
// clean-up at a disconnection or at quitting only deletes it.
class BasicWindow : public juce::DocumentWindow
{
public:
    BasicWindow (MainView& mainView, MIDIMSGProcess& engine);
    ~BasicWindow() override;
    void closeButtonPressed() override;
    void mouseDown (const juce::MouseEvent&) override { toFront (true); }

    juce::Component::SafePointer<MainView> mainView;
    DataTransferView dataTransferView{true};

private:
    MIDIMSGProcess& engine;
};

// "ResetFactory": no buttons; it goes when the open-window list is emptied.
class ResetFactoryWindow : public juce::DocumentWindow
{
public:
    ResetFactoryWindow();
    ~ResetFactoryWindow() override;
    void closeButtonPressed() override;

    DataTransferView dataTransferView{false};
};

// "IR Rename" for one user IR slot.
class IRRenameWindow : public juce::DialogWindow
{
public:
    IRRenameWindow (const juce::String& title, juce::Colour background, const juce::String& name, int slot);
    ~IRRenameWindow() override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    IRRename irRename;
};
