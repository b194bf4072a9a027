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
BasicWindow::BasicWindow (MainView& m, ViewEvents& v)
    : juce::DocumentWindow (TRANS ("Data transferring, please wait..."), juce::Colour (EditorWindows::windowBackground),
                            juce::DocumentWindow::closeButton, true),
      mainView (&m), viewEvents (v)
{
    setContentNonOwned (&dataTransferView, false);
}

BasicWindow::~BasicWindow() { clearContentComponent(); }

void BasicWindow::closeButtonPressed()
{
    // The user leaves the lock screen: the editor reads the whole unit again.
    viewEvents.broadcast<&ViewListener::reloadDeviceData>();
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

//==============================================================================
IRPreviewWindow::IRPreviewWindow (const juce::String& title, juce::Colour background, MainView& owner,
                                  const juce::Array<juce::File>& files, std::unique_ptr<PreviewAudioOutput> output,
                                  DialogService& dialogs)
    : juce::DialogWindow (title, background, true, true), preview (files, std::move (output), dialogs),
      mainView (&owner)
{
    setContentNonOwned (&preview, false);
}

IRPreviewWindow::~IRPreviewWindow() { clearContentComponent(); }

void IRPreviewWindow::closeButtonPressed() { onClose(); }

bool IRPreviewWindow::escapeKeyPressed()
{
    onClose();
    return true;
}

void IRPreviewWindow::onClose()
{
    if (mainView != nullptr)
        mainView->closeIRWindows();
    else
        delete this;
}

void IRPreviewWindow::onImportFilesChosen (juce::Array<juce::File> files)
{
    juce::Component::SafePointer<IRPreviewWindow> self (this);
    juce::MessageManager::callAsync (
        [self, files]
        {
            if (self != nullptr && self->mainView != nullptr)
                self->mainView->openLoadIRWindow (files);
        });
}

//==============================================================================
LoadIRWindow::LoadIRWindow (const juce::String& title, juce::Colour background, int requiredButtons, MainView& owner,
                            const juce::Array<juce::File>& files, SelectIRFileServices services)
    : juce::DocumentWindow (title, background, requiredButtons, true), slotChooser (files, std::move (services)),
      mainView (&owner)
{
    setContentNonOwned (&slotChooser, false);
    slotChooser.loadRequested = [this] (juce::Array<short> slots, juce::Array<juce::File> paired)
    { onLoadIRConfirmed (slots, paired); };
    slotChooser.closeRequested = [this] { onClose(); };
}

LoadIRWindow::~LoadIRWindow()
{
    // Whoever deletes the dialog, its job cannot go on without it.
    if (mainView != nullptr)
        mainView->slotDialogClosing (slotChooser);
    clearContentComponent();
}

void LoadIRWindow::closeButtonPressed() { onClose(); }

bool LoadIRWindow::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        onClose();
        return true;
    }
    return juce::DocumentWindow::keyPressed (key);
}

void LoadIRWindow::onLoadIRConfirmed (juce::Array<short> slots, juce::Array<juce::File> files)
{
    if (mainView != nullptr)
        mainView->startIRUpload (slotChooser, slots, files);
}

void LoadIRWindow::onClose()
{
    if (mainView != nullptr)
        mainView->closeIRWindows();
    else
        delete this;
}
