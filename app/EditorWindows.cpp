/*
 * Builds the editor's secondary windows around member views. Each window shows its view as
 * non-owned content and clears that content in its destructor, before the member is destroyed.
 * Close buttons and Escape delete the window itself. The settings and CTRL/EXP windows post the
 * release of the unit's screen as they go, the lock screen asks for a reload when the user closes
 * it, and the reset window ignores close requests.
 */
#include "app/EditorWindows.h"

namespace
{
// The unit's screen is released once the window is gone; the engine drops
// the call if it goes first.
void postScreenUnlock (MIDIMSGProcess& engine)
{
    // engine is captured by reference; the call runs later, after the window's destructor has
    // returned.
    engine.post ([&engine] { engine.setDeviceScreenLocked (0, true); });
}
} // namespace

SettingsWindow::SettingsWindow (const juce::String& title, juce::Colour background, int buttons,
                                SettingServices services, UpdateFirmwareContent::UpdateStart startFirmwareUpdate)
    : PassedOn (title, background, buttons, true), settingView (services), engine (services.engine)
{
    // false: the window does not follow the content's size changes; it keeps the size given at
    // show.
    setContentNonOwned (&settingView, false);
    settingView.setFirmwareUpdateStart (std::move (startFirmwareUpdate));
}

SettingsWindow::~SettingsWindow()
{
    // The view is a member, so the window must let go of it before the members are destroyed.
    clearContentComponent();
    postScreenUnlock (engine);
}

// The window owns itself: nothing may touch it after this returns.
void SettingsWindow::closeButtonPressed() { delete this; }

//==============================================================================
InputNameWindow::InputNameWindow (const juce::String& title, juce::Colour background, bool escapeKeyCloses,
                                  DeviceContext& device, juce::LookAndFeel* alertLook, juce::LookAndFeel* popupMenuLook,
                                  DialogService& dialogs)
    : PassedOn (title, background, escapeKeyCloses, true), inputName (title, device, alertLook, popupMenuLook, dialogs)
{
    inputName.setName (title);
    setContentNonOwned (&inputName, false);
}

InputNameWindow::~InputNameWindow() { clearContentComponent(); }
void InputNameWindow::closeButtonPressed() { delete this; }
// Escape takes the close button's path; returning true marks the key as handled.
bool InputNameWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

//==============================================================================
SaveEffectSloatWindow::SaveEffectSloatWindow (const juce::String& title, juce::Colour background, bool escapeKeyCloses,
                                              DeviceContext& device, DialogService& dialogs)
    : PassedOn (title, background, escapeKeyCloses, true), saveEffectSloat (title, device, dialogs)
{
    saveEffectSloat.setName (title);
    setContentNonOwned (&saveEffectSloat, false);
}

SaveEffectSloatWindow::~SaveEffectSloatWindow() { clearContentComponent(); }
void SaveEffectSloatWindow::closeButtonPressed() { delete this; }
bool SaveEffectSloatWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

//==============================================================================
CtrlAndEXPsWindow::CtrlAndEXPsWindow (CtrlExpServices services)
    : PassedOn (TRANS ("CTRL/EXP"), juce::Colour (EditorWindows::windowBackground), true, true),
      controlAndEXP (services), engine (services.engine)
{
    setContentNonOwned (&controlAndEXP, false);
}

CtrlAndEXPsWindow::~CtrlAndEXPsWindow()
{
    clearContentComponent();
    postScreenUnlock (engine);
}

void CtrlAndEXPsWindow::closeButtonPressed() { delete this; }
bool CtrlAndEXPsWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

//==============================================================================
BasicWindow::BasicWindow (ViewEvents& v)
    : PassedOn (TRANS ("Data transferring, please wait..."), juce::Colour (EditorWindows::windowBackground),
                juce::DocumentWindow::closeButton, true),
      viewEvents (v)
{
    setContentNonOwned (&dataTransferView, false);
}

BasicWindow::~BasicWindow() { clearContentComponent(); }

// The broadcast goes first, while viewEvents is still reachable through the window.
void BasicWindow::closeButtonPressed()
{
    // The user leaves the lock screen: the editor reads the whole unit again.
    viewEvents.broadcast<&ViewListener::reloadDeviceData>();
    delete this;
}

//==============================================================================
ResetFactoryWindow::ResetFactoryWindow()
    : PassedOn (TRANS ("ResetFactory"), juce::Colour (EditorWindows::windowBackground), 0, true)
{
    setContentNonOwned (&dataTransferView, false);
}

ResetFactoryWindow::~ResetFactoryWindow() { clearContentComponent(); }
// It has no close button: only a close request comes here, and the reset
// goes on whatever the user asks.
void ResetFactoryWindow::closeButtonPressed() {}
