#pragma once

#include "ctrlexp/ControlAndEXP.h"
#include "device/context/DeviceContext.h"
#include "patches/InputName.h"
#include "patches/SaveEffectSloat.h"
#include "settings/SettingView.h"
#include "shell/CloseRequest.h"
#include "shell/DataTransferView.h"
#include "shell/OpenWindows.h"
#include "shell/ViewEvents.h"

// The editor screen's secondary windows. Each shows its member view as its
// content, is opened, registered and run by EditorController (through
// OpenWindows::show), takes what it uses from it, and deletes itself when
// its close button is pressed or a window manager asks it to close. The
// background colour of every one is windowBackground.
namespace EditorWindows
{
constexpr juce::uint32 windowBackground = OpenWindows::windowBackground;
}

// " Settings": posts the unlock of the unit's screen when it goes. The
// Update Firmware page's confirmed file goes to startFirmwareUpdate.
class SettingsWindow : public CloseRequest::PassedOn<juce::DocumentWindow>
{
public:
    SettingsWindow (const juce::String& title, juce::Colour background, int buttons, SettingServices services,
                    UpdateFirmwareContent::UpdateStart startFirmwareUpdate);
    ~SettingsWindow() override;
    void closeButtonPressed() override;

    SettingView& getSettingView() noexcept { return settingView; }

private:
    SettingView settingView;
    MIDIMSGProcess& engine;
};

// "Edit Patch Name" or "Save Patch". The dialog's close callback empties
// the open-window list once the dialog's own handler has returned.
class InputNameWindow : public CloseRequest::PassedOn<juce::DialogWindow>
{
public:
    InputNameWindow (const juce::String& title, juce::Colour background, bool escapeKeyCloses, DeviceContext& device,
                     juce::LookAndFeel* alertLook, juce::LookAndFeel* popupMenuLook, DialogService& dialogs);
    ~InputNameWindow() override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    InputName& getInputName() noexcept { return inputName; }

private:
    InputName inputName;
};

// "Save Effect Chain Template", closed the same way.
class SaveEffectSloatWindow : public CloseRequest::PassedOn<juce::DialogWindow>
{
public:
    SaveEffectSloatWindow (const juce::String& title, juce::Colour background, bool escapeKeyCloses,
                           DeviceContext& device, DialogService& dialogs);
    ~SaveEffectSloatWindow() override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    SaveEffectSloat& getSaveEffectSloat() noexcept { return saveEffectSloat; }

private:
    SaveEffectSloat saveEffectSloat;
};

// "CTRL/EXP": posts the unlock of the unit's screen when it goes.
class CtrlAndEXPsWindow : public CloseRequest::PassedOn<juce::DialogWindow>
{
public:
    explicit CtrlAndEXPsWindow (CtrlExpServices services);
    ~CtrlAndEXPsWindow() override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    ControlAndEXP& getControlAndEXP() noexcept { return controlAndEXP; }

private:
    ControlAndEXP controlAndEXP;
    MIDIMSGProcess& engine;
};

// The lock screen, "Data transferring, please wait...". Its close button
// (the user's only way out) has the editor read the whole unit again; the
// clean-up at a disconnection or at quitting only deletes it.
class BasicWindow : public CloseRequest::PassedOn<juce::DocumentWindow>
{
public:
    explicit BasicWindow (ViewEvents& viewEvents);
    ~BasicWindow() override;
    void closeButtonPressed() override;
    void mouseDown (const juce::MouseEvent&) override { toFront (true); }

    DataTransferView& getDataTransferView() noexcept { return dataTransferView; }

private:
    DataTransferView dataTransferView{true};
    ViewEvents& viewEvents;
};

// "ResetFactory": no buttons; it goes when the open-window list is emptied.
// A window manager's close request leaves it.
class ResetFactoryWindow : public CloseRequest::PassedOn<juce::DocumentWindow>
{
public:
    ResetFactoryWindow();
    ~ResetFactoryWindow() override;
    void closeButtonPressed() override;

    DataTransferView& getDataTransferView() noexcept { return dataTransferView; }

private:
    DataTransferView dataTransferView{false};
};
