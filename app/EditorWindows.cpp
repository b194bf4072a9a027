#include "app/EditorWindows.h"

#include "app/MainView.h"

namespace
{
// The unit's screen is released once the window is gone; the engine drops
// the call if it goes first.
void postScreenUnlock (MIDIMSGProcess& engine)
{
    engine.post ([&engine] { engine.setDeviceScreenLocked (0, true); });
}
} // namespace

SettingsWindow::SettingsWindow (const juce::String& title, juce::Colour background, int buttons, MainView& m,
                                SettingServices services)
    : juce::DocumentWindow (title, background, buttons, true), settingView (services), mainView (&m),
      engine (services.engine)
{
    setContentNonOwned (&settingView, false);
    settingView.updateFirmwarePage->content->onStartUpdate = [view = mainView] (const juce::String& firmwarePath)
    {
        if (view != nullptr)
            view->requestFirmwareUpdate (firmwarePath);
    };
}

SettingsWindow::~SettingsWindow()
{
    clearContentComponent();
    postScreenUnlock (engine);
}

void SettingsWindow::closeButtonPressed() { delete this; }

//==============================================================================
InputNameWindow::InputNameWindow (const juce::String& title, juce::Colour background, bool escapeKeyCloses, MainView& m,
                                  DeviceContext& device, juce::LookAndFeel* alertLook, juce::LookAndFeel* popupMenuLook,
                                  DialogService& dialogs)
    : juce::DialogWindow (title, background, escapeKeyCloses, true), mainView (&m),
      inputName (title, device, alertLook, popupMenuLook, dialogs)
{
    inputName.setName (title);
    setContentNonOwned (&inputName, false);
}

InputNameWindow::~InputNameWindow() { clearContentComponent(); }
void InputNameWindow::closeButtonPressed() { delete this; }
bool InputNameWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

//==============================================================================
SaveEffectSloatWindow::SaveEffectSloatWindow (const juce::String& title, juce::Colour background, bool escapeKeyCloses,
                                              MainView& m, DeviceContext& device, DialogService& dialogs)
    : juce::DialogWindow (title, background, escapeKeyCloses, true), mainView (&m),
      saveEffectSloat (title, device, dialogs)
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
CtrlAndEXPsWindow::CtrlAndEXPsWindow (MainView& m, CtrlExpServices services)
    : juce::DialogWindow (TRANS ("CTRL/EXP"), juce::Colour (EditorWindows::windowBackground), true, true),
      controlAndEXP (services), mainView (&m), engine (services.engine)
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
BasicWindow::BasicWindow (MainView& m, MIDIMSGProcess& e)
    : juce::DocumentWindow (TRANS ("Data transferring, please wait..."), juce::Colour (EditorWindows::windowBackground),
                            juce::DocumentWindow::closeButton, true),
      mainView (&m), engine (e)
{
    setContentNonOwned (&dataTransferView, false);
}

BasicWindow::~BasicWindow() { clearContentComponent(); }

void BasicWindow::closeButtonPressed()
{
    // The user leaves the lock screen: the editor reads the whole unit again.
    engine.broadcast<&MIDIListener::reloadDeviceData>();
    delete this;
}

//==============================================================================
ResetFactoryWindow::ResetFactoryWindow()
    : juce::DocumentWindow (TRANS ("ResetFactory"), juce::Colour (EditorWindows::windowBackground), 0, true)
{
    setContentNonOwned (&dataTransferView, false);
}

ResetFactoryWindow::~ResetFactoryWindow() { clearContentComponent(); }
void ResetFactoryWindow::closeButtonPressed() { delete this; }

//==============================================================================
IRRenameWindow::IRRenameWindow (const juce::String& title, juce::Colour background, const juce::String& name, int slot)
    : juce::DialogWindow (title, background, true, true), irRename (name, slot)
{
    setContentNonOwned (&irRename, false);
}

IRRenameWindow::~IRRenameWindow() { clearContentComponent(); }
void IRRenameWindow::closeButtonPressed() { delete this; }
bool IRRenameWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}
